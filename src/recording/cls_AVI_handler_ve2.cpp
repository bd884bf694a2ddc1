// The own container's reader: the file record, the header text and the stream table.
#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Non_dependant_conversions.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;
using namespace ve2_layout;

// Gives the errors raised here the same wording as the messages Open_Own_Container shows. It does
// not return, so callers need no branch after it.
[[noreturn]] void Raise_Corrupt(const std::string& problem) {
    platform::raise_error(err::Path_file_access_error, "Corrupt file, (" + problem + ")");
}

}  // namespace

// The length is tested before the read, so a file shorter than one record is reported as corrupt.
// Only the size is checked here; what the fields hold is left to Vek_record_problem.
Vek_header_record cls_AVI_handler::Read_Vek_Record(Binary_File& file) const {
    std::array<uint8_t, Record_Size> bytes{};
    if (file.length() < Record_Size) Raise_Corrupt("Invalid file length");
    file.read_at(1, bytes);
    return Vek_header_record::from_bytes(bytes);
}

// Reads the record afresh, stores it in the container state and hands the text to the header
// object. A bad record raises an error here, and the file is left positioned right behind the
// text's space.
void cls_AVI_handler::Read_Vek_Header_Text() {
    Binary_File& file = st_.rec.file;
    const Vek_header_record record = Read_Vek_Record(file);
    if (const auto problem = Vek_record_problem(record, file.length())) Raise_Corrupt(*problem);
    st_.rec.ve2.m_Vek_Header = record;
    // File positions count from 1, so the text begins one past the record's size.
    st_.rec.ve2.m_XML_Start = Record_Size + 1;

    std::vector<uint8_t>& text = st_.rec.ve2.m_XML_Bytes;
    // The buffer takes its size from the record, so the record has to pass its test first.
    text.assign(static_cast<std::size_t>(record.xml_length), 0);
    file.read_at(st_.rec.ve2.m_XML_Start, text);
    file.seek(st_.rec.ve2.m_XML_Start + record.xml_length);
    // The text ends at its first zero byte; what follows is the space an earlier, longer
    // text left behind.
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    // With an xml_length of 500 and the first zero byte at index 320, 320 bytes are passed on.
    // Without a zero byte the whole space is the text.
    XML_Header().XML_string(std::string_view(reinterpret_cast<const char*>(text.data()),
                                             static_cast<std::size_t>(end - text.begin())));
}

// The same read as in Open_Own_Container, but run inside a trap; there it is called directly and
// an error goes on to the caller.
void cls_AVI_handler::Get_Vek_header() {
    Error_Trap trap("Get_Vek_header", Class_Kind, Class_Name);
    trap.run([&] {
        trap.line = 10;
        Read_Vek_Header_Text();
    });
}

// Each step relies on the one before: recovery, record, header text, number of streams, stream
// table, frame count, then buffers and picture format. Problems found by the tests here return
// false, whereas a file too short for the record raises an error.
bool cls_AVI_handler::Open_Own_Container(const std::string& path) {
    Open_Recording& rec = st_.rec;
    mTrace::Trace("ve2");
    mTrace::Trace("m_Read_only = ", Non_dependant::Bool_to_Text(rec.m_Read_only));
    Open_Recording_Bytes(path);
    // A header rewrite stopped half-way is finished (or undone) before anything is read.
    Header_Rewrite_Journal::Recover(rec.file);
    rec.m_Raw_DV = false;
    rec.m_Own_Container = true;
    rec.m_Not_DV_Codec = false;
    File_name(path);
    rec.m_Frame_Size = static_cast<int32_t>(Frame_Size);
    rec.NTSC = false;
    rec.m_Display_Width = 720;
    rec.m_Display_Height = 576;

    // Measured after the recovery, so that the tests and the frame count work on the file as that
    // left it.
    const int64_t length = rec.file.length();
    const auto refuse = [&](const std::string& problem) {
        platform::prompts::message_box("Corrupt file, (" + problem + ")");
        mTrace::Trace("*OF7", problem);
        return false;
    };
    // Tested here before Read_Vek_Header_Text repeats the test, so that a bad record ends in a
    // message and false and not in a raised error.
    const Vek_header_record record = Read_Vek_Record(rec.file);
    if (const auto problem = Vek_record_problem(record, length)) return refuse(*problem);

    Read_Vek_Header_Text();
    if (!XML_Header().Parsed()) return refuse("Invalid XML header");

    const int32_t streams = XML_Header().Streams_no();
    // A header that names no stream at all is no recording to show: closed, no message.
    if (streams == 0) return false;
    // The range test also makes the narrowing to 16 bits below harmless. Read_Stream_Info loops up
    // to m_Num_Streams, so the number has to be set before it is called.
    if (streams < 1 || streams > Max_Streams) return refuse("Invalid number of streams");
    rec.m_Num_Streams = static_cast<int16_t>(streams);
    Read_Stream_Info();

    const int64_t frame_bytes = length - record.data_offset;
    // Counts the frames of all streams together and rounds: data for 7.6 frames gives 8.
    // Settle_Own_Frame_Count rounds down and divides by the streams, so two streams give 3 there.
    rec.num_Calculated_frames =
        vb::CLng(static_cast<double>(frame_bytes) / static_cast<double>(Frame_Size));
    // Sets num_frames, from which the field counts below are derived.
    Settle_Own_Frame_Count(frame_bytes, streams);
    // Two fields to a frame, doubled in 64 bits so that the product cannot wrap before it is
    // converted.
    rec.m_Num_Fields = vb::To_Int32(2 * int64_t{rec.num_frames});
    rec.m_Num_Fields_Gross = rec.m_Num_Fields;

    rec.read.m_Chunk_Buffer.assign(static_cast<std::size_t>(Frame_Size), 0);
    // Room for one frame of every stream, while the chunk buffer holds a single one.
    rec.read.m_Frame_Buffer.assign(static_cast<std::size_t>(Frame_Size * streams), 0);
    // These values belong together: 25 frames a second make 40 ms a frame and 20 ms for each of
    // its two fields.
    rec.Width = 720;
    rec.Height = 576;
    rec.m_ms_per_frame = 40;
    rec.m_ms_per_field = 20;
    rec.Frame_Rate = 25;
    rec.m_File_Length = length;

    Bitmap_Info& bmi = st_.m_bmi;
    // A bit count set earlier is kept; only an unset one becomes 24.
    if (bmi.biBitCount == 0) bmi.biBitCount = 24;
    bmi.Describe_Frame(720, 576, static_cast<int32_t>(Frame_Size));
    return true;
}

// The divisor must not be zero, which the caller's stream test ensures. With two streams and data
// for 401 frames, 200 are offered: a header count of 250 reports 50 missing, one of 180 reports 20
// recovered.
void cls_AVI_handler::Settle_Own_Frame_Count(int64_t frame_bytes, int32_t streams) {
    Open_Recording& rec = st_.rec;
    // Every whole frame the file holds for every stream is offered. The header's count is
    // written only when the file is closed after appending, so a capture that was stopped
    // hard leaves frames beyond it; a file cut short holds fewer.
    const int64_t whole_frames = vb::To_Int32(frame_bytes / (Frame_Size * streams));
    const int32_t counted = XML_Header().Frames_no();
    rec.num_frames = static_cast<int32_t>(whole_frames);
    if (whole_frames < counted) {
        mTrace::Trace("*OF8 frame count of the header bounded by the file", counted,
                      rec.num_frames);
        rec.m_Frames_Missing = static_cast<int32_t>(counted - whole_frames);
    } else if (whole_frames > counted) {
        mTrace::Trace("*OF9 frames recovered beyond the header's count", counted, rec.num_frames);
        // A negative header count is taken as none, so 200 whole frames against -1 are 200
        // recovered, not 201.
        rec.ve2.m_Frames_Recovered = static_cast<int32_t>(whole_frames - std::max(counted, 0));
        // The count goes into the header with its next rewrite.
        XML_Header().Frames_no(rec.num_frames);
    }
}

// Streams are numbered from 1 and the table from 0. Needs the parsed header and m_Num_Streams.
void cls_AVI_handler::Read_Stream_Info() {
    Error_Trap trap("Read_Stream_Info", Class_Kind, Class_Name);
    trap.run([&] {
        mTrace::Trace("*Read_Stream_Info");
        Cls_XML_header& header = XML_Header();
        for (int16_t s = 1; s <= st_.rec.m_Num_Streams; ++s) {
            trap.line = 10;
            if (s > Max_Streams) platform::raise_error(err::Subscript_out_of_range);
            trap.line = 20;
            Stream_Record info;
            info.Active = header.Stream_Active(s);
            info.Rotated = header.Stream_rotated(s);
            info.Camera_Pos = header.Stream_CameraPos(s);
            info.Sel_Bottom = header.Selection_Rectangle(s, "b");
            info.Sel_Top = header.Selection_Rectangle(s, "t");
            info.Sel_Left = header.Selection_Rectangle(s, "l");
            info.Sel_Right = header.Selection_Rectangle(s, "r");
            // Taken in 64 bits before narrowing: left 100 and right 620 give 520. Edges in reverse
            // order give a negative size.
            info.Sel_Width = vb::To_Int16(int64_t{info.Sel_Right} - info.Sel_Left);
            info.Sel_Height = vb::To_Int16(int64_t{info.Sel_Bottom} - info.Sel_Top);
            st_.rec.ve2.m_Stream_Info[static_cast<std::size_t>(s - 1)] = info;
        }
    });
}

// Returns 0 when no stream has the position. The loop does not stop at a match, so if streams 1
// and 3 share a position the answer is 3.
int16_t cls_AVI_handler::stream_from_pos(int16_t pos) const {
    int16_t found = 0;
    const int16_t streams = std::min<int16_t>(st_.rec.m_Num_Streams, Max_Streams);
    for (int16_t s = 1; s <= streams; ++s) {
        if (st_.rec.ve2.m_Stream_Info[static_cast<std::size_t>(s - 1)].Camera_Pos == pos) {
            found = s;
        }
    }
    return found;
}

// Works from the stream table, so Read_Stream_Info has to run first. It marks the camera positions
// in use, then derives the picture size from the active streams.
void cls_AVI_handler::Set_Multi_Stream_Size() {
    Error_Trap trap("set_Multi_Stream_Size", Class_Kind, Class_Name);
    trap.run([&] {
        Ve2_Container_State& ve2 = st_.rec.ve2;
        Open_Recording& rec = st_.rec;
        // Camera positions 1 to 6 in arrays numbered from 0.
        const auto at = [](int16_t position) {
            if (position < 1 || position > 6) platform::raise_error(err::Subscript_out_of_range);
            return static_cast<std::size_t>(position - 1);
        };
        trap.line = 10;
        // Cleared first, so that a repeated call does not add to the result of the last one.
        ve2.m_Active_Video_Streams = 0;
        ve2.m_Pos3_Active = false;
        ve2.m_Pos_Present.fill(false);
        ve2.m_Pos_Active.fill(false);

        trap.line = 20;
        const int16_t streams = std::min<int16_t>(rec.m_Num_Streams, Max_Streams);
        for (int16_t s = 1; s <= streams; ++s) {
            const Stream_Record& info = Stream_Info(s);
            // Positions above 3 are marked present as position 1 but active under their own
            // number: an active stream at 5 sets m_Pos_Present[0] and m_Pos_Active[4].
            const int16_t present = info.Camera_Pos > 3 ? int16_t{1} : info.Camera_Pos;
            ve2.m_Pos_Present[at(present)] = true;
            if (!info.Active) continue;
            ve2.m_Pos_Active[at(info.Camera_Pos)] = true;
            if (info.Camera_Pos == 1 || info.Camera_Pos == 2) ++ve2.m_Active_Video_Streams;
            if (info.Camera_Pos == 3) ve2.m_Pos3_Active = true;
        }

        trap.line = 30;
        // The full picture stands unless a case below replaces it, for instance when the one
        // active video stream is at position 2.
        rec.Width = 720;
        rec.Height = 576;
        if (ve2.m_Active_Video_Streams == 1 && ve2.m_Pos_Active[0]) {
            const Stream_Record& info = Stream_Info(stream_from_pos(1));
            rec.Width = info.Sel_Width;
            rec.Height = info.Sel_Height;
        } else if (ve2.m_Active_Video_Streams == 2) {
            // Widths add up and the greater height counts: 360 by 288 and 400 by 300 give 760 by
            // 300.
            rec.Width = vb::To_Int16(int64_t{Stream_Info(1).Sel_Width} + Stream_Info(2).Sel_Width);
            rec.Height = std::max(Stream_Info(1).Sel_Height, Stream_Info(2).Sel_Height);
        }
        trap.line = 40;
        // A selection without width or height falls back to the full picture.
        if (rec.Width == 0) rec.Width = 720;
        if (rec.Height == 0) rec.Height = 576;
    });
}
