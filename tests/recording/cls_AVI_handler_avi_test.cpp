// AVI recordings: opening through the idx1 index and its offset base, the own chunks, the
// frames read through the index, header chunks appended and rewritten, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "platform/dv_codec.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "small_avi.h"
#include "support/run_tool.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using namespace riff_builder;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// Builds the string from pointer and length, so zero bytes inside a frame are kept, and the copy
// stays valid after the handler's buffer takes the next frame.
std::string text_of(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class Avi_Test : public Recording_Test {};

// Runs the same three frames through three kinds of index offsets. The flags differ from case to
// case, while the count and the frames read must come out the same. For Base::Movi4, Index_Found
// stays false although Index_Count still gives 3, so a caller cannot take Index_Found alone as the
// sign of a usable index.
TEST_F(Avi_Test, OffsetBaseOfTheIndexIsSettledAndFramesReadThroughIt) {
    struct Case {
        Base base;
        bool found, relative, movi4;
    };
    for (const Case c :
         {Case{Base::Relative, true, true, false}, Case{Base::Absolute, true, false, false},
          Case{Base::Movi4, false, false, true}}) {
        Small_Avi shape;
        shape.base = c.base;
        write_file(path("small.avi"), small_avi(shape));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("small.avi")));
        EXPECT_EQ(rec.Index_Found(), c.found);
        EXPECT_EQ(rec.Index_Relative(), c.relative);
        EXPECT_EQ(rec.Index_Movi4(), c.movi4);
        EXPECT_EQ(rec.Index_Count(), 3);
        // The kind of open file is global state outside the object: opening sets entry 0 and
        // Close_File has to put it back to Open_Nothing, which is checked at the end of each
        // round.
        EXPECT_EQ(Module_recording::g_Open_File_Kind[0], Module_recording::Open_AVI);
        // Scrambled order; a number past the end reads the last frame.
        for (const int frame : {2, 3, 1, 7}) {
            // Read_Frame counts from 1 while shape.frames counts from 0. For frame 7, min(7, 3)
            // gives 3, so the bytes of frames[2] are expected and Frame_in_store must report 3,
            // not the 7 that was asked for.
            rec.Read_Frame(frame, 1);
            const int expected = std::min(frame, 3);
            EXPECT_EQ(text_of(rec.Frame_address()), shape.frames[expected - 1]);
            EXPECT_EQ(rec.Frame_in_store(), expected);
            EXPECT_EQ(rec.Frame_Length(), static_cast<int32_t>(shape.frames[expected - 1].size()));
        }
        rec.Close_File();
        EXPECT_EQ(Module_recording::g_Open_File_Kind[0], Module_recording::Open_Nothing);
    }
}

// With audio and text entries mixed into the index, the count must stay at the three video frames.
// Otherwise frame 2 would land on an entry of another stream.
TEST_F(Avi_Test, AudioEntriesAreDroppedAndTextEntriesMakeATextStream) {
    Small_Avi shape;
    shape.with_audio = true;
    shape.with_text = true;
    write_file(path("text.avi"), small_avi(shape));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("text.avi")));
    EXPECT_EQ(rec.Index_Count(), 3);
    EXPECT_TRUE(rec.Has_Text_Stream());
    rec.Read_Frame(2, 1);
    // The frame is 13 bytes long, an odd length, so a pad byte counted into it would make this
    // comparison fail.
    EXPECT_EQ(text_of(rec.Frame_address()), "frame two dat");
    EXPECT_EQ(text_of(rec.text_adress()), "text 2");

    // The same object opens a second file with no Close_File in between, so a text stream
    // remembered from the first file would show up here.
    write_file(path("plain.avi"), small_avi(Small_Avi{}));
    ASSERT_TRUE(rec.Open_File(path("plain.avi")));
    EXPECT_FALSE(rec.Has_Text_Stream());
}

// The frames are stored under the id 02dc, which the opening does not accept as video. The index
// therefore has entries but yields no frame, and the opening must fail and leave no file open.
TEST_F(Avi_Test, IndexWithoutVideoEntriesFailsWithTheMessage) {
    Small_Avi shape;
    shape.video_id = "02dc";
    write_file(path("novideo.avi"), small_avi(shape));
    // The answer has to be queued before Open_File, since the message comes up during that call.
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("novideo.avi")));
    EXPECT_FALSE(rec.File_open());
    EXPECT_EQ(prompts->messages_shown().back(),
              "File: " + path("novideo.avi") + "Kestrova, Full version  found no AVI index! ");
}

TEST_F(Avi_Test, IndexIsBoundedByTheFileNotByACount) {
    const std::string head = small_avi(Small_Avi{});
    const std::size_t idx1 = head.rfind("idx1");
    // Skips the 8 bytes of chunk id and size and takes the first 16-byte index entry, which is
    // then repeated to make the large index.
    const std::string entry = head.substr(idx1 + 8, 16);
    // An hour of DV with audio has about 180,000 entries: all of them are read.
    constexpr int entries = 180'001;
    std::string bytes = head.substr(0, idx1);
    std::string index;
    index.reserve(static_cast<std::size_t>(entries) * 16);
    for (int i = 0; i < entries; ++i) index += entry;
    bytes += chunk("idx1", index);
    // The RIFF size at offset 4 counts what follows the first 8 bytes. It must grow with the new
    // index of 180,001 * 16 = 2,880,016 bytes, or the index would run past the end of its list.
    bytes.replace(4, 4, le32(static_cast<uint32_t>(bytes.size() - 8)));
    write_file(path("big.avi"), bytes);
    cls_AVI_handler rec;
    // The two frame chunks behind the one its entries name are frames too: they take the
    // places of the last two entries, which repeat the chunk before them (the index names
    // as many frames as the header counts).
    ASSERT_TRUE(rec.Open_File(path("big.avi")));
    EXPECT_EQ(rec.Index_Count(), entries);

    // A size field that claims more entries than the file holds reads what it holds; the
    // index is cut short, so the two frames behind the one its entries name are found by
    // the walk on from it, behind its last entry.
    std::string short_index = bytes;
    // 0x7FFFFFF0 bytes would be 134,217,727 entries of 16 bytes, far more than the 180,001 that
    // are there. The expected count is those plus the two frames found by the walk, 180,003.
    short_index.replace(idx1 + 4, 4, le32(0x7FFFFFF0));
    write_file(path("claims.avi"), short_index);
    ASSERT_TRUE(rec.Open_File(path("claims.avi")));
    EXPECT_EQ(rec.Index_Count(), entries + 2);
    EXPECT_TRUE(prompts->messages_shown().empty());
}

TEST_F(Avi_Test, OwnChunksAreFoundWithAndWithoutThePadByte) {
    const std::string header = header_text();
    std::string vexm = header + std::string(100, '\0');
    // A name takes a field of 40 bytes, filled up with spaces: channel 1 is at bytes 0 to 39 and
    // channel 2 at 40 to 79. Channel 3 would begin at byte 80, where the chunk ends, hence the
    // empty name expected for it below.
    std::string names = "Speed" + std::string(35, ' ') + "Heart" + std::string(35, ' ');
    Small_Avi shape;
    // An odd JUNK chunk with its pad byte, then an odd chunk without it.
    shape.after_movi = chunk("JUNK", "12345") + raw_chunk("VOA1", 3, "abc") + chunk("VOA3", names) +
                       chunk("VEXM", vexm);
    write_file(path("own.avi"), small_avi(shape));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("own.avi")));
    EXPECT_TRUE(rec.Has_XML_header());
    EXPECT_TRUE(rec.is_Kestrova());
    EXPECT_EQ(rec.Data_Channel_Name(2), "Heart");
    EXPECT_EQ(rec.Data_Channel_Name(1), "Speed");
    EXPECT_EQ(rec.Data_Channel_Name(3), "");  // past the chunk
    // Rewriting one name must stay inside its own 40-byte field, so the neighbouring name is read
    // again afterwards.
    rec.Write_channel_name(1, "Pulse");
    EXPECT_EQ(rec.Data_Channel_Name(1), "Pulse");
    EXPECT_EQ(rec.Data_Channel_Name(2), "Heart");
    EXPECT_EQ(rec.Index_Count(), 3);
    EXPECT_TRUE(reports.empty());
}

// ffprobe's count of the video packets of a file.
int ffprobe_video_packets(const fs::path& file) {
    // With -count_packets ffprobe reads through the file and counts, so the number does not rest
    // on the header's own frame count. The csv=p=0 format leaves the bare number for stoi.
    const auto r = test_support::run_tool(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
         "stream=nb_read_packets", "-of", "csv=p=0", file.string()});
    EXPECT_TRUE(r.ok()) << r.err;
    return std::stoi(r.out);
}

TEST_F(Avi_Test, DvAviMadeByFfmpegOpensAndEveryFrameDecodesLikeFfmpeg) {
    const fs::path file = dv_avi("pal", 4);
    fs::copy_file(file, path("pal.avi"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("pal.avi")));
    EXPECT_EQ(rec.Index_Count(), ffprobe_video_packets(file));
    EXPECT_EQ(rec.num_frames(), 4);
    EXPECT_EQ(rec.Width(), 720);
    EXPECT_EQ(rec.Height(), 576);
    EXPECT_EQ(rec.Frame_Rate(), 25);
    EXPECT_FALSE(rec.NTSC());
    EXPECT_TRUE(rec.is_DV());
    // At 25 frames a second a frame lasts 1000 / 25 = 40 ms, so four frames give 160.
    EXPECT_EQ(rec.Clip_length(), 4 * 40);

    const auto ffmpeg =
        test_support::run_tool({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-map",
                                "0:v", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    ASSERT_TRUE(ffmpeg.ok()) << ffmpeg.err;
    // One rgb24 picture is 1,244,160 bytes, and rawvideo puts the pictures end to end with nothing
    // between them. Frame 3 therefore starts at 2 * 1,244,160 = 2,488,320.
    const std::size_t picture = 720 * 576 * 3;
    ASSERT_EQ(ffmpeg.out.size(), 4 * picture);
    platform::dv_codec::DV_Decoder decoder;
    for (const int frame : {3, 1, 4, 2}) {
        rec.Read_Frame(frame, 1);
        ASSERT_EQ(rec.Frame_address().size(), 144'000u);
        const QImage image = decoder.decode(rec.Frame_address());
        ASSERT_FALSE(image.isNull());
        std::string rgb;
        // The rows are copied one at a time, 720 * 3 = 2,160 bytes each, because a QImage may pad
        // its scan lines. The comparison relies on the decoder giving three bytes per pixel in the
        // order red, green, blue.
        for (int y = 0; y < image.height(); ++y) {
            rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), 720 * 3);
        }
        // EXPECT_TRUE on the comparison keeps a failure from printing two pictures of over a
        // megabyte; the frame number is printed instead.
        EXPECT_TRUE(rgb == ffmpeg.out.substr((frame - 1) * picture, picture)) << frame;
    }
}

TEST_F(Avi_Test, NtscDvAviOpensAsNtsc) {
    fs::copy_file(dv_avi("ntsc", 3), path("ntsc.avi"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("ntsc.avi")));
    EXPECT_TRUE(rec.NTSC());
    EXPECT_EQ(rec.Height(), 480);
    // The AVI information reader gives 29 whole frames a second for 30000/1001.
    EXPECT_EQ(rec.Frame_Rate(), 29);
    // 1000 / 29 is 34.48, cut to 34 whole milliseconds a frame, so the length is 102 and not the
    // 100.1 that 30000/1001 would give.
    EXPECT_EQ(rec.Clip_length(), 3 * 34);
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Frame_address().size(), 120'000u);
}

// ffmpeg's framemd5 hashes of the video of an AVI file.
std::vector<std::string> video_md5(const fs::path& file) {
    const auto r = test_support::run_tool({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(),
                                           "-map", "0:v", "-f", "framemd5", "-"});
    EXPECT_TRUE(r.ok()) << r.err;
    std::vector<std::string> hashes;
    std::size_t start = 0;
    while (start < r.out.size()) {
        std::size_t end = r.out.find('\n', start);
        if (end == std::string::npos) end = r.out.size();
        const std::string line = r.out.substr(start, end - start);
        // Lines starting with # are framemd5's preamble. In the others the hash is the last
        // comma-separated field; a blank left in front of it does no harm, as the hashes are
        // compared only with others cut the same way.
        if (!line.empty() && line[0] != '#') hashes.push_back(line.substr(line.rfind(',') + 1));
        start = end + 1;
    }
    return hashes;
}

// Decodes the whole file and throws the result away. ffmpeg can end successfully and still have
// complained about damaged data, so the error text is returned for the caller to compare with an
// empty string.
std::string ffmpeg_errors(const fs::path& file) {
    const auto r = test_support::run_tool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
    EXPECT_TRUE(r.ok());
    return r.err;
}

TEST_F(Avi_Test, AppendedHeaderChunkIsRewrittenInPlaceAndOversizeIsRefused) {
    fs::copy_file(dv_avi("pal", 3), path("heat.avi"));
    const std::vector<std::string> md5_before = video_md5(path("heat.avi"));
    {
        // No Close_File here: the end of the block destroys the handler, and the file is read back
        // only after that.
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("heat.avi")));
        EXPECT_FALSE(rec.Has_XML_header());
        rec.Append_XML_header();
        EXPECT_TRUE(rec.Has_XML_header());
        EXPECT_TRUE(rec.is_Kestrova());
        rec.Append_DV_header();
    }
    const std::string appended = read_file(path("heat.avi"));
    // The appended chunks must be counted into the RIFF size, which is the file's length less the
    // 8 bytes of id and size.
    EXPECT_EQ(le32(appended, 4), static_cast<int32_t>(appended.size() - 8));
    EXPECT_EQ(ffmpeg_errors(path("heat.avi")), "");
    // Equal hashes of the decoded pictures show that appending left the frames and the index
    // leading to them intact.
    EXPECT_EQ(video_md5(path("heat.avi")), md5_before);

    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.avi")));
    ASSERT_TRUE(rec.Has_XML_header());
    // A changed text is written over the chunk; the file keeps its size.
    rec.XML_Header_string(header_text([](Cls_XML_header& h) { h.SpecApp("rewritten-mark"); }));
    // Setting XML_Header_string changes the text in the object; the file gets it with this call.
    rec.Write_XML_header();
    EXPECT_TRUE(reports.empty());
    const std::string rewritten = read_file(path("heat.avi"));
    EXPECT_EQ(rewritten.size(), appended.size());
    EXPECT_NE(rewritten.find("rewritten-mark"), std::string::npos);
    EXPECT_EQ(ffmpeg_errors(path("heat.avi")), "");
    EXPECT_EQ(video_md5(path("heat.avi")), md5_before);

    // A text longer than the chunk is refused before anything is written.
    rec.XML_Header_string(
        header_text([](Cls_XML_header& h) { h.SpecApp(std::string(31'000, 'x')); }));
    rec.Write_XML_header();
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Write_XML_header of Class Module cls_AVI_handler"});
    EXPECT_TRUE(read_file(path("heat.avi")) == rewritten);

    // After the refusal the object may still hold the oversize text, so the file is opened again
    // to see that the stored header is the one rewritten before.
    rec.Close_File();
    ASSERT_TRUE(rec.Open_File(path("heat.avi")));
    EXPECT_NE(rec.XML_Header_string().find("rewritten-mark"), std::string::npos);
}

// Opens the file and reads every frame it claims; whatever the bytes, this ends without
// a crash, a hang or a read outside the buffers.
void open_and_read_all(const std::string& file) {
    cls_AVI_handler rec;
    if (!rec.Open_File(file)) {
        EXPECT_FALSE(rec.File_open());
        return;
    }
    // A damaged header can claim billions of frames, so at most 11 reads are made. With 3 frames
    // claimed, numbers 1 to 4 are read, the last one being past the end.
    for (int frame = 1; frame <= std::min(rec.num_frames(), 10) + 1; ++frame) {
        // A VbError is an accepted outcome for a damaged frame, and catching it inside the loop
        // lets the next frames still be tried. Any other exception fails the test.
        try {
            rec.Read_Frame(frame, 1);
            EXPECT_LE(rec.Frame_address().size(), 200'000u);
        } catch (const platform::VbError&) {
        }
    }
    // These calls stand outside the try, so even a VbError from them fails the test: on damaged
    // chunks they have to return normally.
    rec.Parse_Chunks();
    rec.Read_OpenDML_Index();
    (void)rec.Data_Channel_Name(1);
}

TEST_F(Avi_Test, TruncatedAndCorruptedFilesFailCleanly) {
    int messages = 0;
    // How many messages the damaged files bring up is not known beforehand, so an unattended
    // backend takes the place of the scripted one, which is kept for putting back at the end. The
    // callback refers to the local counter, so this backend must not outlive the test.
    auto scripted =
        platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
            [&messages](const platform::prompts::Message&) { ++messages; }));
    Small_Avi shape;
    shape.with_audio = true;
    shape.with_text = true;
    shape.after_movi = chunk("VOA3", std::string(80, 'n')) + chunk("VEXM", header_text());
    const std::vector<std::string> originals = {read_file(dv_avi("pal", 3)), small_avi(shape)};
    // The fixed seed gives the same damaged bytes on each run, so a failure can be repeated.
    // Adding or reordering draws changes the files of all later rounds.
    std::mt19937 random(20240611);
    for (const std::string& whole : originals) {
        const std::size_t index_at = whole.rfind("idx1");
        // Cut at several points.
        for (const std::size_t cut :
             {std::size_t{100}, std::size_t{150}, std::size_t{300}, std::size_t{1000},
              whole.size() / 2, index_at + 4, index_at + 30, whole.size() - 1}) {
            if (cut >= whole.size() || cut < 100) continue;
            write_file(path("cut.avi"), whole.substr(0, cut));
            open_and_read_all(path("cut.avi"));
        }
        // Random bytes in the headers and in the index.
        for (int round = 0; round < 60; ++round) {
            std::string bytes = whole;
            // Odd rounds hit the bytes from the index to the file's end, even rounds the first 400
            // bytes, which gives 30 rounds of each.
            const bool in_index = round % 2 == 1;
            const std::size_t from = in_index ? index_at : 0;
            const std::size_t span =
                in_index ? whole.size() - index_at : std::min<std::size_t>(400, whole.size());
            for (int hit = 0; hit < 6; ++hit) {
                bytes[from + random() % span] = static_cast<char>(random());
            }
            write_file(path("noise.avi"), bytes);
            open_and_read_all(path("noise.avi"));
        }
        // Sizes at their largest.
        for (const std::size_t at : {std::size_t{4}, std::size_t{16}, std::size_t{28}, index_at + 4,
                                     index_at + 16, index_at + 20}) {
            std::string bytes = whole;
            bytes.replace(at, 4, std::string(4, '\xff'));
            write_file(path("huge.avi"), bytes);
            open_and_read_all(path("huge.avi"));
        }
    }
    // Puts the scripted backend back, which also ends the use of the counter before it goes out of
    // scope.
    platform::prompts::set_backend(std::move(scripted));
}

}  // namespace
