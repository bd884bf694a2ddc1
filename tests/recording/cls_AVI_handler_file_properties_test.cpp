// The properties text of the recording object for every kind of recording, and the header
// dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/paths.h"
#include "platform/vb_error.h"
#include "recording/Sdv_Header_Record.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "support/run_tool.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// The lines of a properties text; every line must end in CR LF.
std::vector<std::string> property_lines(const std::string& text) {
    // Cuts the text at each CR LF and leaves the pair out: "a", CR LF, "b", CR LF gives two lines,
    // and an empty text gives none. A rest without an ending fails the test and is left out of the
    // result.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // The failure is recorded without ending the test, so the loop has to be left by hand.
            // Otherwise npos + 2 would wrap round to 1 and the search would start over near the
            // beginning.
            ADD_FAILURE() << "a line without CR LF: " << text.substr(start);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Runs the action and gives the number of the VbError it throws, or 0 when it returns normally, so
// a missing error shows up as a wrong number. Exceptions of other types pass through and fail the
// test.
int32_t properties_error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Properties_Test : public Recording_Test {};

TEST_F(Properties_Test, RawDvRecordingGivesSixLines) {
    // Ten frames and a part-frame: 1,572,864 bytes are 1.5 mByte.
    std::string bytes = read_file(test_support::dv_fixtures::pal_test_pattern());
    // The padding below is a subtraction of unsigned sizes and would wrap if the fixture were
    // larger than the target. With this size it adds 132,864 bytes, less than a frame of 144,000,
    // so the count stays at ten.
    ASSERT_EQ(bytes.size(), 1'440'000u);
    bytes.append(1'572'864 - bytes.size(), '\0');
    write_file(path("clip.dv"), bytes);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("clip.dv")));
    EXPECT_EQ(property_lines(rec.Property_String()),
              (std::vector<std::string>{"File name : " + path("clip.dv"), "File size= 1.5 mByte",
                                        "Num frames = 10", "Dimensions w*h = 720 * 576",
                                        "NTSC: False", "Clip length = 0.4 sec"}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Properties_Test, SingleFileRecordingGivesNameAndSizeOnly) {
    Sdv_Header_Record record;
    record.set_magic("VODV");
    // The frame data starts right behind the record, which is where the frame is appended below.
    record.data_offset(static_cast<int32_t>(Sdv_Header_Record::Size));
    std::string bytes(reinterpret_cast<const char*>(record.bytes().data()),
                      Sdv_Header_Record::Size);
    // The two four-byte numbers at 28 and 32 are patched into the finished bytes, in the byte
    // order of the machine. replace puts in as many bytes as it takes out, so nothing behind them
    // moves.
    const int32_t one = 1;
    bytes.replace(28, 4, std::string(reinterpret_cast<const char*>(&one), 4));
    bytes.replace(32, 4, std::string(reinterpret_cast<const char*>(&one), 4));
    bytes.append(reinterpret_cast<const char*>(pattern_frames()[0].data()), 144'000);
    write_file(path("old.sdv"), bytes);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    // The whole list is compared, so any further line fails the test, even though the recording is
    // open and its frame count and dimensions are known.
    EXPECT_EQ(property_lines(rec.Property_String()),
              (std::vector<std::string>{"File name : " + path("old.sdv"), "File size= 0.2 mByte"}));
}

TEST_F(Properties_Test, TwoStreamOwnRecordingWithStreamOneRotated) {
    const std::vector<Frame>& f = pattern_frames();
    // Two streams of two frames need four frames in the container. The values set here come back
    // in the text: two frames of 40 ms are 0.08 seconds, shown as 0.1, and 676,005 bytes are shown
    // as 0.6 mByte. Comments 1 and 3 are left unset and show as 0000.
    write_file(path("heat.ve2"), container_bytes(header_text([](Cls_XML_header& h) {
                                                     h.Frames_no(2);
                                                     h.Streams_no(2);
                                                     h.Stream_rotated(1, true);
                                                     h.comment(2, "wind 2 m/s");
                                                     h.Subject_name("K1 200 m");
                                                     h.Selection_start(1, 3);
                                                     h.Selection_end(1, 4);
                                                     h.Offset_fields(2, -3);
                                                 }),
                                                 {f[0], f[1], f[2], f[3]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    // 100,005 + 4 x 144,000 bytes.
    EXPECT_EQ(
        property_lines(rec.Property_String()),
        (std::vector<std::string>{"File name : " + path("heat.ve2"), "File size= 0.6 mByte",
                                  "Num frames = 2*2", "Num streams = 2", "Clip length = 0.1 sec",
                                  "Dimensions w*h = 720 * 576 Rotated dimensions = 576 * 720",
                                  "NTSC: False", "Wide-screen = False", "Rotated = True",
                                  "Fourcc = " + Module_vek_Globals::g_DV_FourCC, "Fps = 25",
                                  "Comment1= 0000", "Comment2= wind 2 m/s", "Comment3= 0000",
                                  "Subject name = K1 200 m", "Selection start/end = 3/4",
                                  "Special application =  None", "Stream 2 offset =  -3"}));
    EXPECT_TRUE(reports.empty());
}

// The special application "golf" in any case adds the swing lines (a header of the golf
// program: the golf section, no race section).
TEST_F(Properties_Test, GolfRecordingShowsTheSwing) {
    // The switches for the sections are set before Create_Header, and the values are filled in
    // once the header has been created.
    Cls_XML_header header;
    header.Golfing(true);
    header.Kestrova(false);
    header.Create_Header();
    header.Frames_no(1);
    header.SpecApp("golf");
    header.Top_field(14);
    header.Impact_field(22);
    write_file(path("swing.ve2"), container_bytes(header.XML_string(), {pattern_frames()[0]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("swing.ve2")));
    const std::vector<std::string> lines = property_lines(rec.Property_String());
    // Guards the step back of four lines from the end below, which would be undefined on a shorter
    // list.
    ASSERT_GE(lines.size(), 4u);
    // With one stream the count stands alone, unlike the "2*2" of a recording with two streams.
    EXPECT_EQ(lines[2], "Num frames = 1");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"Selection start/end = 0/0", "Special application =  golf",
                                        "Swing top at =  14", "Swing impact at =  22"}));
    EXPECT_TRUE(reports.empty());
}

// The wide-screen line tells the flag of the frame read last, reading none for it.
TEST_F(Properties_Test, WideScreenLineFollowsTheFrameReadLast) {
    const auto sample = test_support::dv_fixtures::camera_sample("exiftool_DV_pal_partial.dv");
    if (sample.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
    // In DV the first six blocks of 80 bytes hold the header, subcode and video auxiliary data,
    // and the auxiliary data carries the picture's aspect. Taking 480 bytes therefore changes the
    // flag and leaves the picture data of the pattern frame alone.
    const std::string head = read_file(sample.string()).substr(0, 480);
    Frame wide = pattern_frames()[0];
    std::copy(head.begin(), head.end(), wide.begin());
    write_file(path("wide.ve2"),
               container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(2); }),
                               {pattern_frames()[0], wide}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("wide.ve2")));
    // Asks for the properties afresh on each call and picks out the one line. If it is missing the
    // answer is "none", so the comparison fails with a readable text. That answer is made a
    // std::string because both returns of the lambda must have the same type.
    const auto wide_line = [&] {
        for (const std::string& line : property_lines(rec.Property_String())) {
            if (line.rfind("Wide-screen = ", 0) == 0) return line;
        }
        return std::string("none");
    };
    EXPECT_EQ(wide_line(), "Wide-screen = False");
    // The text was made without reading a frame into the store, so the False above is the value
    // before any read.
    EXPECT_EQ(rec.Frame_in_store(), 0);
    rec.Read_Frame(2, 1);
    EXPECT_EQ(wide_line(), "Wide-screen = True");
    // Going back to frame 1 shows that the flag is taken anew with each read and does not stick
    // once set.
    rec.Read_Frame(1, 1);
    EXPECT_EQ(wide_line(), "Wide-screen = False");
}

TEST_F(Properties_Test, AviRecordingsGiveTheirReadersFactsAndFrameRate) {
    struct Case {
        std::string system;
        std::string dimensions, ntsc, fps;
    };
    // The rates follow from whole milliseconds per frame: 1000 / 40 is 25, and 29.4 is what 34 ms
    // give, not the nominal 29.97 of NTSC.
    for (const Case& c :
         {Case{"pal", "720 * 576", "False", "25"}, Case{"ntsc", "720 * 480", "True", "29.4"}}) {
        SCOPED_TRACE(c.system);
        const fs::path file = dv_avi(c.system, 3);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file.string()));
        const auto size = static_cast<double>(fs::file_size(file));
        // The expected size is worked out in tenths, so that a whole number can be written without
        // a decimal: 15 tenths become "1.5", 20 become "2".
        const auto tenths = static_cast<int>(std::nearbyint(size / 1'048'576.0 * 10.0));
        const std::string mbytes = std::to_string(tenths / 10) +
                                   (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
        // The whole file is divided by its three frames, so the AVI headers and index count
        // towards the size of a frame.
        const std::string kbytes =
            std::to_string(static_cast<long>(std::nearbyint(size / 3.0 / 1024.0)));
        EXPECT_EQ(
            property_lines(rec.Property_String()),
            (std::vector<std::string>{
                "File name : " + file.string(), "File size= " + mbytes + " mByte", "Num frames = 3",
                "Dimensions w*h = " + c.dimensions, "NTSC: " + c.ntsc, "Fourcc = dvsd",
                "Fps = " + c.fps, "kByte/frame =   " + kbytes, "Has XML chunk = False"}));
    }

    // At 30 frames a second a frame lasts 33 ms. With a header chunk, the selection and
    // special-application lines follow.
    fs::copy_file(dv_avi("pal", 3), path("chunk.avi"));
    {
        // The maker lives in a block of its own and is gone before the file is opened again. The
        // 30.3 expected below, where the source had 25, must therefore come from the file and not
        // from the object that set it.
        cls_AVI_handler maker;
        ASSERT_TRUE(maker.Open_File(path("chunk.avi")));
        maker.Force_Framerate(30);
        maker.Append_XML_header();
    }
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("chunk.avi")));
    const std::vector<std::string> lines = property_lines(rec.Property_String());
    ASSERT_GE(lines.size(), 5u);
    // Counted from the end, the rate is fifth. The line after it, the size per frame, is left out
    // of the comparison because the appended header changes the file's length.
    EXPECT_EQ(lines[lines.size() - 5], "Fps = 30.3");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Has XML chunk = True", "Selection start/end = 0/0",
                                        "Special application =  None"}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Properties_Test, FailuresGoToTheCaller) {
    cls_AVI_handler rec;
    rec.File_name(path("missing.ve2"));
    // 53 is Visual Basic's "File not found". A name is enough to ask for the properties; the size
    // is looked up without an opening.
    EXPECT_EQ(properties_error_of([&] { rec.Property_String(); }), 53);

    // An own recording whose header lost its stream headers fails at the rotation.
    write_file(path("heat.ve2"),
               container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(1); }),
                               {pattern_frames()[0]}));
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    // The header is replaced after the opening, because the opening itself needs a good one. 91 is
    // Visual Basic's error for an object that is not set.
    rec.XML_Header_string("<Vek_header><file_data/></Vek_header>");
    EXPECT_EQ(properties_error_of([&] { rec.Property_String(); }), 91);

    // A name with another suffix ends after the size.
    write_file(path("notes.txt"), "some notes");
    rec.Close_File();
    rec.File_name(path("notes.txt"));
    // Ten bytes round to 0 mByte, and the size is still given as a line.
    EXPECT_EQ(property_lines(rec.Property_String()),
              (std::vector<std::string>{"File name : " + path("notes.txt"), "File size= 0 mByte"}));
}

TEST_F(Properties_Test, HeaderDumpIsSavedWhereAskedOrInTheApplicationFolder) {
    write_file(path("heat.ve2"),
               container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(1); }),
                               {pattern_frames()[0]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));

    const fs::path dump = platform::paths::app_data_folder() / "xmldump.xml";
    fs::create_directories(dump.parent_path());
    // An older file is put in the way: the dump has to replace it, and text left over from it
    // would break the comparison below.
    write_file(dump.string(), "an earlier dump");
    prompts->answer_message(Answer::OK);
    rec.Dump_XML_Header("");
    EXPECT_EQ(prompts->messages_shown().back(), "XML header dumped to: " + dump.string());
    EXPECT_EQ(read_file(dump.string()), rec.Get_DOM_string());
    // With --noout xmllint parses the file and prints nothing but errors, so this proves that the
    // dump is well-formed XML, which comparing it with the object's own string would not.
    const test_support::Tool_Result lint = test_support::run_tool({"xmllint", "--noout", dump});
    EXPECT_TRUE(lint.ok()) << lint.err;

    prompts->answer_message(Answer::OK);
    // A path given by the caller is used as it stands, and the message names it in place of the
    // application folder.
    rec.Dump_XML_Header(path("mine.xml"));
    EXPECT_EQ(prompts->messages_shown().back(), "XML header dumped to: " + path("mine.xml"));
    EXPECT_EQ(read_file(path("mine.xml")), rec.Get_DOM_string());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
