/*
 * Interleaves the frames of several capture objects into one output file. Write_DV_streams2 wraps
 * Write_Streams in an error trap and makes sure a failed run leaves the file closed. Write_Streams
 * opens the file, puts a provisional header in front where the suffix calls for one, then copies
 * frame by frame while Note_Capture_Record collects the hit and first-boat marks. Those marks are
 * known only after the last frame, so the header is completed and written again at the end. The
 * heat slots must therefore be set before the write starts.
 */
#include "recording/Cls_DVmulti_writer.h"

#include <algorithm>
#include <cctype>

#include "core/Error_Trap.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_byte_arrays.h"
#include "core/Non_dependant_files.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/Module_dependant_frame_start.h"

namespace {

namespace err = platform::vb_err;

constexpr std::size_t Writer_Frame_Bytes = 144'000;
constexpr std::string_view Writer_Record_Magic = "VODV";
constexpr std::string_view Writer_Heat_Tag = "HEID";

// True when the path names an old single-file recording, whose record leads the file.
bool Is_Single_File_Path(std::string_view path) {
    std::string suffix = Non_dependant::File_Suffix(path);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == "sdv";
}

}  // namespace

Cls_DVmulti_writer::Cls_DVmulti_writer() {
    mTrace::Trace("*Cls_DVmulti_writer Initialize");
    rotated_ = 0;
    // The tag is set once here; the magic, offset and counts are filled in by each write that puts
    // out a header.
    record_.set_heat_tag(Writer_Heat_Tag);
}

void Cls_DVmulti_writer::Set_Heat_start() {
    heat_start_tick_ = Non_dependant::Get_Mill_Tick();
}

void Cls_DVmulti_writer::Heat_ID(int16_t heat, std::string_view id) {
    Non_dependant::Text_to_Byte_Array(id, record_.heat_id(heat));
}

void Cls_DVmulti_writer::Heat_Start(int16_t heat, int32_t start) {
    record_.heat_start(heat, start);
}

int32_t Cls_DVmulti_writer::Heat_Start_Correction(int16_t heat) const {
    return record_.heat_start_correction(heat);
}

void Cls_DVmulti_writer::goal_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The values are converted and stored one by one, so an overflow in a later one leaves the
    // earlier ones changed.
    goal_x1_ = vb::To_Int16(x1);
    goal_y1_ = vb::To_Int16(y1);
    goal_x2_ = vb::To_Int16(x2);
    goal_y2_ = vb::To_Int16(y2);
}

int64_t Cls_DVmulti_writer::File_size() const {
    return Non_dependant::File_Size(fileName_);
}

void Cls_DVmulti_writer::Close_File() {
    file_.close();
}

void Cls_DVmulti_writer::Write_DV_streams2(std::span<Capture_Frame_Source* const> capture_objects,
                                           bool append) {
    Error_Trap trap("Write_DV_streams2", "Class Module", "Cls_DVmulti_writer");
    // A failure leaves the file as written so far, and closed.
    bool completed = false;
    try {
        // The step number is passed by reference, so trap.line holds the last step reached when a
        // failure is reported.
        completed = trap.run([&] { Write_Streams(capture_objects, append, trap.line); });
    } catch (...) {
        // Assigning an empty object closes the descriptor without raising, so a second failure
        // cannot replace the one under way.
        file_ = Binary_File{};
        throw;
    }
    if (!completed) file_ = Binary_File{};
}

void Cls_DVmulti_writer::Write_Streams(std::span<Capture_Frame_Source* const> capture_objects,
                                       bool append, int32_t& line) {
    line = 10;
    // A new file: the frames start at its first byte (behind the record of a .sdv file).
    if (!append) Module_dependant::Delete_File(fileName_, true);
    // Without append the deletion above has already been asked for, so an empty list still removes
    // the old output.
    if (capture_objects.empty()) return;
    // Checked before the file is opened, so a missing object leaves no newly made file behind.
    for (const Capture_Frame_Source* object : capture_objects) {
        if (object == nullptr) {
            platform::raise_error(err::Object_variable_not_set, "A capture object is missing");
        }
    }

    line = 20;
    // A file left open by a write that found no frames is opened afresh.
    file_.close();
    // An existing file must not be opened with Create_Or_Truncate, which would empty it and lose
    // the frames that append has to keep.
    const bool exists = Module_dependant::FileExists(fileName_);
    file_ = Binary_File::open(
        fileName_, Binary_File::Access::Read_Write,
        exists ? Binary_File::Create::Existing_Only : Binary_File::Create::Create_Or_Truncate);
    file_length_ = file_.length();
    // Positions count from 1: with 288,000 bytes in the file, the next frame starts at position
    // 288,001.
    if (append) file_.seek(file_length_ + 1);

    line = 30;
    const int32_t frames = capture_objects.front()->Buff_num();
    if (frames <= 0) return;  // the file stays open until Close_File

    const auto streams = static_cast<int32_t>(capture_objects.size());
    const bool with_record = !append && Is_Single_File_Path(fileName_);
    if (with_record) {
        // The record first (its counts written when the frames are), the frames behind.
        record_.set_magic(Writer_Record_Magic);
        record_.data_offset(static_cast<int32_t>(Sdv_Header_Record::Size));
        record_.streams(streams);
        // The count stays 0 in the file until all frames are written, so a run that breaks off
        // leaves a header claiming no frames.
        record_.frames(0);
        file_.seek(1);
        file_.write(record_.bytes());
    }

    line = 40;
    first_hit_frame_ = 0;
    first_boat_frame_ = 0;
    for (int32_t n = 1; n <= frames; ++n) {
        for (std::size_t object = 0; object < capture_objects.size(); ++object) {
            // The span is valid only until the object's next call, so the frame is checked, noted
            // and written before another is fetched.
            const std::span<const uint8_t> frame = capture_objects[object]->get_Buffaddr(n);
            if (frame.size() < Writer_Frame_Bytes) {
                platform::raise_error(err::Subscript_out_of_range,
                                      "Capture object " + std::to_string(object + 1) +
                                          " holds no frame " + std::to_string(n));
            }
            // Longer buffers are cut to the fixed frame size, which keeps the frames evenly spaced
            // in the file.
            const std::span<const uint8_t> dv_frame = frame.first(Writer_Frame_Bytes);
            Module_dependant::Check_DV_Frame_Start(dv_frame);
            Note_Capture_Record(dv_frame, n);
            file_.write(dv_frame);
            Raise_Percent_Done(n, frames);
        }
    }

    line = 50;
    // The field number is twice the frame number: frame 5 gives 10. The product is formed in 64
    // bits and then narrowed; from frame 16,384 on it no longer fits 16 bits. Without a mark in
    // this run the record keeps its earlier value.
    if (first_boat_frame_ > 0) {
        record_.first_boat_field(vb::To_Int16(int64_t{first_boat_frame_} * 2));
    }
    // The test reads the record, not this run's counter, so a first-boat value kept from an
    // earlier write also counts. The hit field is then set even if no hit was found, and becomes
    // 0.
    const bool marks = first_hit_frame_ > 0 || record_.first_boat_field() != 0;
    if (!append && marks) record_.first_hit_field(vb::To_Int32(int64_t{first_hit_frame_} * 2));
    if (with_record) {
        line = 60;
        record_.frames(frames);
        // Overwrites the provisional header in place with one of the same size. It has to follow
        // the field updates above.
        file_.write_at(1, record_.bytes());
    }
    if (!append && marks) {
        mTrace::Trace("*Write_DV_streams2, rewritten DV_header ++++++++++++++++++++++++++");
    }
    line = 70;
    file_.close();
}

void Cls_DVmulti_writer::Note_Capture_Record(std::span<const uint8_t> frame, int32_t n) {
    using Record = DV_Extra_Data_Composite;
    // A negative offset is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::optional<Record> record = Record::From_Frame(
        frame, static_cast<std::size_t>(std::max(Module_vek_Globals::g_DV_Extra_Offset, 0)));
    if (!record || !record->Has_Tag()) {
        Module_canoe::Emergency_Stop();
        platform::prompts::message_box("ZKCD fail");
        return;
    }
    // The hit keeps the first frame found, while the boat mark below is overwritten and so ends
    // with the last. Objects share the frame number n, so it does not matter which of them carried
    // the mark.
    if (record->int16_at(Record::Hit) > 0 && first_hit_frame_ == 0) first_hit_frame_ = n;
    if (record->int16_at(Record::First_Boat) != 0) first_boat_frame_ = n;
}

void Cls_DVmulti_writer::Raise_Percent_Done(int32_t n, int32_t frames) {
    // The caller returns early for zero frames, so the division is sound. With 20 frames, frame 2
    // gives 10 and is reported, frame 3 gives 15 and is not; with two objects, frame 2 is reported
    // twice.
    const int32_t percent = vb::CLng(static_cast<double>(n) * 100.0 / frames);
    if (percent % 10 == 0 && percent_done_) percent_done_(static_cast<int16_t>(percent));
}
