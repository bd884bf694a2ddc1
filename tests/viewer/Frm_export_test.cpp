// The frame export window on a real recording: the in- and out-point taken from the field
// the viewer shows when their labels are clicked, the range written as JPEG files that
// ffmpeg decodes to the recording's fields, the names after the heat in the file name,
// the refusals, a save that fails, and the window's stored place.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "recording/recording_test_support.h"
#include "support/run_tool.h"
#include "viewer/Frm_export.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Frame_Export.h"
#include "viewer/menu_test_support.h"

namespace {

namespace fs = std::filesystem;

// Takes the export from the viewer's menu entry to the files on disk. export_window writes a
// recording, opens it and triggers the menu entry; take moves the slider before it clicks a label,
// because the label takes the field shown at that moment; a click on Cmd_export then writes into
// folder(). For the picture check, decoded_fields lets ffmpeg split the same pattern frames into
// fields, decoded_jpegs decodes the exported files, and export_mean_difference compares the two.
// Message answers are queued before the click that raises the message.
class Frm_export_Test : public menu_test::Menu_Test {
  protected:
    // Opens a recording of `frames` frames and the export window beside the viewer.
    Frm_export& export_window(const std::string& name, int frames = 4) {
        // A frame has two fields, so the default 4 frames give fields 1 to 8.
        path_ = write_heat(name, {}, frames);
        Frm_kanot_2& form = open(path_);
        form.item_export_form->trigger();
        Frm_export* window = Window_Registry::Find<Frm_export>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    static Frm_kanot_2& viewer() { return Window_Registry::Form<Frm_kanot_2>(); }

    // Shows field `field` in the viewer and clicks the label.
    static void take(QLabel* label, int field) {
        viewer().Slider_PLAY->setValue(field);
        QTest::mouseClick(label, Qt::LeftButton);
    }

    // No helper creates this folder, so its presence after a click is the program's doing.
    fs::path folder() const { return tmp() / "kanottest"; }

    std::vector<std::string> exported() const {
        std::vector<std::string> names;
        std::error_code ec;
        // A folder that does not exist counts as no exports, which lets the refusal tests call
        // this after a click that wrote nothing. The error code overload keeps the check from
        // throwing.
        if (!fs::is_directory(folder(), ec)) return names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order. With numbers padded to four digits, sorting by
        // name is also sorting by field.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string path_;
};

// Splits ffmpeg's raw RGB output into pictures of `size`.
std::vector<std::string> export_pictures_of(const test_support::Tool_Result& r, QSize size) {
    EXPECT_TRUE(r.ok()) << r.err;
    // rgb24 has 3 bytes a pixel, so a picture of 720 by 576 takes 1,244,160 bytes.
    const auto bytes = static_cast<std::size_t>(size.width() * size.height() * 3);
    std::vector<std::string> pictures;
    // An incomplete picture at the end of the output is dropped, so callers check the number of
    // pictures.
    for (std::size_t at = 0; at + bytes <= r.out.size(); at += bytes) {
        pictures.push_back(r.out.substr(at, bytes));
    }
    return pictures;
}

// The numbered JPEG files from `first` on, as ffmpeg decodes them at `size`.
std::vector<std::string> decoded_jpegs(const fs::path& pattern, int first, QSize size) {
    // The file sequence begins at the in-point, so ffmpeg is told the first number; it reads on
    // until a number has no file.
    return export_pictures_of(
        test_support::run_tool({"ffmpeg", "-nostdin", "-v", "error", "-start_number",
                                std::to_string(first), "-i", pattern.string(), "-pix_fmt", "rgb24",
                                "-f", "rawvideo", "-"}),
        size);
}

QSize probed_size(const fs::path& file) {
    // With csv=p=0 ffprobe prints just the values, for example "mjpeg,720,576", which the sscanf
    // below takes apart.
    const auto r =
        test_support::run_tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                "stream=codec_name,width,height", "-of", "csv=p=0", file.string()});
    EXPECT_TRUE(r.ok()) << r.err;
    int width = 0, height = 0;
    // Room for the 31 characters the format allows and the closing null.
    char codec[32] = {};
    EXPECT_EQ(std::sscanf(r.out.c_str(), "%31[^,],%d,%d", codec, &width, &height), 3) << r.out;
    EXPECT_STREQ(codec, "mjpeg");
    return {width, height};
}

// Every field of the first `frames` pattern frames as ffmpeg decodes them, line-doubled to
// `size`, in field order: of each frame first its bottom field (the first in time), then
// its top field.
std::vector<std::string> decoded_fields(const fs::path& work, int frames, QSize size) {
    const fs::path dv = work / "pattern.dv";
    // frames must not exceed the number of pattern frames, since the span below is taken from the
    // start of this list without a check.
    const auto& all = recording_test::pattern_frames();
    test_support::dv_fixtures::write_frames(
        dv, std::span(all.data(), static_cast<std::size_t>(frames)));
    // A field has half the lines of its frame. Scaling with "neighbor" repeats lines instead of
    // blending them, so no colours arise that the field did not have.
    auto field = [&](const char* parity) {
        const std::string filter = std::string("field=") + parity +
                                   ",scale=" + std::to_string(size.width()) + ":" +
                                   std::to_string(size.height()) + ":flags=neighbor";
        return export_pictures_of(
            test_support::run_tool({"ffmpeg", "-nostdin", "-v", "error", "-f", "dv", "-i",
                                    dv.string(), "-vf", filter, "-pix_fmt", "rgb24", "-f",
                                    "rawvideo", "-"}),
            size);
    };
    const std::vector<std::string> bottom = field("bottom");
    const std::vector<std::string> top = field("top");
    std::vector<std::string> fields;
    // Field n, counted from 1, ends up at index n - 1: the top field of the second frame is field
    // 4, at index 3.
    for (std::size_t i = 0; i < bottom.size() && i < top.size(); ++i) {
        fields.push_back(bottom[i]);
        fields.push_back(top[i]);
    }
    return fields;
}

double export_mean_difference(const std::string& a, const std::string& b) {
    EXPECT_EQ(a.size(), b.size());
    const std::size_t n = std::min(a.size(), b.size());
    // Nothing to compare counts as the greatest possible difference, so empty input cannot pass as
    // a match, and the division below is never by zero.
    if (n == 0) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // char may be signed. Without the cast to uint8_t, 0xFF against 0x00 could count as 1
        // instead of 255.
        sum += std::abs(static_cast<int>(static_cast<uint8_t>(a[i])) -
                        static_cast<int>(static_cast<uint8_t>(b[i])));
    }
    return sum / static_cast<double>(n);
}

TEST_F(Frm_export_Test, RangeMarkedOnTheSliderIsWrittenAsTheRecordingsFields) {
    // Fields 3 to 6 are both fields of the second and of the third frame, so the range crosses a
    // frame border.
    Frm_export& window = export_window("Heat12_final.ve2", 4);
    take(window.Lbl_inpoint, 3);
    take(window.Lbl_outpoint, 6);
    EXPECT_EQ(window.Lbl_inpoint->text(), "3");
    EXPECT_EQ(window.Lbl_outpoint->text(), "6");
    // Whatever the viewer shows when "Export" is pressed.
    viewer().Slider_PLAY->setValue(1);
    QTest::mouseClick(window.Cmd_export, Qt::LeftButton);

    EXPECT_EQ(exported(), (std::vector<std::string>{"Heat12_0003.jpg", "Heat12_0004.jpg",
                                                    "Heat12_0005.jpg", "Heat12_0006.jpg"}));
    // The slider stood at 1 before the click: the export steps the viewer through the range and
    // leaves it at the out-point.
    EXPECT_EQ(viewer().Slider_PLAY->value(), 6);
    EXPECT_EQ(viewer().Lbl_frameno->text(), "0006");
    const QSize size = probed_size(folder() / "Heat12_0003.jpg");
    EXPECT_EQ(size, viewer().Picture_large->Image().size());
    const std::vector<std::string> pictures = decoded_jpegs(folder() / "Heat12_%04d.jpg", 3, size);
    const std::vector<std::string> fields = decoded_fields(tmp(), 4, size);
    // Fatal checks, because the loop below indexes into both lists.
    ASSERT_EQ(pictures.size(), 4u);
    ASSERT_EQ(fields.size(), 8u);
    for (int field = 3; field <= 6; ++field) {
        SCOPED_TRACE("field " + std::to_string(field));
        const std::string& picture = pictures[static_cast<std::size_t>(field - 3)];
        const double own =
            export_mean_difference(picture, fields[static_cast<std::size_t>(field - 1)]);
        // JPEG loses detail, so the pictures are near and not equal; the limit is a mean of 4 out
        // of 255 for each colour byte.
        EXPECT_LT(own, 4.0);
        // Another frame of the moving pattern is told apart.
        const int other = field <= 4 ? field + 4 : field - 4;
        // The other field is two frames away with the same parity: 3 is set against 7, 4 against
        // 8, 5 against 1 and 6 against 2, all within the 8 fields.
        EXPECT_GT(export_mean_difference(picture, fields[static_cast<std::size_t>(other - 1)]),
                  own);
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

struct Refusal_Case {
    const char* name;
    const char* in;  // nullptr: the point is not taken
    const char* out;
    const char* message;  // nullptr: none
};

class Frm_export_Refusal_Test : public Frm_export_Test,
                                public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Frm_export_Refusal_Test, WritesNothing) {
    const Refusal_Case& c = GetParam();
    Frm_export& window = export_window("Heat12_final.ve2", 2);
    // The text goes straight into the label, so a number can be tried that the recording does not
    // have, such as 99.
    if (c.in) window.Lbl_inpoint->setText(c.in);
    if (c.out) window.Lbl_outpoint->setText(c.out);
    if (c.message) prompts->answer_message(platform::prompts::Answer::OK);
    QTest::mouseClick(window.Cmd_export, Qt::LeftButton);
    EXPECT_TRUE(exported().empty());
    if (c.message) {
        EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(prompts->shown().empty());
    }
    EXPECT_TRUE(reports.empty());
}

// Two frames give fields 1 to 4, the limits named in the last message. A missing point or a
// reversed range is refused silently.
const Refusal_Case refusal_cases[] = {
    {"NoInPoint", nullptr, "2", nullptr},
    {"NoOutPoint", "1", nullptr, nullptr},
    {"InAfterOut", "3", "2", nullptr},
    {"OutBeyondTheRecording", "1", "99",
     "The in-point and the out-point must lie between 1 and 4, the fields of the open "
     "recording."},
};

// GoogleTest allows only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Points, Frm_export_Refusal_Test, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frm_export_Test, OneFieldOfARecordingWithoutHeatInItsName) {
    Frm_export& window = export_window("sprint final.ve2", 2);
    // In-point and out-point are the same: both ends belong to the range, so one file is written.
    take(window.Lbl_inpoint, 2);
    take(window.Lbl_outpoint, 2);
    QTest::mouseClick(window.Cmd_export, Qt::LeftButton);
    EXPECT_EQ(exported(), std::vector<std::string>{"Heat_0002.jpg"});
}

TEST_F(Frm_export_Test, FieldNumbersFromTenThousandHaveFiveDigits) {
    // Four digits are a minimum width: 7 is padded to 0007, while 12345 keeps all its digits.
    EXPECT_EQ(fs::path(Viewer_Frame_Export::File_Name("7", 12345)).filename(), "Heat7_12345.jpg");
    EXPECT_EQ(fs::path(Viewer_Frame_Export::File_Name("A1", 7)).filename(), "HeatA1_0007.jpg");
}

TEST_F(Frm_export_Test, FailedSaveSaysSoStopsAndLeavesNoFile) {
    Frm_export& window = export_window("Heat3_x.ve2", 2);
    // A file where the export folder should be.
    test_support::write_file(folder(), "not a folder");
    take(window.Lbl_inpoint, 1);
    take(window.Lbl_outpoint, 3);
    prompts->answer_message(platform::prompts::Answer::OK);
    QTest::mouseClick(window.Cmd_export, Qt::LeftButton);
    const auto shown = prompts->messages_shown();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the beginning of the message
    // and leaves the text after the path open.
    EXPECT_EQ(
        shown[0].rfind("Could not save the picture " + (folder() / "Heat3_0001.jpg").string(), 0),
        0u)
        << shown[0];
    // Going on through the range would have left the slider at 3.
    EXPECT_EQ(viewer().Slider_PLAY->value(), 1) << "the export stops at the first failure";
    for (const auto& entry : fs::recursive_directory_iterator(tmp())) {
        EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
    }
}

TEST_F(Frm_export_Test, PointsStayWhileHiddenAndThePlaceIsStoredAtUnload) {
    Frm_export& window = export_window("Heat12_final.ve2", 2);
    take(window.Lbl_inpoint, 2);
    // The same menu entry hides the window when it is open and brings it back on the next trigger.
    viewer().item_export_form->trigger();
    EXPECT_FALSE(window.isVisible());
    viewer().item_export_form->trigger();
    EXPECT_EQ(window.Lbl_inpoint->text(), "2");

    window.move(40, 60);
    // The corner is read back instead of assuming (40, 60), as the window system may place the
    // frame elsewhere, and it is read before Unload takes the window away.
    const QPoint corner = window.frameGeometry().topLeft();
    ASSERT_TRUE(Window_Registry::Unload("Frm_export"));
    // The place is stored in twips, 15 to the pixel: a corner at (40, 60) is written as
    // "600,900,0,0".
    EXPECT_EQ(Non_dependant::Read_Ini_Value("windowpos", "Frm_export",
                                            Module_vek_Globals::g_Ini_Path, ""),
              std::to_string(corner.x() * 15) + "," + std::to_string(corner.y() * 15) + ",0,0");
}

}  // namespace
