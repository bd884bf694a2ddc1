// Opening an AVI recording: facts from the AVI information reader, the codec, the own
// chunks, the frame index and the header records.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Module_Codecs.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

// Bytes of the file start searched for the golf marks.
constexpr int64_t Start_Text_Size = 1000;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The codec text as the rest of the program compares it: the DV codes in any letter case
// are the installed DV codec "CDVC".
std::string Normalised_Codec(const std::string& codec) {
    const std::string lower = Lower(codec);
    if (lower == "dv50" || lower == "dvsd" || lower == "cdvc") return "CDVC";
    if (lower == "vp61") return "VP61";
    if (lower == "mp42") return "MP42";
    return codec;
}

}  // namespace

void cls_AVI_handler::Settle_AVI_Frames(OpenDML_Frames opendml, int64_t declared_total) {
    Open_Recording& rec = st_.rec;
    Avi_Container_State& avi = rec.avi;
    const auto odml_reached = static_cast<int64_t>(opendml.frames.size());
    const int64_t idx1_reached = avi.m_Index_Count;
    int64_t beyond_file = avi.m_Index_Beyond_File;
    if (odml_reached > idx1_reached ||
        (odml_reached == idx1_reached && opendml.beyond_file > beyond_file)) {
        mTrace::Trace("*OF10 frames from the OpenDML index", odml_reached, avi.m_Index_Count);
        avi.m_OpenDML_Index = std::move(opendml.frames);
        avi.m_OpenDML_Base = 0;
        avi.m_OpenDML_Stream = opendml.stream;
        // The frame reader takes the OpenDML index when idx1 is not settled.
        avi.m_Index_Found = false;
        avi.m_Index_Movi4 = false;
        avi.m_Index_Relative = false;
        avi.m_Index_Count = vb::To_Int32(odml_reached);
        rec.num_frames = avi.m_Index_Count;
        beyond_file = opendml.beyond_file;
        avi.m_Frames_Unreadable = std::move(opendml.unreadable);
        avi.m_Frames_Damaged = std::move(opendml.damaged);
        // The texts of the frames found in RIFF lists that no index names follow the texts
        // idx1 gives, each at its frame's place.
        for (const auto& [frame, text] : opendml.walked_texts) {
            if (frame <= odml_reached &&
                avi.m_Index_Stream2.size() + 1 == static_cast<std::size_t>(frame)) {
                avi.m_Index_Stream2.push_back(text);
            }
        }
        avi.m_Index_Stream2_Count = static_cast<int32_t>(avi.m_Index_Stream2.size());
    }
    // The frames the index names beyond the end of the file are missing: the opening
    // tells them as a file cut short.
    rec.m_Frames_Missing = vb::To_Int32(beyond_file);
    // The recording's frames are those the index reaches: fewer than the header counts
    // are said below; more (a header that counts fewer, or whose video stream header is
    // damaged so that it counts none) are listed all the same, each at its place.
    const int32_t reachable = avi.m_Index_Count;
    rec.num_frames = reachable;
    if (declared_total > reachable + beyond_file) {
        platform::prompts::message_box(
            "The index of this AVI file reaches " + std::to_string(reachable) + " of its " +
            std::to_string(declared_total) + " frames; only those can be shown.");
    }
}

bool cls_AVI_handler::Open_AVI(const std::string& path) {
    mTrace::Trace("*cls_AVI_handler, case avi");
    Open_Recording& rec = st_.rec;
    File_name(path);
    if (!st_.m_AVI_Info) st_.m_AVI_Info = std::make_unique<clsAVIInfo>();
    clsAVIInfo& info = *st_.m_AVI_Info;
    // What the AVI information reader refuses (another RIFF form, no header list, no
    // movi list) is no AVI recording to open.
    std::string refusal;
    info.ReadError = [&refusal](const std::string& message) { refusal = message; };
    const bool readable = info.ReadFile(path);
    info.ReadError = nullptr;
    if (!readable) {
        if (refusal.empty()) refusal = "No AVI movie list";
        platform::prompts::message_box("Corrupt file, (" + refusal + ")");
        mTrace::Trace("*OF4", refusal);
        return false;
    }
    Module_Codecs::Get_Codec_dll(info.VideoCodec());

    rec.m_Frame_Size = 0;
    rec.avi.m_Chunk_Pos = 0;
    rec.Width = vb::To_Int16(info.Width());
    rec.Height = vb::To_Int16(info.Height());
    rec.m_Play_Length = vb::To_Int16(info.PlayLength());
    rec.num_frames = info.NumFrames();
    rec.Frame_Rate = vb::To_Int16(info.FrameRate());
    rec.video_codec = info.VideoCodec();
    rec.m_RIFF_Size = info.RIFFsize();
    rec.m_File_Length = info.FileSize();
    rec.avi.m_Movie_Offset = info.MovieOffset();
    rec.avi.m_iavs = info.iavs();
    if (rec.Frame_Rate > 0) {
        const double ms = 1000.0 / rec.Frame_Rate;
        rec.m_ms_per_frame = vb::CLng(ms);
        rec.m_ms_per_field = vb::CLng(rec.m_ms_per_frame / 2.0);
    }

    Bitmap_Info& bmi = st_.m_bmi;
    bmi.biBitCount = info.BitDepth() == 0 ? int16_t{24} : info.BitDepth();
    bmi.Describe_Frame(rec.Width, rec.Height, rec.m_Frame_Size);
    if (const uint8_t* stored = info.bmi_address()) {
        // The stream format's 40-byte header, as the file stores it.
        std::memcpy(static_cast<void*>(&bmi), stored, 40);
    } else {
        bmi.biBitCount = 24;
        bmi.biSizeImage = 144'000;
        bmi.biCompression = FourCC_of(Module_vek_Globals::g_DV_FourCC);
    }

    const std::string codec = Normalised_Codec(rec.video_codec);
    rec.m_Not_DV_Codec =
        !(codec == Module_vek_Globals::g_DV_FourCC || codec == "CDVC" || Lower(codec) == "msdv");
    rec.NTSC = codec == "CDVC" && rec.Width == 720 && rec.Height == 480;
    rec.m_Display_Width = 720;
    rec.m_Display_Height = rec.NTSC ? 480 : 576;
    bmi.biCompression = FourCC_of(codec == "CRAM" ? "msvc" : codec);

    Open_Recording_Bytes(path);
    rec.m_File_Length = rec.file.length();
    Module_recording::g_Open_File_Kind[static_cast<std::size_t>(st_.m_index)] =
        Module_recording::Open_AVI;
    std::string start(static_cast<std::size_t>(std::min(Start_Text_Size, rec.m_File_Length)), '\0');
    rec.file.read_at(1, {reinterpret_cast<uint8_t*>(start.data()), start.size()});

    Header_Rewrite_Journal::Recover(rec.file);
    Parse_Chunks();
    if (rec.avi.m_VEXM_Pos == 0) Use_Default_Header();
    const std::size_t imp = start.find("IMP");
    rec.avi.impact_pos = imp == std::string::npos ? 0 : static_cast<int32_t>(imp + 1);

    // The OpenDML indexes reach every frame of a file past 1 GB; idx1 only those of its
    // first RIFF list. An OpenDML file without idx1 opens by its own indexes; a file with
    // neither index by the frames of its movi list.
    OpenDML_Frames opendml = Read_OpenDML_Indexes();
    const int64_t declared_total =
        opendml.total_frames > 0 ? opendml.total_frames : int64_t{info.NumFrames()};
    const bool has_idx1 = rec.avi.m_idx1_Pos != 0 || info.IndexOffset() != 0;
    if (!has_idx1 && opendml.frames.empty()) {
        // A file that lost its index (a copy cut short before it, a capture that ended
        // without closing its file), or whose OpenDML indexes name no frame it holds (their
        // places damaged, or lost with the end of the file), opens with the frames its movi
        // lists hold; those the file counts beyond them are missing.
        OpenDML_Frames walked = Walk_Movi_Frames(opendml.total_frames);
        if (!walked.frames.empty()) {
            walked.beyond_file = vb::To_Int32(std::clamp<int64_t>(
                declared_total - static_cast<int64_t>(walked.frames.size()), 0, INT32_MAX));
            opendml = std::move(walked);
        }
    }
    if ((!opendml.found() || has_idx1) && !Get_AVI_indexes(path) && !opendml.found()) {
        mTrace::Trace("*OF5");
        return false;
    }
    // Without OpenDML indexes, idx1 reaches only the frames of the first RIFF list.
    if (!opendml.found()) Walk_Riffs_After_Index();
    Settle_AVI_Frames(std::move(opendml), declared_total);
    Read_Headers();
    if (!rec.m_Not_DV_Codec) rec.m_Num_Fields = vb::To_Int32(2 * int64_t{rec.num_frames});
    // An AVI frame counts as one field for the gross count.
    rec.m_Num_Fields_Gross = rec.num_frames;
    return true;
}
