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
//   cls_AVI_handler_read.cpp          Read_Frame and its dispatch by kind, the frame buffers
//   cls_AVI_handler_capture_record.cpp the capture record of a frame, its comment
//   cls_AVI_handler_times.cpp         frame and field times, synchronisation, time texts
//   cls_AVI_handler_header.cpp        the hand-written header members
//   cls_AVI_handler_properties.cpp    the getters of the open recording's state
//   cls_AVI_handler_avi_open.cpp      opening an AVI recording
//   cls_AVI_handler_avi_chunks.cpp    the AVI chunk walk and the own chunks in an AVI file
//   cls_AVI_handler_avi_index.cpp     the idx1 and OpenDML indexes, the header records
//   cls_AVI_handler_avi_append.cpp    appending own chunks to an AVI file, header rewrite
//   cls_AVI_handler_dv_files.cpp      old single-file recordings and raw DV files
//   cls_AVI_handler_kind_frames.cpp   frame positions and reads of AVI, raw DV and .sdv
//   cls_AVI_handler_frame_ahead.cpp   the next frame read and decoded while the viewer waits
//   cls_AVI_handler_unreadable.cpp    telling a frame that cannot be shown, once per opening
//   cls_AVI_handler_text_stream.cpp   the text stream of an AVI recording
//   cls_AVI_handler_whole_file.cpp    reading the whole file: into memory, or ahead
//   cls_AVI_handler_dog_racing.cpp    the dog-racing members
//   cls_AVI_handler_trace_points.cpp  the trace points in the frames and their channels
//   cls_AVI_handler_golf.cpp          the golf-swing members: impact, top, drawing objects
//   cls_AVI_handler_selection.cpp     the selection of a recording, trimming, forced rereads
//   cls_AVI_handler_framerate.cpp     forcing the frame rate in an AVI file's main header
//   cls_AVI_handler_file_properties.cpp the properties text and the header dump
//   cls_AVI_handler_bench.cpp         the benchmark members
// Its state is one Recording_State (cls_AVI_handler_state.h); its header members are in
// cls_AVI_handler_header.h.
//
// Failures follow the program's convention: the trapping members report through the error
// report with their location ("Close_file of Class Module cls_AVI_handler") when the
// program runs as built and let the failure through in a development run; Open_File shows
// its own messages instead.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "recording/cls_AVI_handler_header.h"
#include "recording/cls_AVI_handler_state.h"

namespace avi_chunks {
struct Chunk_Header;
}

class Device_Context;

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
    // Counts every opening and closing: a caller that lets events run between two frames
    // (real-time play) sees by it that its recording was closed or replaced meanwhile.
    uint64_t Opening_Generation() const { return st_.drawing.m_Generation; }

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
    // Frames the recording counts that the file does not hold whole: those the header of
    // an own container counts, or the index of an AVI file names, beyond the end of the
    // file. 0 for other kinds.
    int32_t Frames_missing() const { return st_.rec.m_Frames_Missing; }
    // Own container: whole frames the file holds beyond the header's count (offered all
    // the same; the count goes into the header with its next rewrite). 0 for other kinds.
    int32_t Frames_recovered() const { return st_.rec.ve2.m_Frames_Recovered; }
    // AVI: the file has lost its index (cut short before it, or a capture that ended
    // without closing the file): its frames were found by walking its movi list.
    bool Index_lost() const { return st_.rec.avi.m_Index_Lost; }
    // The file ends before its last RIFF list does (a copy or capture cut short).
    bool File_cut_short() const { return st_.rec.avi.m_File_Cut_Short; }
    // AVI: the frames (from 1, ascending) whose index entries point beyond the end of the
    // file while frames behind them are held: they keep their places, and reading one
    // tells that it cannot be read. Empty for other kinds.
    const std::vector<int32_t>& Frames_unreadable() const {
        return st_.rec.avi.m_Frames_Unreadable;
    }
    // Frames (from 1) kept at places where the file is damaged and the index names none:
    // each is told when read.
    const std::vector<int32_t>& Frames_damaged() const { return st_.rec.avi.m_Frames_Damaged; }
    // True for an own container; for an AVI recording when it has a "VEXM" chunk. Takes
    // the suffix from the path again first.
    bool Has_XML_header();

    // ---- State of the open recording (cls_AVI_handler_properties.cpp) ----
    // Size of the file named by File_name.
    int64_t File_size() const;
    int32_t Num_fields() const { return st_.rec.m_Num_Fields; }
    // The field count as opening found it: twice the frames of an own container or raw
    // DV, the frames of an AVI recording.
    int32_t num_Fields_Gross() const { return st_.rec.m_Num_Fields_Gross; }
    int16_t AVI_length_Seconds() const { return st_.rec.m_Play_Length; }
    const std::string& video_codec() const { return st_.rec.video_codec; }
    // True for own containers, old single-file recordings and AVI recordings of a DV
    // codec.
    bool is_DV() const;
    // True when the recording carries the old single-file header record.
    bool Has_DV_Header() const;
    // The wide-screen flag of the current frame of a DV recording (frame 1 when none was
    // read yet); False for any other recording.
    bool Wide_Screen();
    bool Is_Deinterlaced() const { return st_.rec.m_Not_DV_Codec; }
    int32_t Capture_mill_time() const { return st_.capture.m_Capture_Tick; }
    int32_t Percentage() const { return st_.rec.read.m_Percent; }
    int64_t JUNK_pos() const { return st_.rec.avi.JUNK_pos; }
    std::string Hash_atype() const { return {}; }
    int16_t xField_To_Show() const;
    bool flip() const { return st_.m_Flip; }
    void flip(bool value) { st_.m_Flip = value; }
    void Owner(std::string_view owner) { st_.m_Owner = std::string(owner); }
    // Whether a stream sits at camera position 1 to 6.
    bool Pos_In_File(int16_t pos) const;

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
    // written. False when the recording refused the text (read-only) or the write failed
    // (reported); a recording without a header of its own keeps the header in memory
    // only, as it always does.
    bool Write_XML_header();
    void ReCreate_XML_header();
    void Num_write_streams(int16_t streams);

    // Appends one 144,000-byte DV frame behind the last frame of File_name.
    void Append_DV_frame(std::span<const uint8_t> frame);
    void Append_DV_frame_asynch(std::span<const uint8_t> frame);
    // Appends the frames in order, as Append_DV_frame does each, with gathered writes.
    void Append_DV_frames(std::span<const std::span<const uint8_t>> frames);
    // While on, header rewrites of own containers leave their syncs to the background
    // (the capture's release: see Header_Rewrite_Journal::Write_Steps_Deferred). Openings
    // in this program wait for that work; Make_Durable finishes it.
    void Defer_Header_Sync(bool on) { st_.m_Defer_Header_Sync = on; }
    // Waits for the background syncs of the recording at `path` and makes it durable;
    // raises when it cannot.
    static void Make_Durable(const std::string& path);
    // Write one frame at the file position (no count).
    void Write_DV_frame(std::span<const uint8_t> frame);
    void Write_frame(std::span<const uint8_t> frame);
    void Seek_end() {}
    void xFix_starttime() {}

    // Events of appending, for the owner to handle: a percentage done, and the end.
    // Nothing in the program raises them.
    std::function<void(int16_t& percent)> Appendpct;
    std::function<void()> AppendFinished;

    // Writes a copy of the open recording as an own container beside it.
    void Convert_TO_VE2();

    // ---- Frame reading ----
    // Reads frame `wanted_frameno` (from 1; a number above the frame count reads the last
    // frame) of stream `Stream_Number` into the frame buffer, and for an own container its
    // capture record. A frame beyond the end of the file is refused with a message; any
    // other failure ends the read without one when the program runs as built. A read that
    // fails leaves no frame read (Frame_Read false, Frame_address empty): nothing of the
    // frame read before is taken for this one.
    void Read_Frame(int32_t wanted_frameno, int16_t Stream_Number);
    // The frame asked for last was read.
    bool Frame_Read() const { return st_.rec.read.m_Frame_Read; }
    // How many frames of this opening were told as unreadable so far (each is told once
    // per opening, the first time it is read or drawn).
    int32_t Unreadable_Frames_Told() const {
        return static_cast<int32_t>(st_.rec.read.m_Told_Unreadable.size());
    }
    // A step of the viewer draws its frame and its readouts first and tells a frame that
    // cannot be shown after, so that the message stands over that frame's cleared picture
    // rather than over the frame shown before. While held, such frames are still counted
    // as told at once (Unreadable_Frames_Told); Tell_Held_Frames shows their messages when
    // the outermost hold ends.
    void Hold_Frame_Tells() { ++st_.tells.depth; }
    void Tell_Held_Frames();
    // Read_Frame(Frameno, 1), then the AVI chunk's data length and data.
    void Get_Frame(int32_t Frameno, int32_t& Frame_Length, std::span<const uint8_t>& frame_Adress);
    // The codec data of the frame read last (empty before the first read); for a raw DV
    // file before its first frame is read, the file's first bytes read at opening.
    std::span<const uint8_t> Frame_address() const;
    int32_t Frame_in_store() const { return st_.rec.read.m_Current_Frame; }
    int32_t Frame_Length() const { return st_.rec.read.m_Chunk_Length; }
    int16_t Current_Stream() const { return st_.rec.read.m_Current_Stream; }
    // File position (from 1) of the frame read last; 0 before the first read.
    int64_t Frame_Pos() const { return st_.rec.read.m_Frame_Pos; }
    // Position (from 1) of the AVI chunk header of the frame read last; 0 before the first.
    int64_t Chunk_File_Pos() const { return st_.rec.read.m_Chunk_File_Pos; }
    // The 192 bytes at g_DV_Extra_Offset of the frame buffer, where capture writes the
    // record; empty when they do not fit.
    std::span<const uint8_t> Extra_Data_Addr() const;
    // Reads the whole file into memory under the hourglass pointer, raising StartPreread
    // before and EndPreread after; later own-container frames come from there.
    void Read_File_to_Memory();
    // Counts the zero bytes before the first non-zero byte among the file's first 1001
    // bytes (kept in the chunk buffer) and keeps the count as the DV start offset. A file
    // whose 1001 bytes are all zero fails.
    int16_t find_DV_offset(const std::string& path);
    int16_t DV_Start_Offset() const { return st_.rec.read.m_DV_Start_Offset; }

    // ---- Whole-file reading, the AVI text stream, the drive, the chunk dump ----
    // Events of the whole-file reading; the owner sets those it handles. Prereadpct gets
    // the part of the file read so far in percent after every block, and -1 at the end.
    std::function<void(int16_t& percent)> Prereadpct;
    std::function<void()> StartPreread;  // Read_File_to_Memory begins to read
    std::function<void()> EndPreread;    // and has read the file
    // Reads the open file through once, from its start in 1 MiB blocks, to warm the file
    // cache. Nothing without an open file; failures end it quietly.
    void Preread_File();
    // Data length of the first chunk of an AVI recording's text stream (its second stream);
    // 0 without a text stream. A length beyond 16 bits is an overflow.
    int16_t Text_Length() const;
    // The text buffer: the text chunk of the AVI frame read last, or the text that
    // Get_Text_buffer or Put_Text_buffer handled last.
    std::span<const uint8_t> text_adress() const { return st_.rec.read.m_Text_Buffer; }
    // Reads the data of text-stream entry `entry` (from 1) into the text buffer and gives
    // its length and the buffer; without a text stream the length is 0.
    void Get_Text_buffer(int32_t entry, int32_t& length, std::span<const uint8_t>& address);
    // Takes the bytes as the text buffer and writes them into the text chunk of the current
    // frame, behind the 4 bytes that open its data. Bytes that leave fewer than 12 of the
    // chunk's data bytes over are refused with "Text buffer overflow at rewrite!". Nothing
    // without a text stream or bytes.
    void Put_Text_buffer(std::span<const uint8_t> buffer);
    // Writes the text buffer over the data of text-stream entry `entry`. Refused with a
    // message on a CD-ROM, for a read-only file and when the buffer is longer than the
    // chunk's data; any other failure ends it quietly.
    void Rewrite_Text_Buffer(int32_t entry);
    // Drive type of the recording's drive found at opening (5 = CD-ROM); 0 when closed.
    int32_t DriveType() const { return st_.rec.DriveType; }
    // Debugging dump: the chunk buffer, whole, into "dv_frame.dv" in the temporary folder.
    void xWrite_DV_frame();

    // ---- The capture record of the frame read last ----
    // Fills the record copy from the current own-container frame: the first call after an
    // opening searches the frame for the tag; every call copies the record when this
    // frame carries it where the search found it, else the copy is cleared and the frame
    // has no time (Has_Capture_Record False).
    void Do_Read_DV_extra_data();
    // Clears the record copy: the frame asked for last has no time (a frame without a
    // record, or one that could not be read).
    void Forget_Capture_Record();
    bool Has_Capture_Record() const { return st_.capture.m_Has_Record; }
    const DV_Extra_Data_Composite& Extra_Record() const { return st_.capture.m_Extra_Record; }
    int32_t Extra_Offset() const { return st_.capture.m_Extra_Offset; }
    bool Linear_buffer() const { return st_.capture.m_Extra_Record.linear(); }
    // Writes the record copy back over the record of the frame read last. Refused (a
    // failure for the caller) when that frame carried no record of its own.
    void Rewrite_DV_Extra_data();
    std::string Read_Comment() const { return st_.capture.m_Extra_Record.comment(); }
    // Stores the text (its first 80 characters) as the record's comment and writes the
    // record back.
    void Write_comment(std::string_view Comment_String);

    // ---- Frame and field times ----
    // The capture tick placed on the 40 ms grid, less 10 ms (wrapping as the tick does).
    static int32_t Frame_stamp_of(int32_t capture_tick);
    int32_t Frame_stamp() const { return st_.capture.Frame_stamp; }
    // Heat-relative time in ms of the field drawn last; nullopt when the frame read last
    // carried no capture record. Tick differences are taken modulo 2^32. A failure of the
    // header's start tick reaches the caller.
    std::optional<int32_t> Multi_TimeStamp(int16_t heat) const;
    int32_t Old_HeatStart() const { return st_.capture.m_Extra_Record.heat_start_tick(); }
    int32_t Frame_time() const { return st_.capture.m_Extra_Record.local_time(); }
    int16_t Lap_Count() const { return st_.capture.m_Extra_Record.lap_count(); }
    int32_t Timestamp_long() const { return st_.capture.m_Extra_Record.frame_tick(); }
    std::string Timestamp_string() const;
    std::string Timestamp_formatted() const;

    // Frame and field of a field number: frame k holds fields 2k - 1 (field 1, the first
    // in time) and 2k (field 2).
    struct Field_Position {
        int32_t frame = 0;
        int32_t field = 0;
    };
    static Field_Position Field_of(int32_t field_number);
    // Notes the field about to be drawn: its frame and which of its two fields.
    void Set_Field_To_Show(int32_t field_number);
    int16_t Field_To_Show() const { return static_cast<int16_t>(st_.times.m_Field_To_Show); }
    int32_t eff_frameno() const { return st_.times.m_Eff_Frame; }
    // The play loop's step: one field for the kinds whose frames hold two fields.
    int16_t mill_per_frame() const;
    // The header's frame count in seconds, rounded (ties to even).
    int32_t Seconds() const;
    int32_t xCurrent() const;
    int32_t Current_net() const;
    // The first field of the trimmed recording: always 1 for an AVI recording, else the
    // trimmed start (0 when none; reading an old single-file frame sets its selection
    // start). The set changes the trimmed start itself.
    int32_t Trimmed_Start() const;
    void Trimmed_Start(int32_t field) { st_.times.m_Trimmed_Start = field; }
    float Player_Time() const { return st_.rec.read.m_Player_Time - st_.times.m_Base_Time; }
    float Player_Effective_Time() const {
        return st_.times.m_Effective_Time - st_.times.m_Base_Time;
    }
    void Set_Base_time(bool st) { st_.times.m_Base_Time = st ? st_.rec.read.m_Player_Time : 0; }
    bool has_Base_Time() const { return st_.times.m_Base_Time > 0; }
    int32_t Effective_time() const;
    std::string Formatted_Time() const;
    int32_t Synch_time(float time);
    int32_t Synch_percentage(int16_t percent);
    int32_t Synch_model(int32_t model_Frame) const;
    int16_t Video_Offset() const { return st_.times.m_Video_Offset; }
    void Video_Offset(int16_t offset) { st_.times.m_Video_Offset = offset; }
    void set_Synchtype(int16_t sType) { st_.times.m_Synch_Type = sType; }
    int16_t Synch_type() const { return st_.times.m_Synch_Type; }
    void Tolerances(int16_t Hue_t, int16_t Saturation_t, int16_t Luminance_t) {
        st_.times.m_Tolerances = {Hue_t, Saturation_t, Luminance_t};
    }
    bool is_Start_Cam() const { return false; }
    int32_t xTime_stamp() const { return 0; }
    int16_t DV_data_hours() const;
    int16_t DV_data_minutes() const;
    // Always the zero date.
    platform::clock::Date_Time DV_date() const { return {}; }
    // The DV metadata of the current frame, each item after a CR LF.
    std::string Timecode_string() const;
    // ---- AVI recordings ----
    // Walks the top-level chunks of the open AVI file, noting the own chunks, and reads
    // the header text of a "VEXM" chunk. A failure ends the walk quietly.
    void Parse_Chunks();
    void read_AVI_XML_string();
    // Reads the idx1 index; False (and a message, unless the index is of no usable size)
    // when it holds no video entry. An index that points where the file holds no frame
    // leaves no entry.
    bool Get_AVI_indexes(const std::string& path);
    void Read_Headers();
    bool Read_OpenDML_Index();
    std::span<const uint8_t> get_AVI_strh() const { return st_.rec.avi.m_AVI_Headers.strh_data; }
    std::span<const uint8_t> get_AVI_strf() const { return st_.rec.avi.m_AVI_Headers.strf_data; }
    std::span<const uint8_t> AVI_Chunk_addr() const { return st_.rec.avi.m_AVI_Headers.avih_chunk; }
    std::span<const uint8_t> AVIINFO_addr() const { return st_.rec.avi.m_AVI_Headers.main_header; }
    bool Has_Text_Stream() const { return st_.rec.avi.m_Index_Stream2_Count > 0; }
    std::string Data_Channel_Name(int16_t channel);
    void Write_channel_name(int16_t channel, std::string_view name);
    void Close_AVIFunctions() {}
    // Append a header text chunk or an old single-file header chunk to the AVI file.
    void Append_XML_header();
    void Append_DV_header();
    void Rewrite_AVI_Header();
    int32_t Index_Count() const { return st_.rec.avi.m_Index_Count; }
    bool Index_Found() const { return st_.rec.avi.m_Index_Found; }
    bool Index_Relative() const { return st_.rec.avi.m_Index_Relative; }
    bool Index_Movi4() const { return st_.rec.avi.m_Index_Movi4; }
    // dwFlags of a video index entry (from 1).
    int32_t Index_flag(int32_t frame) const;
    int32_t impact_pos() const { return st_.rec.avi.impact_pos; }

    // ---- Old single-file recordings and raw DV files ----
    // Writes the old single-file header record back at byte 0.
    void Rewrite_DV_header();
    const Sdv_Header_Record& sdv_Header() const { return st_.rec.dv.m_sdv_Header; }
    Sdv_Header_Record& sdv_Header() { return st_.rec.dv.m_sdv_Header; }
    bool Has_Model() const { return st_.rec.dv.Has_Model; }

    // ---- Golf-swing members (cls_AVI_handler_golf.cpp) ----
    // They address the golf section of the header, which headers made by this program do
    // not have: there they fail with the element missing. The impact and top fields are
    // field numbers of an own container, frame numbers of an AVI recording.
    // The field drawn last (own container) or the frame drawn last (AVI) becomes the
    // impact; nothing changes for any other kind. Rewrites the header in the file.
    void Set_This_Impact_Frame();
    // `field` becomes the impact of an own container; an AVI recording takes the frame
    // drawn last instead. Rewrites the header in the file.
    void Set_Specific_Impact_Field(int32_t field);
    // `field` becomes the top of the swing (own container or AVI). Rewrites the header in
    // the file.
    void Set_Specific_Top_Frame(int32_t field);
    // Sets the player comment and rewrites the header in the file; the file name is not
    // used.
    void Update_Player_Comment(std::string_view file_name, std::string_view comment);
    // Drawing object n (1 to 25), written and read element by element in the order type,
    // layer, filled, colour, line type, line width, x1 ... y4; a failure stops there.
    void Save_Graph_object(int16_t object, int16_t type, int16_t layer, int32_t colour,
                           int16_t line_type, int16_t line_width, bool filled, int16_t x1,
                           int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                           int16_t y4);
    void Load_Graph_object(int16_t object, int16_t& type, int16_t& layer, int32_t& colour,
                           int16_t& line_type, int16_t& line_width, bool& filled, int16_t& x1,
                           int16_t& y1, int16_t& x2, int16_t& y2, int16_t& x3, int16_t& y3,
                           int16_t& x4, int16_t& y4) const;
    // The line count of the animation file.
    int16_t anp_file_lines() const;
    void anp_file_lines(int16_t lines);
    // The special-application mark; the set adds the element to a header without one.
    using cls_AVI_handler_Header::SpecApp;
    void SpecApp(std::string_view value);
    // The overlay model of stream 1.
    float model_size_factor() const;
    int16_t model_X_offset() const;
    int16_t model_Y_offset() const;
    std::string Model_FileName() const;
    // The position (from 1) of "IMP" in the first 1,000 bytes of an AVI recording, 0
    // when none, and that many frames in milliseconds (16-bit).
    int16_t Impact_Time() const;
    // Values of the golf program that this program never measures: always 0.
    int16_t Weight_percent() const { return 0; }
    int16_t model_Frame() const { return 0; }
    int16_t Model_frame_at_Impact() const { return 0; }
    int16_t Front_View_Width() const { return 0; }
    int16_t Front_View_Height() const { return 0; }
    int32_t Club_Speed() const { return 0; }
    int16_t coord_x(int16_t /*channel*/) const { return 0; }
    int16_t coord_y(int16_t /*channel*/) const { return 0; }

    // ---- Selection and trimming (cls_AVI_handler_selection.cpp) ----
    // The selection of stream 1: of an old single-file recording its header record's
    // (the set writes the record back at once, a value beyond 16 bits failing first);
    // otherwise the header's, 0 without a header or when the header has none (the set
    // changes the document only).
    int32_t Selection_start();
    void Selection_start(int32_t value);
    int32_t Selection_end();
    void Selection_end(int32_t value);
    // The field drawn last becomes the selection start or end of stream 1, or the start or
    // end is cleared (0); each rewrites the header in the file, then recounts the fields.
    void Set_Start_frame();
    void Set_End_frame();
    void Clear_Start_Frame();
    void Clear_End_Frame();
    // The header's frame count, rewritten in the file at once.
    void Set_Frames_no(int32_t frames);
    // The selection rectangle of stream 1, written bottom, top, left, right and rewritten
    // in the file at once.
    void Set_Selrect_stream1(int16_t bottom, int16_t left, int16_t right, int16_t top);
    int16_t Trimmed_End() const { return 0; }
    // Reads the stream table from the header again and takes the trimmed start off the
    // field count. Each call takes it off again: the count of the opening is not restored.
    void Calculate_Number_of_Fields();
    // Forgets the frame read last and the decode cache: the next read and the next draw go
    // to the file again.
    void Clear_in_Store();
    // The drawing's selection rectangle (nothing sets it: all 0), as 16-bit values.
    int16_t SelRect_left() const;
    int16_t SelRect_top() const;
    int16_t SelRect_right() const;
    int16_t SelRect_bottom() const;
    int16_t SelRect_width() const;
    int16_t Selrect_Height() const;
    // Stores 1,000,000 / fps microseconds per frame (rounded, ties to even) in the main
    // header of the open AVI file at once; the object's own frame rate stays. 0 fps fails
    // with a division by zero, a recording that is not an AVI file (main header at byte
    // 32) with a bad file mode, before anything is written.
    void Force_Framerate(int32_t fps);

    // ---- File-properties text, header dump (cls_AVI_handler_file_properties.cpp) ----
    // The properties of the open recording, one line per property, each ended by CR LF.
    // Numbers are plain decimal text with "." as separator. Raises what its members raise
    // (a File_name naming no file fails at the file size).
    std::string Property_String();
    // Saves the header document to the file (empty: "xmldump.xml" in the application-data
    // folder), replacing an earlier one, and says where in a message box.
    void Dump_XML_Header(const std::string& file_name);

    // ---- Benchmarks (cls_AVI_handler_bench.cpp) ----
    // Sizes the benchmark pictures (the decode source and line-doubled target of stream 1
    // at 720 x 576, the rotation target at 576 x 720) and loads the sample frame, the
    // program resource 102 of type "DV". The program holds no such resource: the load
    // fails with error 326.
    void Bench_Prepare();
    // Decodes the sample frame into the decode source of stream 1, preparing first.
    void Benchmark_Decomp_Once();
    // Line-doubles the field to show (1 or 2) from the decode source into the target.
    void Benchmark_Deint_Once();
    // Turns the line-doubled target of stream 1 a quarter turn into the rotation target.
    void Benchmark_Rotate_Once();
    // Reads the 144,000 bytes at file position 2,880,000 twenty times and shows the mean
    // time of a read: "Get time = " and the milliseconds.
    void benchmark_getfile();
    void benchmark_deint() {}
    void Benchmark_Rotate(int16_t /*version*/) {}
    void Benchmark_Decomp() {}
    void benchmark_mirror() {}
    void Benchmark_Draw_to_Picture() {}
    void Benchmark_Draw_to_Picture_Once() {}
    void Benchmark_Draw_to_DC() {}
    // Results no member fills: always 0.
    int32_t Bench_rotate() const { return 0; }
    int32_t Bench_rotate_asm() const { return 0; }
    int32_t Bench_deint() const { return 0; }
    int32_t Bench_decomp() const { return 0; }
    int32_t Bench_mirror() const { return 0; }
    int32_t Bench_draw_to_picture() const { return 0; }
    int32_t Bench_draw_to_DC() const { return 0; }

    // ---- Frame and field drawing (cls_AVI_handler_draw*.cpp) ----
    // Draws field FieldNo of a stream (1 to 3) line-doubled over the whole box, or turned
    // a quarter turn when rotate is set (a two-stream recording: stream 1 in the left
    // half, stream 2 in the right). A frame is decoded once for both its fields; the same
    // field again repaints only. Reversed is not used.
    void Draw_field_3(int32_t FieldNo, Device_Context* p_box, bool Reversed, int16_t Stream_Number,
                      bool rotate);
    // Repaints the last picture without reading: the rotated field, the field of stream
    // 1, or (not DV) the current frame decoded at the box's size.
    void Refresh_field(Device_Context* p_box, bool rotate);
    // Makes the other field of the frame last drawn straight into a box ready, as that box
    // will show it, while the viewer waits for its next step; drawing that field next then
    // hands the ready picture to the box whole. Nothing when the last drawing was no such
    // field, its frame is no longer decoded, or the field is ready already.
    void Prepare_Other_Field();
    // Reads and decodes, while the viewer waits for its next step, the frame after the one
    // last drawn field by field (before it, when the last step went back), so that
    // stepping to it does not wait for its decode. The frame's own read at the step still
    // happens; its bytes are compared with those decoded ahead, so a frame changed in the
    // file meanwhile is decoded afresh. Nothing when that frame is ahead already or lies
    // outside the recording, or after a jump (a step of more than a frame); a frame that
    // cannot be read or decoded leaves nothing ahead.
    void Decode_Frame_Ahead();
    // The overlay picture when an overlay mode is set, else the current frame, stretched
    // over the box. The frame number is not used.
    void Refresh_frame(int32_t Frameno, Device_Context* p_box);
    // Decodes the current frame and paints it stretched into hDC at 0, 0, Width x Height.
    // A frame the decoder refuses leaves hDC as it was.
    void Blit_Frame(Device_Context* hDC, int32_t Width, int32_t Height);
    // Reads frame Frameno (0 is taken as 1 and written back) of a stream and draws it:
    // into To_DC at the recording's own size when it is given, else stretched over the
    // box; turned, mirrored (mirror or flip), cut to the selection or blended by the
    // overlay mode. Once the frames are read in, paints the frame's own bitmap instead.
    void Draw_Frame(int32_t& Frameno, Device_Context* p_box, bool mirror, int16_t Stream_Number,
                    Device_Context* To_DC, bool rotate);
    // Frame Frameno of stream 1, a box-sized part of it from (PanX, PanY) at its own scale.
    void Draw_Panned_frame(int32_t Frameno, Device_Context* p_box, int32_t PanX, int32_t PanY);
    // The field drawing that copies the field's lines itself; failures end it silently.
    void Draw_Field(int32_t FieldNo, Device_Context* p_box, bool Reversed, int16_t Stream_Number);
    void Draw_field_multi2(int32_t /*FieldNo*/, Device_Context* /*p_box*/) {}
    void Draw_field_multi3(int32_t /*FieldNo*/, Device_Context* /*p_box*/) {}
    // Frame Frameno of stream 1 into the overlay target at the recording's size.
    void Restore_target(int32_t Frameno);
    // Frame Frameno (0 taken as 1) of stream 1 into the overlay "source" or "target".
    void Store_frame(int32_t Frameno, std::string_view bitmap);
    // Starts the overlay again from the current frame and paints it onto the box.
    void Reset_Overlay(Device_Context* p_box);
    // The current field (DV) or frame as the overlay's first frame.
    void Store_OL_Source();
    // Blends the current field or frame with the first frame into the overlay target and
    // paints it onto the box.
    void A_Blend(Device_Context* p_box);
    // pic_target becomes pic_source with the lines of the field to show doubled; the two
    // must be of one size.
    void Deinterlace_DIBS(cDIBSection& pic_target, const cDIBSection& pic_source);
    // Decodes every frame into a bitmap of its own; whole-frame drawing then paints from
    // them until the recording is closed.
    void Read_In_Bitmaps();
    void Clear_Preloaded_Frames();
    bool Bitmaps_Read_In() const { return st_.drawing.m_Bitmaps_Read_In; }
    // Parses the DV metadata of the current frame (DV_Timecode_module).
    void Parse_DV_header();
    void set_Screen_HDC(Device_Context* hDC) { st_.drawing.m_Screen_DC = hDC; }
    // Fills the whole box with black.
    void Fill_PBox(Device_Context* p_box);
    // The luminance of each of the two stored sets of colour values.
    void calculate_luminance();
    // Clears the decode cache: the next field drawn is decoded from the file again.
    void Force_Reread_Frame();
    bool has_selrect() const { return st_.drawing.m_Selection.has_selrect; }
    void Overlay(int16_t mode) { st_.drawing.m_Overlay_Mode = mode; }
    void Blend_faktor(int16_t factor) { st_.drawing.m_Blend_Factor = factor; }
    void Show_Single_Stream(int16_t value) { st_.drawing.m_Single_Stream = value != 0; }
    // The decoder every drawing uses, kept by the caller for as long as this object draws
    // and used by nothing else (its kept frame is this object's); null selects the
    // object's own.
    void Frame_decoder(platform::dv_codec::DV_Decoder* decoder) { st_.drawing.decoder = decoder; }
    // "w,h w,h": the decoded frame and the field of stream 1.
    std::string DIB_sizes() const;

    // ---- Dog-racing members (cls_AVI_handler_dog_racing.cpp) ----
    // Typed members over the header's dog-racing section, which headers made by this
    // program do not have. The getters marked "trapping" report a failure with their
    // name as location and give 0 (an empty text); the others let it through.
    // The heat start as a PC tick; get trapping, set writes decimal text.
    int32_t Pelu_start_PC_mill() const;
    void Pelu_start_PC_mill(int32_t value);
    // The goal-time offset: the goal offset of the frame read last (capture record) when
    // it is above 0 and the header's offset is 0, else the header's text ("0" when the
    // element is missing or no number). Get trapping.
    std::string Pelu_Goal_compensation() const;
    void Pelu_Goal_compensation(std::string_view value);
    // The split-time offset ("0" when the element is missing or no number).
    std::string Pelu_Split_compensation() const { return Split_Compensation(); }
    void Pelu_Split_compensation(std::string_view value) { Split_Compensation(value); }
    // A dog's heat time, or its split time when `split` is True. Get trapping.
    int32_t Pelu_Heat_time(int16_t box, bool split) const;
    void Pelu_Heat_time(int16_t box, bool split, int32_t value);
    using cls_AVI_handler_Header<cls_AVI_handler>::Pelu_heat_frame;
    // The frame of a dog's finish. Trapping.
    int32_t Pelu_heat_frame(int16_t box) const;
    // The serial number of the interface kit.
    void Phidget_serial(std::string_view value) { Pelu_ph_serial(value); }
    // The camera number of the capture record of the frame read last.
    int16_t Pelu_Camera() const;

    // ---- Trace points (cls_AVI_handler_trace_points.cpp) ----
    // Up to 10 traced points (channels 1 to 10) per field, kept in the trace record of
    // every DV frame (Trace_Data) and described by the header's trace records. A channel
    // outside 1 to 10, no field drawn yet, or a frame outside the records read in is
    // Subscript out of range (9) and changes nothing. None of these members traps.
    // The point of a channel in the field drawn last.
    int16_t Trace_X(int16_t channel) const;
    int16_t Trace_Y(int16_t channel) const;
    // A channel's colour; get gives 0 on any failure, set ignores a missing channel. Set
    // rewrites the header in the file, as do the other trace-record sets.
    int32_t Trace_Color(int16_t channel) const;
    void Trace_Color(int16_t channel, int32_t value);
    using cls_AVI_handler_Header<cls_AVI_handler>::Trace_Name;
    void Trace_Name(int16_t channel, std::string_view value);
    using cls_AVI_handler_Header<cls_AVI_handler>::Trace_Bezier;
    void Trace_Bezier(int16_t channel, bool value);
    using cls_AVI_handler_Header<cls_AVI_handler>::Trace_Thickness;
    void Trace_Thickness(int16_t channel, int16_t value);
    // Sets a channel's point in the field drawn last, puts the record into the current
    // frame and writes the frame back into the recording.
    void Update_Trace_Data(int16_t channel, int16_t x, int16_t y);
    // Sets every point of the current frame's record to 0, puts the record into the frame
    // and writes the frame back.
    void Clear_Trace_Data();
    // Writes the current frame back where it was read: an own container's frame, or an
    // AVI chunk with its header; nothing for the other kinds. A recording opened
    // read-only refuses the write (a failure for the caller).
    void Rewrite_DV_frame();
    // Reads the trace record of the current frame and looks for its tag.
    void Read_Trace_Data();
    // Reads the trace records of every frame of stream 1; a frame that cannot be read
    // ends it, the frames after it keeping no points.
    void Read_Trace_Array();
    // The point of a channel in field n (from 1) from the records read in.
    void Trace_Array_Coords(int16_t channel, int32_t n, int16_t& x, int16_t& y) const;
    // Clears the points of every frame of stream 1 in the recording.
    void Clear_all_Traces();
    void Debug_Trace_Array() const {}
    void Debug_m_Trace_Data(std::string_view /*label*/) const {}
    // Loads the working record of a frame: its record read in, or, for a frame not read
    // in (or of another stream than 1), the record the frame carries (no points when it
    // carries none).
    void Get_Current_Trace_data(int32_t frame);
    const Trace_Data& Trace_Record() const { return st_.rec.trace.m_Trace_Record; }
    const Trace_Data& Trace_Read_Record() const { return st_.rec.trace.m_Trace_Read_Record; }
    int32_t Trace_Tag_Pos() const { return st_.rec.trace.m_Trace_Tag_Pos; }
    std::span<const Trace_Data> Trace_Array() const { return st_.rec.trace.m_Trace_Array; }

  private:
    friend class cls_AVI_handler_Header_Fields<cls_AVI_handler>;
    friend class cls_AVI_handler_Header<cls_AVI_handler>;

    Cls_XML_header& XML_Header() const { return *st_.m_XML_Header; }

    // Decodes the current frame into a picture, filling the rows asked for; the decoder's
    // status. No stream's source is the decoder's kept frame afterwards.
    platform::dv_codec::Decode_Status Decode_Current_Frame(
        QImage& picture,
        platform::dv_codec::Decode_Rows rows = platform::dv_codec::Decode_Rows::All);
    // Fills more rows of a picture from the frame the decoder kept from its last decode.
    platform::dv_codec::Decode_Status Convert_Kept_Rows(QImage& picture,
                                                        platform::dv_codec::Decode_Rows rows);
    // Makes the stream's source hold the field's rows of the frame it was decoded from,
    // converting them from the kept frame when the field was not drawn yet; false when
    // that frame is no longer kept (the rows are then left as they are).
    bool Ensure_Field_Rows(std::size_t slot, int field);
    // Before the decoder's kept frame is replaced by a decode into `picture`: the rows the
    // pictures still owed from it are built of (those of other streams' sources than
    // `picture`) are converted while it is kept.
    void Settle_Kept_Rows(const QImage& picture);
    // The field of the kept frame line-doubled straight into a picture in the screen's
    // format of the frame's size.
    platform::dv_codec::Decode_Status Convert_Kept_Doubled(QImage& picture, int field);
    // The stream's frame in 32 bits with at least the field's rows, converted from the
    // decoder's kept frame (whole for a new frame) the first time they are asked for;
    // null when that frame is not the one kept.
    QImage* Frame_32(std::size_t slot, int32_t frame, int field);
    // The field of the kept frame turned and doubled into `box` (the turned picture's
    // size) as the frame is converted a few rows at a time, the other field's rows left in
    // Frame_32; false, with nothing done, for frames that cannot be converted so.
    bool Turn_New_Frame_Field(std::size_t slot, int32_t frame, int field, QImage& box);
    // A stream's line-doubled field, the turned field, and both, built first when the
    // field was written straight into the box (see Drawing_State).
    const QImage& Owed_Field_Target(std::size_t slot);
    const QImage& Owed_Rotated_Target();
    void Build_Owed();
    // The current frame decoded at its own size into the frame picture; null when the
    // decoder refused it.
    const QImage* Decoded_Frame();
    // Frame 1 into the overlay first frame, at that picture's size.
    void Read_ff();
    // The part of the decoded frame the frame header names (all of it when it names none).
    QRect Header_Source_Rect(const QImage& frame) const;
    // Decodes the current frame and paints its `source` part (by default the part the
    // frame header names) stretched onto `where` of dc; false, dc untouched, when the
    // decoder refused the frame.
    bool Decode_Onto(Device_Context& dc, const QRect& where,
                     const std::optional<QRect>& source = std::nullopt);
    bool Decode_Onto(QImage& picture, const QRect& where);
    // Sizes the overlay pictures once per opening.
    void Size_Overlay(int width, int height);
    // Forgets every picture drawn from the recording before (closing and opening): they
    // are cleared, so none can be shown again for another recording.
    void Forget_Drawn_Pictures();
    // A field whose frame was not read or that the decoder refused: the stream's pictures
    // are cleared and the box's part `where` shows a cleared picture.
    void Show_No_Field(std::size_t slot, Device_Context& box, const QRect& where);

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
    // Opens the recording's bytes: for reading only when it has the read-only attribute or
    // the system refuses writing it (then `m_Read_only` is set), else for both.
    void Open_Recording_Bytes(const std::string& path);
    // True, after the message "File is read-only!", when the recording (open, or named
    // by `File_name` when closed) may not be written: a write is refused before it starts.
    bool Refuse_Read_Only_Write();
    void Reset_For_Open();
    void Reset_After_Close();
    // A recording without a header of its own (raw DV, old single-file, an AVI without its
    // header chunk) shows a fresh default header held in memory only.
    void Use_Default_Header();
    // Bounds the own container's frame count by the whole frames the file holds, says
    // what it changed (frames missing, or frames recovered beyond the header's count).
    void Settle_Own_Frame_Count(int64_t frame_bytes, int32_t streams);

    // The own container's steps that raise their failures to the caller.
    Vek_header_record Read_Vek_Record(Binary_File& file) const;
    void Read_Vek_Header_Text();
    bool Write_Header_Text(int32_t& line);
    void Rewrite_Own_Header(std::span<const uint8_t> text);
    void Write_AVI_Header_Text(std::span<const uint8_t> text);
    void Append_Frame(std::span<const uint8_t> frame);
    void Append_Frames(std::span<const std::span<const uint8_t>> frames);
    // The end of the file, ready for appends (opened, count reconciled at the first).
    int64_t Prepare_Append();
    void Note_Appended_Frame();
    void Open_For_Append();
    void Reconcile_Frame_Count();
    // Cuts a part of a frame off the end of the own container (a failed append's).
    void Cut_Partial_Frame();
    void Write_Frame_At_Position(std::span<const uint8_t> frame);
    void Check_Appended_Frame(std::span<const uint8_t> frame);

    // Where an AVI frame's chunk lies: the frame (bounded by the idx1 count), its chunk
    // header's position from 0, its data length and the stream number its chunk id
    // begins with, by the idx1 index or else the OpenDML one; a frame without an entry
    // fails.
    struct AVI_Chunk_Place {
        int32_t frame = 0;
        int64_t position = 0;
        int32_t length = 0;
        std::array<char, 2> stream{'0', '0'};
    };
    AVI_Chunk_Place AVI_Chunk_Of(int32_t frame) const;
    // The frame's codec data, read into `bytes` without touching the frame read last or
    // anything taken from it: the bytes Frame_address gives once Read_Frame has read it.
    // False for a frame that cannot be read so (outside the file, another kind of
    // recording); failures to read raise.
    bool Read_Frame_Data(int32_t frame, int16_t stream, std::vector<uint8_t>& bytes);
    // When the frame decoded ahead holds the codec data of the frame read last, the
    // decoder is handed it, as if it had decoded it now; false otherwise.
    bool Take_Frame_Ahead();

    // Read_Frame by kind; each raises its failures to Read_Frame.
    void Read_Frame_Of_Kind(int32_t frame, int16_t stream);
    void Read_Frame_Own_Container(int32_t frame, int16_t stream);
    // False, after a message, when `size` bytes from `position` lie beyond the end of what
    // holds the recording (the file or its image in memory).
    bool Frame_Within_File(int32_t frame, int64_t position, int64_t size);
    // Shows the message that tells a frame cannot be shown, the first time in this opening
    // that the frame is met; later reads and drawings of it stay silent, so that its two
    // fields, stepping back over it or playing through it again do not ask again.
    void Tell_Unreadable_Frame(int32_t frame, const std::string& message);
    // Tells that the frame read last cannot be shown because the DV decoder refuses it,
    // with the reason found in its bytes.
    void Tell_Refused_Frame(int32_t frame);

    // AVI, raw DV and old single-file steps that raise their failures to the caller.
    void Read_AVI_Chunk_Text();
    int64_t Read_Index_Position();
    // What the OpenDML indexes (the video stream's super index "indx" and the standard
    // indexes it names) say of the frames.
    struct OpenDML_Frames {
        std::vector<OpenDML_Entry> frames;     // the chunks the file holds whole, in order
        int32_t beyond_file = 0;               // frames they name beyond the end of the file
        int64_t total_frames = 0;              // "dmlh": frames of the whole file; 0 when absent
        std::array<char, 2> stream{'0', '0'};  // the stream number their chunk ids begin with
        // Frames (from 1) of `frames` whose chunks lie beyond the end of the file.
        std::vector<int32_t> unreadable;
        // Text chunks found by walking a RIFF list no index names, each with the frame
        // (from 1) it follows; their offsets on the movi list's base.
        std::vector<std::pair<int32_t, cls_IDX>> walked_texts;
        // Frames (from 1) kept at damaged places of a movi list that no index names.
        std::vector<int32_t> damaged;
        bool found() const { return !frames.empty() || beyond_file > 0; }
    };
    OpenDML_Frames Read_OpenDML_Indexes();
    // The frames of a plain AVI file without an index, found by walking its movi list (the
    // video chunks of stream 0, as far as the file holds them whole; past a damaged header
    // the walk goes on at the next chunk it can read); their text chunks go into the
    // text-stream index. Damaged stretches keep no more places than the frames the file
    // counts beyond those found: the OpenDML header's count of the whole recording
    // (`odml_total`, 0 where it has none), or the main header's of a file of one RIFF list.
    OpenDML_Frames Walk_Movi_Frames(int64_t odml_total);
    // Takes the index that reaches more frames (of two that reach as many, the one that
    // names more), bounds the frame count by what it reaches, keeps the count of the
    // frames it names beyond the end of the file, and says when it names fewer frames
    // than the file counts.
    void Settle_AVI_Frames(OpenDML_Frames opendml, int64_t declared_total);
    // Settles the offset base of idx1 by its first video entry that holds a frame id at
    // one of its candidate places; False when none does.
    bool Settle_Index_Base(int64_t file_length);
    // Every video entry of idx1 lies beyond the end of the file, whatever the base is.
    bool All_Entries_Beyond_File(int64_t file_length) const;
    // Drops the video entries at the end of idx1 whose chunks lie beyond the end of the
    // file (and the text entries beside them), counting them; those with sound entries
    // behind them keep their places and are noted as unreadable frames.
    void Drop_Entries_Beyond_File(int64_t file_length);
    // Whole frame chunks of the movi list that no video entry of idx1 names take their
    // places among its frames. The file is read only in the room the entries of every
    // stream (`entries`, the bytes of all of them) leave between their chunks where it can
    // hold a frame, and at the chunks of entries that overlap another's; behind the last
    // chunk they name only where the index is whole (`index_cut` false).
    void Place_Unnamed_Frames(int64_t file_length, std::span<const uint8_t> entries,
                              bool index_cut);
    // Where the first movi list's data end (from 0): a size the writer never wrote runs
    // to the end of the file.
    int64_t Movi_List_End(int64_t file_length);
    // An idx1 index cut short (its chunk runs past the end of the file): the frames of the
    // movi list behind the last chunk its video entries name, found by walking the list on
    // from there, are appended to it, their text chunks to the text index.
    void Walk_On_After_Index(int64_t file_length);
    // An idx1 index of a file whose OpenDML indexes are not found reaches the frames of its
    // first RIFF list only: the frames of the movi lists of the "RIFF AVIX" lists behind
    // it are appended to it, in the order they stand, their text chunks to the text index.
    void Walk_Riffs_After_Index();
    // A chunk the walks found, as an idx1 entry on the index's settled offset base; none
    // where the base cannot give its offset.
    std::optional<cls_IDX> Walked_Entry(int64_t at, const avi_chunks::Chunk_Header& chunk) const;
    // Adds a chunk the walks found behind the indexed frames to the frame index, or, a text
    // chunk right behind a frame's chunk, to the text index as that frame's text.
    void Add_Walked_Chunk(int64_t at, const avi_chunks::Chunk_Header& chunk);
    // Puts the entries Drop_Entries_Beyond_File dropped back at the end of the index, each
    // noted as an unreadable frame, before a frame a walk found behind them is added.
    void Put_Back_Dropped_Entries();
    bool Holds_Frame_Id(int64_t position_from_0, int64_t file_length);
    // The chunk of the entry, its header at the position (from 0), lies whole in a file of
    // that length.
    static bool Chunk_In_File(int64_t position_from_0, const cls_IDX& entry, int64_t file_length) {
        return position_from_0 >= 0 &&
               position_from_0 + 8 + int64_t{entry.dwChunkLength} <= file_length;
    }
    int64_t VOA3_Name_Position(int16_t channel);
    void Read_AVI_Frame(int32_t frame);
    void Read_Raw_DV_Frame(int32_t frame);
    void Read_Single_File_Frame(int32_t frame);
    // Position (from 0) of the chunk header an idx1 entry points at, on the index's
    // settled offset base (the movi list when none was settled).
    int64_t Index_Chunk_Position(const cls_IDX& entry) const;
    // Entry `entry` (from 1) of the text-stream index; a missing one fails.
    const cls_IDX& Text_Entry(int32_t entry) const;
    // Position (from 1) of the data of a text chunk; fails when the data would run past
    // the end of the file.
    int64_t Text_Data_Position(const cls_IDX& entry) const;
    // Appends a chunk behind the real end of the file's last RIFF list and counts it into
    // that list's size; False, after a message and with the file unchanged, when the
    // file's RIFF lists do not allow that safely.
    bool Append_Own_Chunk(std::string_view id, std::span<const uint8_t> data);

    // ---- Trace points ----
    // The codec data of the frame read last, to change in place before a rewrite.
    std::span<uint8_t> Current_Frame_Data();
    // Puts the working record into the current frame and into the records read in.
    void Store_Trace_Record();
    // True when the records read in hold the frame: frames of stream 1 only.
    bool Frame_Read_In(int32_t frame) const;

    Recording_State st_;
};

// Holds back the tells of a viewer's step for as long as it lives (Hold_Frame_Tells):
// declared before the step draws, it tells at its end, over what the step has drawn.
class Frame_Tells_Held {
  public:
    explicit Frame_Tells_Held(cls_AVI_handler& recording) : recording_(recording) {
        recording_.Hold_Frame_Tells();
    }
    Frame_Tells_Held(const Frame_Tells_Held&) = delete;
    Frame_Tells_Held& operator=(const Frame_Tells_Held&) = delete;
    ~Frame_Tells_Held() {
        try {
            recording_.Tell_Held_Frames();
        } catch (...) {
            // A box that fails to show leaves the step as it is: the frame stays cleared.
        }
    }

  private:
    cls_AVI_handler& recording_;
};
