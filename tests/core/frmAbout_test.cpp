/*
 * Drives the About window through Module_canoe::Show_About and checks what its labels, menus and
 * clicks then show or set off. The fixture fills the program's globals and installs recorders for
 * the specials hook and for error reports. Clock, printer, registry, control box and shell are
 * reached through platform calls that a test sets up itself. Such settings belong before the call
 * that reads them: globals before the first Show_About, and an answer to a message before the
 * action that opens it.
 */
#include "core/frmAbout.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/Error_Report_Call.h"
#include "core/Module_AppUserData.h"
#include "core/Module_canoe_Show_About.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Viewer_Menu_Hooks.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "platform/dv_codec.h"
#include "platform/printer.h"
#include "platform/registry_store.h"
#include "platform/shell_open.h"
#include "platform/vb_error.h"
#include "support/caption_fits.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::prompts::Answer;

std::string text_of(const QLabel* label) {
    return label->text().toStdString();
}

// Asks the menu's action, because a QMenu is itself a popup that counts as visible just while it
// is open. The entry in the bar follows the action.
bool shown_in_menu_bar(const QMenu* menu) {
    return menu->menuAction()->isVisible();
}

// The IPv4 addresses `hostname -I` lists (it leaves out loopback addresses).
std::vector<std::string> host_ipv4_addresses() {
    std::vector<std::string> addresses;
    // Empty output gives an empty list, which ShowAboutFillsEveryLine takes to mean that loopback
    // is the expected address.
    const auto listed = test_support::run_tool({"hostname", "-I"});
    std::istringstream words(listed.out);
    for (std::string word; words >> word;) {
        // A colon marks an IPv6 address, so such words are dropped.
        if (word.find(':') == std::string::npos) addresses.push_back(word);
    }
    return addresses;
}

// Gives the tests known globals and counts what the window sends out: calls of the specials hook
// in specials_shown, error reports in reports. A test still has to call Show_About itself, after
// changing any global whose effect it wants to see at load.
class frmAbout_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        // The base class goes first, so that its set-up is done when Get_AppData_Folder is asked
        // below.
        Temp_Home_Test::SetUp();
        using namespace Module_vek_Globals;
        g_Program_Name = "Kestrova, Full version";
        g_Computer_Name = "FINISH-PC";
        g_DV_FourCC = "CDVC";
        g_AppData_Folder = Module_AppUserData::Get_AppData_Folder();
        // The setter hands back the hook it replaces, which TearDown needs. The new hook holds a
        // pointer to this fixture and so must be taken out before the fixture goes.
        previous_hook_ = Viewer_Menu_Hooks::Set_Show_Specials_Hook([this] { ++specials_shown; });
        Set_Error_Reporter([this](const Error_Report_Call& call) { reports.push_back(call); });
    }
    void TearDown() override {
        Viewer_Menu_Hooks::Set_Show_Specials_Hook(previous_hook_);
        Temp_Home_Test::TearDown();
    }

    // Looks the window up anew on each call and dereferences the result unchecked, so Show_About
    // must have loaded the window first.
    frmAbout& about() { return *Window_Registry::Find<frmAbout>(); }

    int specials_shown = 0;
    std::vector<Error_Report_Call> reports;

  private:
    Viewer_Menu_Hooks::Hook previous_hook_;
};

TEST_F(frmAbout_Test, ShowAboutFillsEveryLine) {
    Module_canoe::Show_About();
    ASSERT_TRUE(Window_Registry::Find<frmAbout>());
    frmAbout& form = about();

    EXPECT_EQ(form.windowTitle(), "About Kestrova, Full version");
    EXPECT_EQ(text_of(form.Lbldescription), "Kestrova, Full version");
    EXPECT_EQ(text_of(form.Lblversion), "Version 3.0.25, Compile date: 2013-06-09 14:39");
    EXPECT_EQ(text_of(form.Lbl_filedate), "") << "a development run shows no file date";
    EXPECT_EQ(text_of(form.Lbldisclaimer), "(rights notice not set) www.example.org");
    EXPECT_EQ(text_of(form.Lbl_fourcc), "DV fourcc: CDVC");
    EXPECT_EQ(text_of(form.Lbl_vorncap), "VornCap: Kestrova capture 1.0");
    // The codec library's version is asked at run time, so a different installed library does not
    // break the comparison.
    EXPECT_EQ(text_of(form.Lbl_VOrnGraphics), "VornGraphics: Kestrova image routines 1.0, " +
                                                  platform::dv_codec::library_version());
    EXPECT_EQ(text_of(form.Label_phidget_version),
              platform::control_box::simulated::standard_version);
    // The long lines show whole (the box library's version on two lines).
    for (const QLabel* line :
         {form.Lblversion, form.Lbldisclaimer, form.Lbl_fourcc, form.Lbl_vorncap,
          form.Lbl_VOrnGraphics, form.Label_phidget_version}) {
        EXPECT_TRUE(test_support::Caption_Fits(*line));
    }
    EXPECT_EQ(text_of(form.Label_userapp),
              "User appdata at: \n" + Module_vek_Globals::g_AppData_Folder);
    EXPECT_EQ(form.Description(), "Kestrova, full version");

    // The local address is one the system itself lists, or loopback without any.
    const std::string ip = text_of(form.Lbl_IP);
    ASSERT_TRUE(ip.starts_with("Local IP address = ")) << ip;
    // Cuts off the fixed prefix checked just above, leaving the bare address to compare with the
    // system's list.
    const std::string address = ip.substr(std::string("Local IP address = ").size());
    // Without the hostname tool there is nothing to compare with, and the prefix is then the whole
    // check.
    if (test_support::tool_available("hostname")) {
        const auto listed = host_ipv4_addresses();
        if (listed.empty()) {
            EXPECT_EQ(address, "127.0.0.1");
        } else {
            EXPECT_NE(std::find(listed.begin(), listed.end(), address), listed.end()) << address;
        }
    }

    // The product picture, centred in the window's width.
    ASSERT_FALSE(form.Picture_product->pixmap().isNull());
    EXPECT_EQ(form.Picture_product->size(), QSize(200, 109));
    // Integer division rounds down: a central widget 501 wide would put the picture at x = 150.
    EXPECT_EQ(form.Picture_product->x(), (form.centralWidget()->width() - 200) / 2);

    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(shown_in_menu_bar(form.menu_debug));
    EXPECT_FALSE(shown_in_menu_bar(form.Menu_sources));
    EXPECT_TRUE(shown_in_menu_bar(form.Menu_Form));
    EXPECT_TRUE(prompts->shown().empty());
}

// Both globals are changed before the window loads. With b_Compiled set, the date line that a
// development run leaves empty is filled; with no codec, the fourcc line is wholly empty, without
// its "DV fourcc: " prefix.
TEST_F(frmAbout_Test, BuiltProgramShowsItsFileDateAndNoCodecWithoutOne) {
    Module_vek_Globals::b_Compiled = true;
    Module_vek_Globals::g_DV_FourCC.clear();
    Module_canoe::Show_About();
    EXPECT_TRUE(std::regex_match(text_of(about().Lbl_filedate),
                                 std::regex(R"(\.exe Filedate = \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << text_of(about().Lbl_filedate);
    EXPECT_EQ(text_of(about().Lbl_fourcc), "");
}

// The three shows work on one loaded window, so they also prove that the library is asked again on
// each show. The valid version in the middle makes the last step meaningful: the old text has to
// be replaced, not merely left from the first show.
TEST_F(frmAbout_Test, ControlBoxLibraryThatCannotBeAsked) {
    namespace box = platform::control_box::simulated;
    box::set_library_version(std::nullopt);
    Module_canoe::Show_About();
    EXPECT_EQ(text_of(about().Label_phidget_version), "No Phidget driver found");
    box::set_library_version("Phidget21 - Version 2.1.7");
    Module_canoe::Show_About();
    EXPECT_EQ(text_of(about().Label_phidget_version), "Phidget21 - Version 2.1.7");
    box::set_library_installed(false);
    Module_canoe::Show_About();
    EXPECT_EQ(text_of(about().Label_phidget_version), "No Phidget driver found");
}

TEST_F(frmAbout_Test, OkHidesAndTheNextShowOnlyRefreshes) {
    Module_canoe::Show_About();
    QTest::mouseClick(about().Command_OK, Qt::LeftButton);
    ASSERT_TRUE(Window_Registry::Find<frmAbout>()) << "Ok keeps the window loaded";
    EXPECT_FALSE(about().isVisible());

    // What the load step wrote stays; what Show_About sets is set again.
    Module_vek_Globals::g_Program_Name = "Other name";
    Module_vek_Globals::g_DV_FourCC = "dvsd";
    Module_vek_Globals::g_AppData_Folder = (home() / "elsewhere").string();
    about().Lbl_vorncap->clear();
    Module_canoe::Show_About();
    EXPECT_TRUE(about().isVisible());
    EXPECT_EQ(about().windowTitle(), "About Kestrova, Full version");
    EXPECT_EQ(text_of(about().Lbldescription), "Kestrova, Full version");
    EXPECT_EQ(text_of(about().Lbl_fourcc), "DV fourcc: CDVC");
    EXPECT_EQ(text_of(about().Lbl_vorncap), "VornCap: Kestrova capture 1.0");
    EXPECT_EQ(text_of(about().Label_userapp),
              "User appdata at: \n" + (home() / "elsewhere").string());
}

TEST_F(frmAbout_Test, FormMenuShowsDebugOnlyWithCtrlHeld) {
    Module_canoe::Show_About();
    frmAbout& form = about();
    QTest::keyPress(&form, Qt::Key_Control, Qt::ControlModifier);
    // Emitting the signal runs the window's handler without opening a real popup. The key event
    // has to come first, because the handler decides by whether Ctrl is held at that moment.
    emit form.Menu_Form->aboutToShow();
    EXPECT_TRUE(shown_in_menu_bar(form.menu_debug));
    QTest::keyRelease(&form, Qt::Key_Control);
    emit form.Menu_Form->aboutToShow();
    EXPECT_FALSE(shown_in_menu_bar(form.menu_debug)) << "opened again without Ctrl";
}

TEST_F(frmAbout_Test, DateFormatsMessageShowsTheSystemAndFixedForms) {
    // One-digit month, day, hour, minute and second show whether the fixed forms pad with zeros:
    // 9:05:04 on 7 March must give "2026-03-07 09:05:04".
    platform::clock::use_fake(1000, {2026, 3, 7, 9, 5, 4, 0});
    Module_canoe::Show_About();
    // The answer is queued before the trigger, because the message opens inside it.
    prompts->answer_message(Answer::OK);
    about().item_date_formats->trigger();
    ASSERT_EQ(prompts->shown().size(), 1u);
    const auto& shown = prompts->shown().front();
    EXPECT_EQ(shown.buttons, platform::prompts::Buttons::OK);
    // The first three lines depend on the system's formats, so the pattern is loose there. The
    // time needs 9, 05 and 04 in that order, which accepts both "9:05:04 AM" and "09:05:04". The
    // two ISO lines must match exactly.
    EXPECT_TRUE(
        std::regex_match(shown.text, std::regex("date = [^\r\n]+\r\n"
                                                "time = [^\r\n]*9[^\r\n]*05[^\r\n]*04[^\r\n]*\r\n"
                                                "now = [^\r\n]+\r\n"
                                                "ISODate = 2026-03-07\r\n"
                                                "ISOnow = 2026-03-07 09:05:04\r\n")))
        << shown.text;
}

TEST_F(frmAbout_Test, VideoSourcesMessageIsShownAndCopiedToTheClipboard) {
    platform::clock::use_fake(1000, {2026, 3, 7, 9, 5, 4, 0});
    Module_canoe::g_Video_Sources_Text = "video:0 Test pattern\r\nvideo:1 DV file";
    Module_canoe::Show_About();
    // The sources menu starts hidden, as ShowAboutFillsEveryLine checks, and this call brings it
    // into the bar.
    about().Show_sources();
    EXPECT_TRUE(shown_in_menu_bar(about().Menu_sources));
    prompts->answer_message(Answer::OK);
    about().item_video_sources->trigger();

    // Time and computer name head the text. Message and clipboard must both hold this same string,
    // line ends included.
    const std::string expected =
        "Video sources at: 2026-03-07 09:05:04\r\nFINISH-PC\r\n"
        "video:0 Test pattern\r\nvideo:1 DV file";
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().text, expected);
    EXPECT_EQ(prompts->shown().front().title, "Video sources, data is copied to Clipboard!");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(frmAbout_Test, ClickOnTheAppDataLineOpensThatFolder) {
    // The space in the name is deliberate: the opener must receive it as "%20", while decoding the
    // URL must give back the plain path.
    const fs::path folder = home() / "app data";
    fs::create_directories(folder);
    Module_vek_Globals::g_AppData_Folder = folder.string();
    std::vector<std::string> opened;
    // Takes the place of the real opener, so the click starts no file manager; returning true
    // reports success to the caller.
    platform::shell_open::set_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Module_canoe::Show_About();
    EXPECT_EQ(about().Label_userapp->toolTip(), "Click to open this folder!");
    QTest::mouseClick(about().Label_userapp, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(), folder.string());
    EXPECT_NE(opened[0].find("app%20data"), std::string::npos) << opened[0];
}

TEST_F(frmAbout_Test, CtrlClickOnTheCompanyPictureRevealsTheViewersSpecials) {
    Module_canoe::Show_About();
    QTest::mouseClick(about().Picture_company, Qt::LeftButton);
    EXPECT_EQ(specials_shown, 0) << "a plain click does nothing";
    QTest::mouseClick(about().Picture_company, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(specials_shown, 1);

    // Before any viewer is connected the click does no harm.
    Viewer_Menu_Hooks::Set_Show_Specials_Hook({});
    QTest::mouseClick(about().Picture_company, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(reports.empty());
    QTest::mouseClick(about().Picture_company, Qt::LeftButton);  // Ctrl let go
}

// The page holds the window's picture at the screen's size: the picture that pdfimages
// takes out of the printed file is the window as grabbed, up to the file's compression.
TEST_F(frmAbout_Test, PrintPutsTheWindowsPictureOnThePage) {
    if (!test_support::tool_available("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    const fs::path pdf = home() / "about.pdf";
    platform::printer::use_pdf_file(pdf);
    Module_canoe::Show_About();
    // Both pictures are brought to RGB888, three bytes a pixel, so that they can be compared byte
    // by byte below.
    const QImage window = about().grab().toImage().convertToFormat(QImage::Format_RGB888);
    about().item_print->trigger();
    EXPECT_TRUE(reports.empty());

    const auto listed = test_support::run_tool({"pdfimages", "-list", pdf.string()});
    ASSERT_TRUE(listed.ok()) << listed.err;
    // One picture of the window's size, at 96 pixels an inch.
    const std::regex row("image\\s+" + std::to_string(window.width()) + "\\s+" +
                         std::to_string(window.height()) + "\\s.*\\s96\\s+96\\s");
    EXPECT_TRUE(std::regex_search(listed.out, row)) << listed.out;

    const auto taken =
        test_support::run_tool({"pdfimages", "-png", pdf.string(), (home() / "printed").string()});
    ASSERT_TRUE(taken.ok()) << taken.err;
    // pdfimages adds a number and extension to the prefix it was given, so the first picture is
    // printed-000.png.
    const QImage printed = QImage(QString::fromStdString((home() / "printed-000.png").string()))
                               .convertToFormat(QImage::Format_RGB888);
    // Must stop the test on a mismatch, since the loop reads both pictures by the window's width
    // and height.
    ASSERT_EQ(printed.size(), window.size());
    double difference = 0;
    for (int y = 0; y < window.height(); ++y) {
        // Rows are fetched one at a time because QImage may pad each to a four-byte boundary; the
        // padding stays out of the sum.
        const uchar* a = window.constScanLine(y);
        const uchar* b = printed.constScanLine(y);
        for (int x = 0; x < window.width() * 3; ++x) difference += std::abs(a[x] - b[x]);
    }
    // The mean difference per colour byte must stay under 4 of 255. For a 400 by 300 window that
    // is 360,000 bytes and a total below 1,440,000.
    EXPECT_LT(difference / (window.width() * window.height() * 3.0), 4.0);
}

// No PDF file is set here, so printing fails. The error must arrive through the reporter, once,
// and not escape from trigger() as an exception.
TEST_F(frmAbout_Test, PrintWithoutPrinterIsReportedAsPrinterError) {
    Module_canoe::Show_About();
    about().item_print->trigger();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errnum, 482);
    EXPECT_EQ(reports[0].errdesc, "Printer error");
    EXPECT_EQ(reports[0].errproc, "item_print_Click of Form frmAbout");
}

TEST_F(frmAbout_Test, UnknownPictureIsRefused) {
    Module_canoe::Show_About();
    // Called directly, the loader lets its error through to the caller, so it is caught here and
    // not looked for in reports.
    try {
        about().Load_Product_Picture("NO_SUCH_PICTURE");
        ADD_FAILURE() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), 326);
    }
}

namespace reg = platform::registry_store;
const auto HKLM_root = static_cast<int32_t>(reg::HKEY_LOCAL_MACHINE);
// StartSysInfo is tested with two entries: PATH under this key names the program itself, while
// MSINFO under the next key names just a folder to look in.
const std::string msinfo_key = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string location_key = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Writes a value under the local machine root, creating the key first. Repeated calls for one key
// are expected to succeed. The data is taken with its length, so zero bytes inside it survive. A
// failed assertion leaves this helper but not the calling test.
void store(const std::string& key, const std::string& name, uint32_t type, std::string data) {
    ASSERT_EQ(reg::create_key(reg::HKEY_LOCAL_MACHINE, key), reg::reg_error::Success);
    ASSERT_EQ(reg::set_value(reg::HKEY_LOCAL_MACHINE, key, name, {type, std::move(data)}),
              reg::reg_error::Success);
}

TEST_F(frmAbout_Test, RegistryValuesByType) {
    // The length is given because a plain literal would end at the zero: eight characters and the
    // terminator make 9. The terminator must be gone from the value read back.
    store("SOFTWARE\\Test", "zero ended", reg::REG_SZ, std::string("C:\\Tools\0", 9));
    store("SOFTWARE\\Test", "no zero", reg::REG_SZ, "C:\\Tools");
    // Stored lowest byte first, FE FF FF FF is 0xFFFFFFFE, which reads as -2 when taken as signed.
    store("SOFTWARE\\Test", "number", reg::REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4));
    store("SOFTWARE\\Test", "binary", reg::REG_BINARY, "\x01\x02");
    store("SOFTWARE\\Test", "too long", reg::REG_SZ, std::string(1025, 'x'));
    Module_canoe::Show_About();
    struct Case {
        const char* key;
        const char* name;
        bool found;
        const char* value;
    };
    for (const Case c : {
             Case{"SOFTWARE\\Test", "zero ended", true, "C:\\Tools"},
             Case{"SOFTWARE\\Test", "no zero", true, "C:\\Tools"},
             Case{"SOFTWARE\\Test", "number", true, "-2"},
             Case{"SOFTWARE\\Test", "binary", true, "before"},  // left as it was
             Case{"SOFTWARE\\Test", "too long", false, ""},
             Case{"SOFTWARE\\Test", "missing", false, ""},
             Case{"SOFTWARE\\Missing", "number", false, ""},
         }) {
        // The preset text tells two outcomes apart: a failed read empties the value, while a
        // binary entry reports success and leaves "before" in place.
        std::string value = "before";
        EXPECT_EQ(about().GetKeyValue(HKLM_root, c.key, c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(frmAbout_Test, SystemInformationProgramFromTheRegistry) {
    Module_canoe::Show_About();
    // Nothing registered.
    prompts->answer_message(Answer::OK);
    about().StartSysInfo();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"System Information Is Unavailable At This Time"});

    // A folder without the program.
    store(location_key, "MSINFO", reg::REG_SZ, home().string());
    prompts->answer_message(Answer::OK);
    about().StartSysInfo();
    // The list of messages grows through the test, so two means that this step added one.
    EXPECT_EQ(prompts->messages_shown().size(), 2u);

    // A program that starts: no message.
    const auto true_program = test_support::run_tool({"sh", "-c", "command -v true"});
    if (!true_program.ok()) GTEST_SKIP() << "no true program";
    // Keeps the first line of the output without its line end. The folder stored earlier is still
    // registered, so a start without a message shows that PATH is used even so.
    store(msinfo_key, "PATH", reg::REG_SZ, true_program.out.substr(0, true_program.out.find('\n')));
    about().StartSysInfo();
    EXPECT_EQ(prompts->messages_shown().size(), 2u);
}

}  // namespace
