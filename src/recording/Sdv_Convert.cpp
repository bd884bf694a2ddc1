#include "recording/Sdv_Convert.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/Binary_File.h"
#include "recording/Module_dependant_frame_start.h"
#include "recording/Sdv_Convert_Record.h"
#include "recording/cls_AVI_handler.h"

namespace Sdv_Convert {
namespace {

namespace fs = std::filesystem;

constexpr int64_t Sdv_Frame_Size = 144'000;

// Where the new recording is written until it is complete: a hidden file beside the
// target that keeps the container's suffix.
std::string Work_Path(const std::string& target) {
    const fs::path path(target);
    return (path.parent_path() / ("." + path.stem().string() + ".converting.ve2")).string();
}

// Copies the old record's header data into the new recording, in the order the old
// conversion did (some setters rewrite the header at once).
void Copy_Header(cls_AVI_handler& recording, const Sdv_Convert_Record& old) {
    recording.Set_Goal_Line(old.goal_x1(), old.goal_y1(), old.goal_x2(), old.goal_y2());
    recording.rotated(true);
    recording.Show_goalline(true);
    recording.Lanes_flipped(old.lanes_flipped());
    recording.Lanes_locked(true);
    recording.Lane_count(old.lane_count());
    recording.Start_local_mill(1, old.heat_start());
    recording.Heat_ID(1, "h99");
    recording.Event_name(old.event_name());
    recording.Creation_Date(old.creation_date());
    // The old table holds 10 lanes; a larger count copies those 10.
    const int16_t lanes = std::clamp<int16_t>(old.lane_count(), 0, Sdv_Convert_Record::Table_Lanes);
    for (int16_t lane = 1; lane <= lanes; ++lane) {
        const Sdv_Convert_Record::Lane_Position at = old.lane(lane);
        recording.File_Lane_Pos(lane, at.x, at.y);
    }
}

void Verify(const std::string& work, int32_t frames) {
    cls_AVI_handler written;
    const bool opened = written.Open_File(work);
    const bool complete = opened && written.num_frames() == frames;
    written.Close_File();
    if (!complete) {
        platform::raise_error(platform::vb_err::Path_file_access_error,
                              "The converted recording could not be written completely");
    }
}

}  // namespace

std::string Target_Path(const std::string& sdv_path) {
    const fs::path path(sdv_path);
    const std::string name = path.filename().string();
    const auto point = name.rfind('.');
    const std::string base = point == std::string::npos ? name : name.substr(0, point);
    return (path.parent_path() / (base + ".ve2")).string();
}

int32_t Convert(const std::string& sdv_path, const std::string& target) {
    Binary_File source = Binary_File::open(sdv_path, Binary_File::Access::Read);
    const int64_t length = source.length();
    std::vector<uint8_t> record_bytes(static_cast<std::size_t>(
        std::min<int64_t>(length, static_cast<int64_t>(Sdv_Convert_Record::Size))));
    source.read(record_bytes);
    const Sdv_Convert_Record old = Sdv_Convert_Record::from_bytes(record_bytes);
    if (old.data_offset() < 0 || old.data_offset() > length) {
        platform::raise_error(platform::vb_err::Input_past_end_of_file,
                              "The header record puts the frames outside the file");
    }
    mTrace::Trace("*Convert sdv", sdv_path, target);

    const std::string work = Work_Path(target);
    std::error_code ignored;
    fs::remove(work, ignored);
    int32_t frames = 0;
    try {
        cls_AVI_handler recording;
        recording.File_name(work);
        recording.Create_File();
        if (!recording.File_open()) {
            platform::raise_error(platform::vb_err::Path_file_access_error,
                                  "Could not create " + work);
        }
        recording.Initiate_file();
        recording.Write_Vek_header();

        std::array<uint8_t, Sdv_Frame_Size> frame{};
        int64_t position = int64_t{old.data_offset()} + 1;
        while (position + Sdv_Frame_Size - 1 <= length) {
            source.read_at(position, frame);
            Module_dependant::Check_DV_Frame_Start(frame);
            // The append that lets its failure through: a conversion that cannot write a
            // frame stops instead of going on without it.
            recording.Append_DV_frame_asynch(frame);
            ++frames;
            position += Sdv_Frame_Size;
        }
        source.close();
        Copy_Header(recording, old);
        // The closing writes the header only behind appended frames: a recording without
        // frames gets its complete header here.
        recording.Write_XML_header();
        recording.Close_File();
        // The header writes report their own failures and go on; the recording takes the
        // target's name only when it opens again with every frame.
        Verify(work, frames);
        fs::rename(work, target);
    } catch (...) {
        fs::remove(work, ignored);
        throw;
    }
    return frames;
}

}  // namespace Sdv_Convert
