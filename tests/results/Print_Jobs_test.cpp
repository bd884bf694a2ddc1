// The three print jobs of a ranked heat, run from the result window's Form menu as the
// operator runs them, on the program's own installation: printed to a PDF file through
// the printer surface and read back with pdftotext and pdftoppm, and shown in the
// preview window when there is no printer.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program_Installation.h"
#include "core/End_Program.h"
#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "header/Cls_XML_header.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "result_test_support.h"
#include "results/Form_RNX_preview.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Print_Finish_Pictures.h"
#include "support/dv_fixtures.h"
#include "support/file_checks.h"
#include "support/run_tool.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_logo_globals.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

using namespace results_test;
using platform::prompts::Answer;
using test_support::run_tool;

constexpr int Fields = 20;  // ten frames

// Three timed lanes (a tie broken by the earlier attachment), a disqualified lane and
// more timed lanes up to `timed`, each at a goal field of its own.
void Heat(Cls_XML_header& h, int timed) {
    h.Heat_ID(1, "A1");
    h.Event_name("Spring Regatta");
    h.Heat_result(1, 4, 61'000);
    h.Heat_Click_time(1, 4, 100);
    h.Heat_Goal_Field(1, 4, 3);
    h.Heat_result(1, 2, 61'520);
    h.Heat_Click_time(1, 2, 300);
    h.Heat_Goal_Field(1, 2, 6);
    h.Heat_result(1, 7, 61'520);
    h.Heat_Click_time(1, 7, 200);
    h.Heat_Goal_Field(1, 7, 9);
    h.Heat_result(1, 1, Time_DSQ);
    h.Heat_Click_time(1, 1, 400);
    const int16_t more_lanes[] = {0, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int place = 4; place <= timed; ++place) {
        const int16_t lane = more_lanes[place - 4];
        h.Heat_result(1, lane, 62'000 + 100 * place);
        h.Heat_Click_time(1, lane, 500 + place);
        h.Heat_Goal_Field(1, lane, 1 + place % Fields);
    }
}

class Print_Jobs_Test : public Result_Test {
  protected:
    void SetUp() override {
        Result_Test::SetUp();
        platform::single_instance::release();
        Module_canoe::Reset_Printer_Globals();
        Module_canoe::Reset_Print_Globals();
        Module_canoe::Reset_Logo_Globals();
        Set_End_Program_Hook([](int) {});
        test_support::write_file(data_home() / "Kestrova" / "Kestrova.ini", "[Canoe]\n");
        pdf = home() / "page.pdf";
    }

    void TearDown() override {
        Window_Registry::Discard_All();
        Viewer_Neighbours::Remove_All_Loaders();
        platform::single_instance::release();
        Module_canoe::Reset_Print_Globals();
        Module_canoe::Reset_Printer_Globals();
        Module_canoe::Reset_Logo_Globals();
        platform::printer::use_system();
        Result_Test::TearDown();
    }

    // Loads the program's windows through its installation and opens a heat with
    // `timed` timed places in the viewer.
    Frm_kanot_2& open_heat(int timed = 3) {
        return open_in_viewer(
            [&](Cls_XML_header& h) {
                Heat(h, timed);
                h.Frames_no(Fields / 2);
            },
            recording_test::pattern_frames(Fields / 2));
    }

    // Loads the program's windows through its installation and opens a recording of these
    // frames, its header as `edit` leaves it, in the viewer.
    Frm_kanot_2& open_in_viewer(const std::function<void(Cls_XML_header&)>& edit,
                                const std::vector<recording_test::Frame>& frames) {
        for (int16_t lane = 0; lane <= 15; ++lane) {
            Cls_lane mark;
            mark.Lane_number(lane);
            Module_canoe::col_Lanes.Add(mark);
        }
        Program_Installation::Install();
        // Reports are collected here rather than shown in the error report window.
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
        file = path("RegattaHeatA1.ve2");
        test_support::write_file(
            file, recording_test::container_bytes(recording_test::header_text(edit), frames));
        Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
        viewer.Handle_Open_File(file);
        EXPECT_TRUE(Module_recording::obj_AVI().File_open());
        return viewer;
    }

    static Frm_results& results() { return Window_Registry::Form<Frm_results>(); }

    // Chooses the printer in the result window, as a click on it does.
    static void choose_printer() {
        ASSERT_TRUE(results().Opt_printer[1]->isEnabled());
        results().Opt_printer[1]->click();
        ASSERT_FALSE(Module_canoe::b_Print_Preview);
    }

    std::string pdf_text() const { return test_support::pdf_text(pdf); }
    std::string pdf_title() const { return test_support::pdf_title(pdf); }

    // The PDF's page rendered at `dpi`.
    QImage pdf_page(int dpi) const {
        const std::filesystem::path stem = home() / "rendered";
        const auto out = run_tool({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile",
                                   pdf.string(), stem.string()});
        EXPECT_TRUE(out.ok()) << out.err;
        return QImage(QString::fromStdString(stem.string() + ".png"))
            .convertToFormat(QImage::Format_RGB888);
    }

    std::filesystem::path pdf;
    std::string file;
};

// Share of the pixels of the rectangle (in twips of the page, rendered at `dpi`) that are
// not white.
double ink(const QImage& page, double x, double y, double w, double h, int dpi) {
    const double f = dpi / 1440.0;
    int inked = 0, all = 0;
    for (int py = static_cast<int>(y * f); py < static_cast<int>((y + h) * f); ++py) {
        for (int px = static_cast<int>(x * f); px < static_cast<int>((x + w) * f); ++px) {
            ++all;
            if (qGray(page.pixel(px, py)) < 200) ++inked;
        }
    }
    return all ? static_cast<double>(inked) / all : 0;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using test_support::has_line;

TEST_F(Print_Jobs_Test,
       The_result_sheet_prints_header_heading_every_row_and_footer_to_the_printer) {
    platform::printer::use_pdf_file(pdf);
    open_heat(14);
    Module_canoe::g_Event_Name = "V\u00E4ster\u00E5s Regatta";
    choose_printer();

    results().item_print_results->trigger();

    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = pdf_text();
    EXPECT_TRUE(contains(text, "Results for Heat: A1")) << text;
    EXPECT_TRUE(has_line(text, {"Place", "Lane", "Time", "Diff."})) << text;
    EXPECT_TRUE(has_line(text, {"1", "4", "01:01,00", "+0,00"})) << text;
    EXPECT_TRUE(has_line(text, {"2", "7", "01:01,52", "+0,52"})) << text;
    EXPECT_TRUE(has_line(text, {"3", "2", "01:01,52", "+0,52"})) << text;
    // Places 4 to 14 (past the window's twelve rows the ranking goes on): lanes 0, 3, 5, 6
    // and 8 to 14, timed 1:02 + place tenths; the disqualified lane comes last.
    const std::vector<std::string> lanes{"0",  "3",  "5",  "6",  "8", "9",
                                         "10", "11", "12", "13", "14"};
    for (int place = 4; place <= 14; ++place) {
        const int tenths = 620 + place;
        const std::string time =
            "01:0" + std::to_string(tenths / 10 - 60) + "," + std::to_string(tenths % 10) + "0";
        const std::string gap = "+" + std::to_string((tenths - 610) / 10) + "," +
                                std::to_string((tenths - 610) % 10) + "0";
        EXPECT_TRUE(has_line(text, {std::to_string(place), lanes[place - 4], time, gap})) << text;
    }
    EXPECT_TRUE(has_line(text, {"15", "1", "Disqualified"})) << text;
    // The recording's whole path is in the file information.
    std::string squeezed = text;
    std::erase_if(squeezed, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_TRUE(contains(squeezed, "Filename=" + file)) << text;
    EXPECT_TRUE(contains(text, "Printed by Kestrova at:")) << text;
    EXPECT_TRUE(contains(text, "Filename = ")) << text;
    EXPECT_TRUE(contains(text, "Spring Regatta")) << text;
    // The job is named after the event and heat, Swedish letters folded.
    EXPECT_EQ(pdf_title(), "Vasteras Regatta Heat: A1 Results");
    // A printer job gives the application its title back.
    EXPECT_EQ(platform::prompts::application_title(), Module_vek_Globals::g_App_Title);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, The_single_picture_prints_heat_field_number_and_the_shown_picture) {
    platform::printer::use_pdf_file(pdf);
    Frm_kanot_2& viewer = open_heat();
    viewer.Slider_PLAY->setValue(7);
    choose_printer();

    results().item_print->trigger();

    const std::string text = pdf_text();
    EXPECT_TRUE(contains(text, "Heat = A1")) << text;
    EXPECT_TRUE(contains(text, "Video field no: 7")) << text;
    EXPECT_TRUE(contains(text, "Printed by Kestrova at:")) << text;
    EXPECT_EQ(pdf_title(), "NOEVENT Heat A1 Single");
    // The picture at its screen size below the two lines: the test pattern's colours.
    const QImage page = pdf_page(72);
    const double x = Module_canoe::g_Margin_Left + 100;
    const double y = Module_canoe::g_Header_Bottom + 4 * 368;
    const double w = viewer.Picture_large->width() * 15.0;
    EXPECT_GT(ink(page, x + 300, y + 300, w - 600, 1000, 72), 0.5);
    EXPECT_EQ(viewer.Slider_PLAY->value(), 7);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, The_picture_series_puts_every_placed_lane_in_the_grid_below_the_table) {
    platform::printer::use_pdf_file(pdf);
    Frm_kanot_2& viewer = open_heat(14);
    choose_printer();

    results().item_print_series->trigger();

    const std::string text = pdf_text();
    EXPECT_TRUE(contains(text, "Results for Heat: A1")) << text;
    EXPECT_TRUE(has_line(text, {"1", "4", "01:01,00", "+0,00"})) << text;
    EXPECT_EQ(pdf_title(), "NOEVENT Heat: A1 Series");
    // Fourteen pictures in five columns, each inside its own cell, and none beyond.
    const auto grid = Print_Finish_Pictures::Layout_Series(
        Module_canoe::g_Margin_Left, Module_canoe::g_Margin_Right, results().Y_Pos_After_Results,
        Module_canoe::g_Margin_Bottom - 200, false, 14);
    ASSERT_EQ(grid.columns, 5);
    const int dpi = 72;
    const QImage page = pdf_page(dpi);
    for (int place = 1; place <= 15; ++place) {
        const int row = (place - 1) / 5, column = (place - 1) % 5;
        const double x = Module_canoe::g_Margin_Left + column * grid.step;
        const double y = grid.top + row * grid.row_step;
        const double painted = ink(page, x + grid.width * 0.1, y + grid.height * 0.1,
                                   grid.width * 0.6, grid.height * 0.6, dpi);
        if (place <= 14) {
            EXPECT_GT(painted, 0.5) << place;
        } else {
            EXPECT_LT(painted, 0.05) << place;
        }
    }
    // The last row ends above the footer.
    EXPECT_LE(grid.top + 2 * grid.row_step + grid.height, Module_canoe::g_Margin_Bottom - 200);
    // The viewer stands at its first field afterwards.
    EXPECT_EQ(viewer.Slider_PLAY->value(), viewer.Slider_PLAY->minimum());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, Without_a_printer_the_choice_is_disabled_and_the_preview_shows_the_page) {
    platform::printer::use_none();
    open_heat();
    Frm_results& w = results();
    EXPECT_FALSE(w.Opt_printer[1]->isEnabled());
    EXPECT_EQ(w.Opt_printer[1]->text(), "No printer");
    EXPECT_FALSE(w.Opt_printer[1]->toolTip().isEmpty());
    EXPECT_TRUE(Module_canoe::b_Print_Preview);

    w.item_print_results->trigger();

    const auto* preview = Window_Registry::Find<Form_RNX_preview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "Printer preview");
    const QImage page = preview->Page();
    ASSERT_EQ(page.size(), QSize(794, 1122));
    // The frame's corner and the table's heading are on it; the preview keeps the title.
    EXPECT_LT(qGray(page.pixel(40, 400)), 128);
    EXPECT_EQ(platform::prompts::application_title(), "NOEVENT Heat: A1 Results");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, The_preview_shows_the_same_page_as_the_printer_prints) {
    platform::printer::use_pdf_file(pdf);
    open_heat(5);
    results().item_print_series->trigger();
    const auto* preview = Window_Registry::Find<Form_RNX_preview>();
    ASSERT_NE(preview, nullptr);
    const QImage shown = preview->Page().convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(std::filesystem::exists(pdf));

    choose_printer();
    results().item_print_series->trigger();
    const QImage printed = pdf_page(96);

    // Compared in blocks of 4 x 4 pixels: anti-aliasing differs, the page does not.
    const int w = std::min(shown.width(), printed.width()) / 4;
    const int h = std::min(shown.height(), printed.height()) / 4;
    ASSERT_GT(w, 190);
    ASSERT_GT(h, 270);
    double total = 0;
    int far_off = 0;
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            double a = 0, b = 0;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    a += qGray(shown.pixel(4 * bx + x, 4 * by + y));
                    b += qGray(printed.pixel(4 * bx + x, 4 * by + y));
                }
            }
            const double diff = std::abs(a - b) / 16;
            total += diff;
            if (diff > 64) ++far_off;
        }
    }
    EXPECT_LT(total / (w * h), 3.0);
    EXPECT_LT(far_off, w * h / 200);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, A_printer_that_fails_says_so_and_the_viewer_stays_on_its_field) {
    pdf = home() / "no such folder" / "page.pdf";
    platform::printer::use_pdf_file(pdf);
    Frm_kanot_2& viewer = open_heat();
    viewer.Slider_PLAY->setValue(11);
    choose_printer();
    prompts->answer_message(Answer::OK);

    results().item_print_series->trigger();

    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Printer error"});
    EXPECT_EQ(viewer.Slider_PLAY->value(), 11);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // The next job starts afresh once the printer works.
    pdf = home() / "page.pdf";
    platform::printer::use_pdf_file(pdf);
    results().item_print_results->trigger();
    EXPECT_TRUE(contains(pdf_text(), "Results for Heat: A1"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, An_event_logo_gone_since_the_viewer_loaded_it_stops_the_job_with_a_report) {
    platform::printer::use_pdf_file(pdf);
    Frm_kanot_2& viewer = open_heat();
    viewer.Slider_PLAY->setValue(5);
    choose_printer();
    Module_canoe::g_Event_Logo_File = path("gone.png");
    Module_canoe::b_Logo_Present = true;

    results().item_print_series->trigger();

    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Print_Static_Content of Form Frm_results"});
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(viewer.Slider_PLAY->value(), 5);
}

}  // namespace

namespace {

TEST_F(Print_Jobs_Test,
       The_print_choice_switches_where_jobs_go_and_the_printer_test_prints_the_header) {
    platform::printer::use_pdf_file(pdf);
    open_heat();
    Frm_results& w = results();
    EXPECT_TRUE(w.Opt_printer[1]->isEnabled());
    EXPECT_TRUE(w.Opt_printer[0]->isChecked());

    choose_printer();
    w.item_printer_test->trigger();
    const std::string text = pdf_text();
    EXPECT_TRUE(contains(text, "Filename = ")) << text;
    EXPECT_TRUE(contains(text, "Printed by Kestrova at:")) << text;
    EXPECT_FALSE(contains(text, "Results for Heat")) << text;
    std::filesystem::remove(pdf);

    // Back to the preview: the next job shows there and prints nothing.
    w.Opt_printer[0]->click();
    EXPECT_TRUE(Module_canoe::b_Print_Preview);
    w.item_print->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    const auto* preview = Window_Registry::Find<Form_RNX_preview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->Page().isNull());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Print_Jobs_Test, The_preview_window_keeps_the_pages_proportions_within_the_work_area) {
    platform::printer::use_none();
    open_heat();
    results().item_print_results->trigger();
    const auto* preview = Window_Registry::Find<Form_RNX_preview>();
    ASSERT_NE(preview, nullptr);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_LE(preview->height(), std::max(1122, screen->availableGeometry().bottom() + 1));
    EXPECT_NEAR(static_cast<double>(preview->width()) / preview->height(), 11904.0 / 16834, 0.01);
    EXPECT_EQ(preview->pos(), QPoint(0, 0));
}

}  // namespace

namespace {

// The picture series of a heat recorded on plain pictures of a colour for each frame, with
// a white goal line in the header: read back from the rendered page, every cell of the
// grid holds the picture of its place's goal field, the goal line at its place over it
// and the place number in its corner; the table ends above the grid and the footer
// begins below it.
class Print_Series_Page_Test : public Print_Jobs_Test, public ::testing::WithParamInterface<int> {};

// The goal line in the viewer's picture (pixels): upright, short of both edges.
constexpr int Goal_X = 250, Goal_Top = 60, Goal_Bottom = 440;
// A point of each picture away from the goal line, the lane marks and the place number.
const QPoint Background{520, 200};

// Place p is lane p - 1, timed 1:00 + p tenths, at goal field 2p - 1 (the first field of
// frame p).
void Goal_Line_Heat(Cls_XML_header& h, int placed) {
    h.Heat_ID(1, "B2");
    h.Show_goalline(true);
    h.Set_Goalline(Goal_X, Goal_Top, Goal_X, Goal_Bottom);
    h.Frames_no(placed);
    for (int place = 1; place <= placed; ++place) {
        const auto lane = static_cast<int16_t>(place - 1);
        h.Heat_result(1, lane, 60'000 + 100 * place);
        h.Heat_Click_time(1, lane, 100 * place);
        h.Heat_Goal_Field(1, lane, 2 * place - 1);
    }
}

int colour_distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

bool white(QRgb c) {
    return std::min({qRed(c), qGreen(c), qBlue(c)}) > 170;
}

// The words pdftotext finds on the page with their boxes (points from the top left).
struct Word {
    std::string text;
    double top = 0, bottom = 0;
};

std::vector<Word> pdf_words(const std::filesystem::path& pdf) {
    const auto out = run_tool({"pdftotext", "-bbox", pdf.string(), "-"});
    EXPECT_TRUE(out.ok()) << out.err;
    static const std::regex word_re(
        R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (std::sregex_iterator it(out.out.begin(), out.out.end(), word_re), end; it != end; ++it) {
        words.push_back({(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    }
    return words;
}

TEST_P(Print_Series_Page_Test, Each_cell_shows_its_places_picture_with_the_goal_line_at_its_place) {
    const int placed = GetParam();
    platform::printer::use_pdf_file(pdf);
    Frm_kanot_2& viewer =
        open_in_viewer([&](Cls_XML_header& h) { Goal_Line_Heat(h, placed); },
                       test_support::dv_fixtures::read_frames(
                           test_support::dv_fixtures::pal_colour_steps(placed), 144'000));
    // Each place's colour as the viewer shows its goal field.
    std::vector<QRgb> colour(placed + 1);
    for (int place = 1; place <= placed; ++place) {
        viewer.Slider_PLAY->setValue(2 * place - 1);
        Viewer_Field::Slider_play_Scroll(viewer);
        colour[place] = viewer.Picture_large->Image().pixel(Background);
    }
    const QSize picture = viewer.Picture_large->Image().size();
    ASSERT_EQ(picture, QSize(720, 576));
    choose_printer();

    results().item_print_series->trigger();

    ASSERT_TRUE(reports.empty());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(has_line(run_tool({"pdfinfo", pdf.string()}).out, {"Pages:", "1"}));
    const auto grid = Print_Finish_Pictures::Layout_Series(
        Module_canoe::g_Margin_Left, Module_canoe::g_Margin_Right, results().Y_Pos_After_Results,
        Module_canoe::g_Margin_Bottom - 200, false, placed);
    const int rows = (placed + grid.columns - 1) / grid.columns;
    const double grid_bottom = grid.top + (rows - 1) * grid.row_step + grid.height;

    // The table's last row above the grid, the footer below it.
    const std::vector<Word> words = pdf_words(pdf);
    const std::string last_time = "01:0" + std::to_string((600 + placed) / 10 - 60) + "," +
                                  std::to_string((600 + placed) % 10) + "0";
    const auto last_row = std::find_if(words.begin(), words.end(),
                                       [&](const Word& w) { return w.text == last_time; });
    ASSERT_NE(last_row, words.end()) << last_time;
    EXPECT_LE(last_row->bottom * 20, grid.top);
    const auto footer =
        std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Printed"; });
    ASSERT_NE(footer, words.end());
    EXPECT_GE(footer->top * 20, grid_bottom);
    // One footer and one header on the page, not two drawn on top of each other.
    for (const char* once : {"Printed", "File_written"}) {
        EXPECT_EQ(std::count_if(words.begin(), words.end(),
                                [&](const Word& w) { return w.text == once; }),
                  1)
            << once;
    }

    // The grid rendered with at least one dot for each pixel of the pictures.
    const int dpi = static_cast<int>(std::ceil(picture.width() * 1440.0 / grid.width));
    const double f = dpi / 1440.0;
    const int left = static_cast<int>(Module_canoe::g_Margin_Left * f);
    const int top = static_cast<int>(grid.top * f);
    const std::filesystem::path stem = home() / "grid";
    const auto rendered =
        run_tool({"pdftoppm", "-r", std::to_string(dpi), "-x", std::to_string(left), "-y",
                  std::to_string(top), "-W",
                  std::to_string(static_cast<int>(
                      (Module_canoe::g_Margin_Right - Module_canoe::g_Margin_Left) * f)),
                  "-H", std::to_string(static_cast<int>((grid_bottom - grid.top) * f) + 4),
                  "-singlefile", pdf.string(), stem.string()});
    ASSERT_TRUE(rendered.ok()) << rendered.err;
    const QImage page = QImage(QString::fromStdString(stem.string() + ".ppm"))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());

    for (int place = 1; place <= placed; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        const int row = (place - 1) / grid.columns, column = (place - 1) % grid.columns;
        const double cell_x = Module_canoe::g_Margin_Left + column * grid.step;
        const double cell_y = grid.top + row * grid.row_step;
        // A point of the picture (pixels) where it lands in the rendered crop.
        const auto at = [&](double x, double y) {
            return QPoint(
                static_cast<int>((cell_x + x * grid.width / picture.width()) * f) - left,
                static_cast<int>((cell_y + y * grid.height / picture.height()) * f) - top);
        };
        // Whether a white dot lies within two dots left or right of the point.
        const auto white_near = [&](double x, double y) {
            const QPoint p = at(x, y);
            for (int dx = -2; dx <= 2; ++dx) {
                if (page.rect().contains(p.x() + dx, p.y()) && white(page.pixel(p.x() + dx, p.y())))
                    return true;
            }
            return false;
        };

        // The place's own picture: its colour is nearer to its goal field's than to any other.
        const QRgb seen = page.pixel(at(Background.x(), Background.y()));
        int nearest = 1;
        for (int other = 1; other <= placed; ++other) {
            if (colour_distance(seen, colour[other]) < colour_distance(seen, colour[nearest]))
                nearest = other;
        }
        EXPECT_EQ(nearest, place);
        EXPECT_LT(colour_distance(seen, colour[place]), 24);

        // The goal line: white all along its run, and nowhere beside it or past its ends.
        int on_line = 0;
        for (int i = 0; i < 20; ++i) {
            const double y = Goal_Top + 5 + (Goal_Bottom - Goal_Top - 10) * i / 19.0;
            if (white_near(Goal_X + 0.5, y)) ++on_line;
            EXPECT_FALSE(white_near(Goal_X - 30, y)) << y;
            EXPECT_FALSE(white_near(Goal_X + 30, y)) << y;
        }
        EXPECT_EQ(on_line, 20);
        EXPECT_FALSE(white_near(Goal_X + 0.5, Goal_Top - 20));
        EXPECT_FALSE(white_near(Goal_X + 0.5, Goal_Bottom + 20));

        // The place number in white in the lower right corner.
        int number_ink = 0;
        for (QPoint p = at(0.8 * picture.width(), 0.8 * picture.height()),
                    end = at(0.97 * picture.width(), 0.95 * picture.height());
             p.y() < end.y(); p.ry()++) {
            for (int x = p.x(); x < end.x(); ++x) number_ink += white(page.pixel(x, p.y())) ? 1 : 0;
        }
        EXPECT_GT(number_ink, 20);
    }
}

// Five pictures in three columns; sixteen (a full heat, more than the window's twelve
// rows) in five columns, scaled to fit between the longer table and the footer.
INSTANTIATE_TEST_SUITE_P(Placed_Lanes, Print_Series_Page_Test, ::testing::Values(5, 16));

}  // namespace
