#pragma once
// The state of one recording object (cls_AVI_handler), in one place so that every file
// of the class reaches it. It has three lifetimes:
//   - the object's own values, kept from creation to the end (the path, the slot, the
//     header document, the decoder's bitmap header);
//   - the capture record of the frame read last, kept until the next opening;
//   - the open recording (Open_Recording): everything opening fills, emptied as a whole
//     by Close_File, so that nothing of one recording is left for the next.
// Widths follow the recording format: 16-bit picture sizes and stream numbers, 32-bit
// frame counts, 64-bit file lengths.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Bitmap_Info.h"
#include "header/Cls_XML_header.h"
#include "recording/Binary_File.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/Sdv_Header_Record.h"
#include "recording/Trace_Data.h"
#include "recording/Vek_header_record.h"
#include "recording/clsAVIInfo.h"
#include "recording/cls_AVI_handler_bench_state.h"
#include "recording/cls_AVI_handler_draw_state.h"
#include "recording/cls_IDX.h"

// One video stream of an own container as the header describes it.
struct Stream_Record {
    bool Active = false;
    bool Rotated = false;
    int16_t Camera_Pos = 0;
    int32_t Sel_Left = 0;
    int32_t Sel_Top = 0;
    int32_t Sel_Right = 0;
    int32_t Sel_Bottom = 0;
    int16_t Sel_Width = 0;   // right - left
    int16_t Sel_Height = 0;  // bottom - top
};

// The own container's part of an open recording.
struct Ve2_Container_State {
    Vek_header_record m_Vek_Header;
    std::vector<uint8_t> m_XML_Bytes;  // the header text as read
    int64_t m_XML_Start = 21;          // position (from 1) where the header text begins
    int64_t m_After_XML_Pos = 0;       // position behind the text and its zero bytes
    std::array<Stream_Record, ve2_layout::Max_Streams> m_Stream_Info{};  // streams 1 to 5
    int16_t m_Num_Write_Streams = 0;
    bool m_File_Initiated = false;
    std::array<bool, 6> m_Pos_Present{};  // camera positions 1 to 6
    std::array<bool, 6> m_Pos_Active{};
    int16_t m_Active_Video_Streams = 0;
    bool m_Pos3_Active = false;
    bool m_Append_Reconciled = false;  // the first append has matched count and length
    int32_t m_Last_TC_Frame = 0;       // timecode frame number of the previous append
    // Whole frames the file holds beyond the header's count (a capture stopped hard).
    int32_t m_Frames_Recovered = 0;
};

// The header records at the start of an AVI file, as they were read at opening.
struct AVI_Headers {
    std::array<uint8_t, 12> riff{};         // "RIFF", size, "AVI "
    std::array<uint8_t, 12> hdrl_list{};    // "LIST", size, "hdrl"
    std::array<uint8_t, 8> avih_chunk{};    // "avih", size
    std::array<uint8_t, 56> main_header{};  // the main AVI header
    std::array<uint8_t, 12> strl_list{};    // "LIST", size, "strl"
    std::array<uint8_t, 8> strh_chunk{};
    std::vector<uint8_t> strh_data;
    std::array<uint8_t, 8> strf_chunk{};
    std::vector<uint8_t> strf_data;
};

// The AVI container's part of an open recording: positions (from 1) of its own chunks,
// the header records and the frame index.
struct Avi_Container_State {
    int64_t m_VEXM_Pos = 0;
    std::array<int64_t, 5> m_VOA_Pos{};
    int64_t m_VOHD_Pos = 0;
    int64_t m_idx1_Pos = 0;
    int64_t JUNK_pos = 0;
    int32_t impact_pos = 0;  // position (from 1) of "IMP" in the first 1,000 bytes

    AVI_Headers m_AVI_Headers;
    std::vector<cls_IDX> m_Index_Video;    // "00db", "00dc", "00__"
    std::vector<cls_IDX> m_Index_Stream2;  // "01db"
    int32_t m_Index_Count = 0;
    int32_t m_Index_Beyond_File = 0;  // video entries of idx1 dropped: beyond the file's end
    // Frames (from 1) whose index entries point beyond the end of the file with sound
    // entries behind them: they keep their places and are told when read.
    std::vector<int32_t> m_Frames_Unreadable;
    // Frames (from 1) whose places the index skips where the movi list is damaged (no
    // chunk can be read there): they keep their places and are told when read.
    std::vector<int32_t> m_Frames_Damaged;
    // The video entries dropped at the end of idx1 (beyond the end of the file) and the
    // text entries dropped with them (they stood at the dropped frames' places): frames a
    // walk finds behind the index take their places only after these are put back, told
    // as unreadable.
    std::vector<cls_IDX> m_Dropped_Video;
    std::vector<cls_IDX> m_Dropped_Text;
    bool m_Index_Lost = false;      // no index: the frames were found by walking the movi list
    bool m_File_Cut_Short = false;  // its last RIFF list runs past the end of the file
    int32_t m_Index_Stream2_Count = 0;
    bool m_Index_Found = false;
    bool m_Index_Movi4 = false;
    bool m_Index_Relative = false;
    uint32_t m_First_Chunk_Offset = 0;
    int64_t m_Chunk_Pos = 0;     // the last candidate tried for the first chunk (from 0)
    int64_t m_Movie_Offset = 0;  // the "movi" list type (from 0), base of the offsets
    bool m_iavs = false;         // a type-1 DV file
    std::vector<OpenDML_Entry> m_OpenDML_Index;
    int32_t m_OpenDML_Base = 0;
    std::array<char, 2> m_OpenDML_Stream{'0', '0'};  // stream number of the chunks it lists
};

// The old single-file recording's and the raw DV file's part of an open recording.
struct Dv_File_State {
    Sdv_Header_Record m_sdv_Header;
    bool Has_Model = false;
};

// The frame buffers and the read position of an open recording.
struct Frame_Read_State {
    std::vector<uint8_t> m_Chunk_Buffer;
    std::vector<uint8_t> m_Frame_Buffer;  // one frame of every stream
    std::size_t m_Frame_Data_Start = 0;   // first codec byte of the frame read last
    std::size_t m_Frame_Data_Length = 0;  // and its length; 0 before the first read
    bool m_Frame_In_Chunk = false;        // the frame read last is in m_Chunk_Buffer
    std::vector<uint8_t> m_Text_Buffer;
    int64_t m_Text_Pos = 0;
    int32_t m_Text_Length = 0;
    int32_t m_Current_Frame = 0;
    int32_t m_Percent = 0;  // position of the AVI frame read last, in percent
    bool m_In_Memory = false;
    std::vector<uint8_t> m_File_Image;  // the whole file when m_In_Memory
    // The frame asked for last was read into a buffer (false after a read that failed:
    // nothing of the frame read before stands for the frame asked for).
    bool m_Frame_Read = false;
    // The frames of this opening told as unreadable (each is told once).
    std::set<int32_t> m_Told_Unreadable;
    int64_t m_Frame_Pos = 0;  // file position (from 1) of the frame read last
    int16_t m_Current_Stream = 0;
    int32_t m_Chunk_Length = 0;     // data length of the AVI chunk read last
    int64_t m_Chunk_File_Pos = 0;   // position (from 1) of that chunk's header
    float m_Player_Time = 0;        // ms of the AVI frame read last
    int16_t m_DV_Start_Offset = 0;  // zero bytes before a raw DV file's first frame
};

// The capture record of the own-container frame read last and the times taken from it.
// Opening a recording clears it, so that no time of an earlier recording is shown.
struct Capture_Record_State {
    DV_Extra_Data_Composite m_Extra_Record;
    // The frame read last carried its own capture record (found where this recording's
    // search found the tag); without it the frame has no time.
    bool m_Has_Record = false;
    int32_t m_Capture_Tick = 0;
    int32_t Frame_stamp = 0;
    bool m_Extra_Searched = false;
    int32_t m_Extra_Offset = 0;
};

// Field, synchronisation and player-time state of the drawing. Closing clears only the
// base time.
struct Time_State {
    int32_t m_Field_To_Show = 0;  // 1 or 2: field of its frame drawn last; 0 before any
    int32_t m_Eff_Frame = 0;
    int32_t m_Last_Field = 0;
    int32_t m_Last_Frame = 0;
    int32_t m_Synch_Field = 0;
    int32_t m_Trimmed_Start = 0;  // first field of the trimmed recording, 0 when none
    float m_Effective_Time = 0;
    float m_Base_Time = 0;
    int16_t m_Video_Offset = 0;
    int16_t m_Synch_Type = 0;
    std::array<int16_t, 3> m_Tolerances{};  // hue, saturation, luminance
};

// ---- Trace points ----
// The trace-point records of the open recording: the working record of the frame read
// last, the record as last read from a frame, and the records of every frame once they
// were read in. They belong to the recording, so closing it drops them: no point of one
// recording is ever written into another.
struct Trace_Point_State {
    Trace_Data m_Trace_Record;
    Trace_Data m_Trace_Read_Record;
    int32_t m_Trace_Tag_Pos = 0;  // "VETD" in the first 100,000 bytes of the frame, from 1
    std::vector<Trace_Data> m_Trace_Array;  // frame n at index n - 1; empty until read in
};

// Everything that belongs to the open recording.
struct Open_Recording {
    Binary_File file;
    std::string m_file_suffix;  // lower case
    bool m_Read_only = false;
    bool m_Raw_DV = false;
    bool m_Own_Container = false;
    bool m_Not_DV_Codec = false;
    bool NTSC = false;

    int16_t Width = 0;
    int16_t Height = 0;
    int32_t m_Display_Width = 0;
    int32_t m_Display_Height = 0;
    int16_t Frame_Rate = 0;
    int16_t m_Play_Length = 0;
    int32_t m_Frame_Size = 0;
    int32_t m_ms_per_frame = 0;
    int32_t m_ms_per_field = 0;
    int32_t Clip_length = 0;
    std::string video_codec = "0";

    int32_t num_frames = 0;
    // Frames the recording counts that the file does not hold whole: an own container cut
    // short, an AVI whose index names chunks beyond the end of the file.
    int32_t m_Frames_Missing = 0;
    int32_t m_Num_Fields = 0;
    int32_t m_Num_Fields_Gross = 0;
    int32_t num_Calculated_frames = 0;
    int16_t m_Num_Streams = 0;
    int32_t DV_frames_appended = 0;
    int64_t m_File_Length = 0;
    int32_t m_RIFF_Size = 0;
    int32_t DriveType = 0;  // drive type of the file's drive (platform/drive_type.h)

    Ve2_Container_State ve2;
    Avi_Container_State avi;
    Dv_File_State dv;
    Frame_Read_State read;
    Trace_Point_State trace;
};

// Messages that tell frames which cannot be shown, held back while a step draws its
// frame, so that the box comes up over that frame's cleared picture and its readouts.
struct Held_Frame_Tells {
    int depth = 0;  // steps holding them back; nested steps tell at the outermost's end
    std::vector<std::string> messages;
};

struct Recording_State {
    std::string File_name;
    int16_t m_index = 0;  // slot in g_Open_File_Kind
    bool m_Read_to_Memory = false;
    bool m_Golf_Header = false;
    bool m_Flip = false;               // horizontal flip of frame drawing
    std::string m_Owner;               // kept; nothing reads it
    bool m_Defer_Header_Sync = false;  // header rewrites sync in the background
    std::unique_ptr<Cls_XML_header> m_XML_Header = std::make_unique<Cls_XML_header>();
    std::unique_ptr<clsAVIInfo> m_AVI_Info;  // made at the first AVI opening
    // The bitmap header handed to the decoder with every frame.
    Bitmap_Info m_bmi{.biWidth = 720, .biHeight = 576};

    Capture_Record_State capture;
    Time_State times;
    Drawing_State drawing;  // lives as long as the object
    Bench_State bench;      // lives as long as the object
    Open_Recording rec;
    Held_Frame_Tells tells;
};
