#pragma once
// The recording object: holds at most one open recording file, opens it by its kind (told
// by the file suffix in any letter case), keeps its geometry, timing, frame counts and
// header document, and creates, appends to and rewrites the own container.
//
// The class is split by concern over several files:
//   cls_AVI_handler.cpp               creation, end, the object's own values
//   cls_AVI_handler_open.cpp          Open_File and its dispatch by kind, Close_File, rename
//   cls_AVI_handler_ve2.cpp           the own container's reader: record, header, streams
//   cls_AVI_handler_ve2_write.cpp     creating the own container and rewriting its header
//   cls_AVI_handler_append.cpp        frame appends and writes
//   cls_AVI_handler_convert.cpp       the converted copy of a recording
//   cls_AVI_handler_kinds_pending.cpp the container kinds not read yet
// Its state is one Recording_State (cls_AVI_handler_state.h); its header members are in
// cls_AVI_handler_header.h.
//
// Failures follow the program's convention: the trapping members report through the error
// report with their location ("Close_file of Class Module cls_AVI_handler") when the
// program runs as built and let the failure through in a development run; Open_File shows
// its own messages instead.
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "recording/cls_AVI_handler_header.h"
#include "recording/cls_AVI_handler_state.h"

class cls_AVI_handler : public cls_AVI_handler_Header<cls_AVI_handler> {
  public:
    cls_AVI_handler();
    ~cls_AVI_handler();
    cls_AVI_handler(const cls_AVI_handler&) = delete;
    cls_AVI_handler& operator=(const cls_AVI_handler&) = delete;

    // ---- Opening and closing ----
    // Opens the recording; True when it is open. The second argument is not read. A file
    // that is missing gives False without a message; any other failure shows why.
    bool Open_File(const std::string& path, bool unused = false);
    // Closes the open recording, first adding the appended frames to the header's count;
    // the object is closed and emptied whatever fails. Nothing when none is open.
    void Close_File();
    // Renames the open recording within its folder (a plain file name, never replacing
    // another file) and reopens it under the new name.
    bool rename_file(const std::string& new_name);

    // ---- Switches and the object's own values ----
    void Read_to_Memory(bool value) { st_.m_Read_to_Memory = value; }
    void Golf_header(bool value) { st_.m_Golf_Header = value; }
    void Player_index(int16_t slot);
    int16_t p_index() const { return st_.m_index; }
    void Force_num_Streams(int16_t streams) { st_.rec.m_Num_Streams = streams; }
    int16_t File_num() const { return st_.rec.file.number(); }
    bool File_open() const { return File_num() > 0; }

    // ---- The open recording ----
    const std::string& File_name() const { return st_.File_name; }
    // Sets the path and takes its suffix; neither opens, closes nor checks the file.
    void File_name(std::string_view path);
    const std::string& Current_File_Suffix() const { return st_.rec.m_file_suffix; }
    bool Read_only() const { return st_.rec.m_Read_only; }
    void Read_only(bool value) { st_.rec.m_Read_only = value; }
    int32_t num_frames() const { return st_.rec.num_frames; }
    int32_t num_Calculated_frames() const { return st_.rec.num_Calculated_frames; }
    int32_t Clip_length() const { return st_.rec.Clip_length; }
    int16_t Width() const { return st_.rec.Width; }
    int16_t Height() const { return st_.rec.Height; }
    int16_t Frame_Rate() const { return st_.rec.Frame_Rate; }
    bool NTSC() const { return st_.rec.NTSC; }
    int16_t Num_Video_streams() const { return st_.rec.m_Num_Streams; }
    int32_t DV_frames_appended() const { return st_.rec.DV_frames_appended; }
    bool File_Initiated() const { return st_.rec.ve2.m_File_Initiated; }
    // True for an own container; for an AVI recording when it has a "VEXM" chunk. Takes
    // the suffix from the path again first.
    bool Has_XML_header();

    // ---- Own container: reading ----
    void Get_Vek_header();
    void Read_Stream_Info();
    void Set_Multi_Stream_Size();
    int16_t stream_from_pos(int16_t pos) const;
    const Stream_Record& Stream_Info(int16_t stream) const;
    const Vek_header_record& Vek_header_addr() const { return st_.rec.ve2.m_Vek_Header; }
    std::string XML_Header_string();
    void XML_Header_string(std::string_view text);
    std::string Get_DOM_string() const;
    // A copy of the header text.
    std::string XML_Header_addr() const;

    // ---- Own container: writing ----
    // Opens File_name for reading and writing, made new or emptied.
    void Create_File();
    // Turns the newly created file into an own container with a default header.
    void Initiate_file();
    void Write_Vek_header();
    void Write_Vek_header_len();
    void Add_Header_padding();
    void Position_after_XML_header();
    // Rewrites the header text in the recording (opening and closing the file when the
    // object has none open). A text that does not fit is refused before anything is
    // written.
    void Write_XML_header();
    void ReCreate_XML_header();
    void Num_write_streams(int16_t streams);

    // Appends one 144,000-byte DV frame behind the last frame of File_name.
    void Append_DV_frame(std::span<const uint8_t> frame);
    void Append_DV_frame_asynch(std::span<const uint8_t> frame);
    // Write one frame at the file position (no count).
    void Write_DV_frame(std::span<const uint8_t> frame);
    void Write_frame(std::span<const uint8_t> frame);
    void Seek_end() {}
    void xFix_starttime() {}

    // Writes a copy of the open recording as an own container beside it.
    void Convert_TO_VE2();

  private:
    friend class cls_AVI_handler_Header<cls_AVI_handler>;

    Cls_XML_header& XML_Header() const { return *st_.m_XML_Header; }

    // The text after the last "." of a path, in lower case.
    static std::string Suffix_of(std::string_view path);

    // Opening by kind (one reader per container kind).
    enum class Recording_Kind { Unknown, Own_Container, AVI, Raw_DV, Single_File };
    static Recording_Kind Kind_of_Suffix(std::string_view lower_suffix);
    bool Open_Recording_File(const std::string& path);
    bool Open_Own_Container(const std::string& path);
    bool Open_AVI(const std::string& path);
    bool Open_Raw_DV(const std::string& path);
    bool Open_Single_File(const std::string& path);
    void Open_File_Failure(const std::string& path, int32_t line, std::exception_ptr failure);
    void Reset_For_Open();
    void Reset_After_Close();

    // The own container's steps that raise their failures to the caller.
    Vek_header_record Read_Vek_Record(Binary_File& file) const;
    void Read_Vek_Header_Text();
    void Read_Own_Container_Frame(int32_t frame, int16_t stream, std::span<uint8_t> out);
    void Write_Header_Text(int32_t& line);
    void Rewrite_Own_Header(std::span<const uint8_t> text);
    void Write_AVI_Header_Text(std::span<const uint8_t> text);
    void Append_Frame(std::span<const uint8_t> frame);
    void Open_For_Append();
    void Reconcile_Frame_Count();
    void Write_Frame_At_Position(std::span<const uint8_t> frame);
    void Check_Appended_Frame(std::span<const uint8_t> frame);

    Recording_State st_;
};
