// The event logo beside the viewer's picture: chosen through the Settings menu, kept in
// the settings, shown scaled in the logo box, loaded again at start; missing and
// unreadable picture files.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "platform/prompts.h"
#include "support/run_tool.h"
#include "viewer/Event_Logo.h"
#include "viewer/Module_canoe_logo_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/viewer_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace prompts = platform::prompts;
using namespace viewer_test;

constexpr QRgb Logo_Red = 0xFFFF0000;
constexpr QRgb Logo_Blue = 0xFF0000FF;

// Keeps every file request the program makes and hands each prompt on to the test's
// script.
class Request_Recorder final : public prompts::Backend {
  public:
    // Puts itself in front of the backend installed now; owned by the prompt layer.
    static Request_Recorder& install() {
        auto recorder = std::make_unique<Request_Recorder>();
        Request_Recorder& ref = *recorder;
        ref.inner_ = prompts::set_backend(std::move(recorder));
        return ref;
    }

    std::vector<prompts::File_Request> requests;

    prompts::Answer message_box(const prompts::Message& m) override {
        return inner_->message_box(m);
    }
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& text) override {
        return inner_->input_box(prompt, title, text);
    }
    std::optional<std::string> open_file(const prompts::File_Request& r) override {
        requests.push_back(r);
        return inner_->open_file(r);
    }
    std::optional<std::string> save_file(const prompts::File_Request& r) override {
        requests.push_back(r);
        return inner_->save_file(r);
    }
    std::optional<std::string> choose_folder(const prompts::File_Request& r) override {
        requests.push_back(r);
        return inner_->choose_folder(r);
    }

  private:
    std::unique_ptr<prompts::Backend> inner_;
};

// A picture of the given size, red on its left half and blue on its right.
QImage two_colour_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(Logo_Red));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x) {
            picture.setPixelColor(x, y, QColor::fromRgb(Logo_Blue));
        }
    }
    return picture;
}

// Colours of a lossy picture are near, not equal.
bool near(QRgb shown, QRgb expected) {
    return std::abs(qRed(shown) - qRed(expected)) <= 24 &&
           std::abs(qGreen(shown) - qGreen(expected)) <= 24 &&
           std::abs(qBlue(shown) - qBlue(expected)) <= 24;
}

class Event_Logo_Test : public Viewer_Test {
  protected:
    void SetUp() override {
        Viewer_Test::SetUp();
        Module_canoe::Reset_Logo_Globals();
    }
    void TearDown() override {
        Module_canoe::Reset_Logo_Globals();
        Viewer_Test::TearDown();
    }

    // Writes a two-colour picture file; the format follows the suffix.
    std::string picture_file(const std::string& name, QSize size) const {
        const fs::path path = home() / "logos" / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(two_colour_picture(size).save(QString::fromStdString(path.string())));
        return path.string();
    }

    std::string stored_logo() const {
        return Non_dependant::Read_Ini_Value("Canoe", "event_logo", Module_vek_Globals::g_Ini_Path,
                                             "(empty)");
    }

    // Settings > "Select Logo file", the dialog answering `answer`.
    void choose(Frm_kanot_2& form, std::optional<std::string> answer) {
        prompts->answer_file(std::move(answer));
        form.item_select_logo_file->trigger();
    }

    // What the logo box shows.
    static QImage shown(Frm_kanot_2& form) { return form.Picture_logo->grab().toImage(); }

    // The logo box shows a two-colour logo drawn at `drawn` in its top-left corner, and
    // nothing but its background beyond.
    static void expect_logo(Frm_kanot_2& form, QSize drawn) {
        ASSERT_TRUE(form.Picture_logo->isVisible());
        EXPECT_TRUE(Module_canoe::b_Logo_Present);
        const QImage box = shown(form);
        ASSERT_EQ(box.size(), QSize(121, 50));
        const int w = drawn.width();
        const int h = drawn.height();
        EXPECT_PRED2(near, box.pixel(1, 1), Logo_Red);
        EXPECT_PRED2(near, box.pixel(w / 4, h / 2), Logo_Red);
        EXPECT_PRED2(near, box.pixel(3 * w / 4, h / 2), Logo_Blue);
        EXPECT_PRED2(near, box.pixel(w - 2, h - 2), Logo_Blue);
        const QRgb background = form.Picture_logo->Back_Color().rgb();
        if (w < box.width()) {
            EXPECT_EQ(box.pixel(w, h / 2), background);
        }
        if (h < box.height()) {
            EXPECT_EQ(box.pixel(w / 2, h), background);
        }
        EXPECT_EQ(box.pixel(120, 49) == background, w < 121 || h < 50);
    }
};

TEST(Event_Logo_Scale, FitsThePictureWithItsProportionsKept) {
    struct Case {
        QSize picture;
        double scale;
    };
    const QSize box(121, 50);
    for (const Case& c : std::vector<Case>{
             {{242, 50}, 0.5},     // wide: the box's width limits
             {{121, 100}, 0.5},    // tall: the height limits
             {{484, 100}, 0.25},   // twice as wide as the box's proportions
             {{121, 50}, 1.0},     // the box's own size
             {{10, 5}, 10.0},      // small pictures are enlarged
             {{2420, 1000}, 0.05}  // equal ratios
         }) {
        EXPECT_DOUBLE_EQ(Event_Logo::Logo_Scale(c.picture, box), c.scale)
            << c.picture.width() << " x " << c.picture.height();
    }
}

TEST_F(Event_Logo_Test, ChosenLogoIsStoredAndShownScaled) {
    Frm_kanot_2& form = show();
    EXPECT_TRUE(form.Picture_logo->isHidden());
    Request_Recorder& dialog = Request_Recorder::install();
    // Twice as wide as the box's proportions: it fills the width and the upper half.
    const std::string logo = picture_file("regatta.bmp", {484, 100});
    form.Picture_logo->move(0, 0);

    choose(form, logo);

    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].title, "Select Logo File");
    EXPECT_EQ(dialog.requests[0].filter, "Picture file (*.jpg *.gif *.bmp)");
    // No logo yet: the dialog starts in the home folder.
    EXPECT_EQ(dialog.requests[0].folder, home().string() + "/");
    EXPECT_EQ(stored_logo(), logo);
    EXPECT_EQ(Module_canoe::g_Event_Logo_File, logo);
    expect_logo(form, {121, 25});
    // The column is laid out again: the logo box is back below "Options".
    EXPECT_EQ(form.Picture_logo->pos(), QPoint(586, 292));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Event_Logo_Test, DialogStartsInTheFolderOfThePresentLogo) {
    Frm_kanot_2& form = load();
    Request_Recorder& dialog = Request_Recorder::install();
    const std::vector<std::pair<std::string, std::string>> stored_and_folder{
        {"/srv/regatta/logos/club.jpg", "/srv/regatta/logos/"},
        {"D:\\Regatta\\logo.bmp", "D:\\Regatta\\"},  // written on Windows
    };
    for (const auto& [stored, folder] : stored_and_folder) {
        settings("[Canoe]\nevent_logo=" + stored + "\n");
        choose(form, std::nullopt);
        ASSERT_FALSE(dialog.requests.empty());
        EXPECT_EQ(dialog.requests.back().folder, folder) << stored;
    }
}

TEST_F(Event_Logo_Test, LogoIsLoadedAgainAtStart) {
    struct Case {
        const char* name;
        QSize picture;
        QSize drawn;
    };
    for (const Case& c : std::vector<Case>{
             {"wide.bmp", {484, 100}, {121, 25}},
             {"tall.jpg", {100, 200}, {25, 50}},
             {"small.png", {24, 10}, {120, 50}},  // enlarged to the box's height
         }) {
        SCOPED_TRACE(c.name);
        settings("[Canoe]\nevent_logo=" + picture_file(c.name, c.picture) + "\n");
        Frm_kanot_2& form = show();
        expect_logo(form, c.drawn);
        EXPECT_TRUE(reports.empty());
        Window_Registry::Discard_All();
    }
}

TEST_F(Event_Logo_Test, GifLogoIsShown) {
    if (!test_support::tool_available("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string bmp = picture_file("club.bmp", {242, 100});
    const std::string gif = (home() / "logos" / "club.gif").string();
    ASSERT_TRUE(test_support::run_tool({"ffmpeg", "-v", "error", "-y", "-i", bmp, gif}).ok());
    Frm_kanot_2& form = show();
    choose(form, gif);
    expect_logo(form, {121, 50});
}

TEST_F(Event_Logo_Test, CancelRemovesTheLogoAndALaterChoiceShowsItAgain) {
    const std::string logo = picture_file("regatta.bmp", {242, 100});
    settings("[Canoe]\nevent_logo=" + logo + "\n");
    Frm_kanot_2& form = show();
    ASSERT_TRUE(form.Picture_logo->isVisible());

    choose(form, std::nullopt);
    EXPECT_EQ(stored_logo(), "(empty)");
    EXPECT_NE(test_support::read_file(ini()).find("event_logo=\n"), std::string::npos);
    EXPECT_TRUE(form.Picture_logo->isHidden());
    EXPECT_FALSE(Module_canoe::b_Logo_Present);
    EXPECT_EQ(Module_canoe::g_Event_Logo_File, "N/A");

    choose(form, logo);
    expect_logo(form, {121, 50});
    EXPECT_TRUE(reports.empty());
}

TEST_F(Event_Logo_Test, MissingLogoFileHidesTheBoxWithoutAMessage) {
    const std::string logo = picture_file("regatta.bmp", {242, 100});
    settings("[Canoe]\nevent_logo=" + logo + "\n");
    fs::remove(logo);
    Frm_kanot_2& form = show();
    EXPECT_TRUE(form.Picture_logo->isHidden());
    EXPECT_FALSE(Module_canoe::b_Logo_Present);
    EXPECT_EQ(Module_canoe::g_Event_Logo_File, logo);

    // The same for a file that is gone by the time the dialog's choice is loaded.
    choose(form, (home() / "logos" / "gone.jpg").string());
    EXPECT_TRUE(form.Picture_logo->isHidden());
    EXPECT_FALSE(Module_canoe::b_Logo_Present);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->messages_shown().empty());
    EXPECT_EQ(program_ends, 0);
}

TEST_F(Event_Logo_Test, UnreadablePictureIsReportedAndLeavesNoLogo) {
    const std::string good = picture_file("regatta.bmp", {242, 100});
    const std::string broken = (home() / "logos" / "broken.jpg").string();
    test_support::write_file(broken, "this is no picture");
    settings("[Canoe]\nevent_logo=" + broken + "\n");

    Frm_kanot_2& form = show();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errnum, Event_Logo::Invalid_Picture);
    EXPECT_EQ(reports[0].errdesc, "Invalid picture");
    EXPECT_EQ(reports[0].errproc, "Load_logo of Form Frm_kanot_2");
    EXPECT_EQ(reports[0].err_extra, broken);
    // No logo to show nor to print; the load went on to its end.
    EXPECT_TRUE(form.Picture_logo->isHidden());
    EXPECT_FALSE(Module_canoe::b_Logo_Present);
    EXPECT_EQ(program_ends, 0);

    // The viewer goes on working: a good picture is taken at once.
    choose(form, good);
    expect_logo(form, {121, 50});
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Event_Logo_Test, MenuCommandTrapsAFailureAlsoInADevelopmentRun) {
    Frm_kanot_2& form = show();
    Module_vek_Globals::b_Compiled = false;
    const std::string broken = (home() / "logos" / "empty.gif").string();
    test_support::write_file(broken, "");

    choose(form, broken);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errnum, Event_Logo::Invalid_Picture);
    EXPECT_EQ(reports[0].errproc, "item_select_logo_file_Click of Form Frm_kanot_2");
    EXPECT_EQ(stored_logo(), broken);
    EXPECT_TRUE(form.Picture_logo->isHidden());
    EXPECT_FALSE(Module_canoe::b_Logo_Present);
}

}  // namespace
