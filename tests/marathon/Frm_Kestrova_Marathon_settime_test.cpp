// The marathon set-time window and the duplicate-entry dialog, through the program's own
// installation with the viewer showing real recordings: the result file begun or
// continued at load, "Set time" writing one entry that a reload finds, a second "Set time"
// for the same heat and competitor opening the dialog with its four choices, and "Close
// result file".
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/frm_dualentry.h"
#include "marathon_test_support.h"
#include "marathon_window_test_support.h"
#include "platform/clock.h"
#include "platform/drive_type.h"
#include "recording/obj_AVI.h"
#include "results/Class_Kestrova_result_XML.h"
#include "results/Frm_results.h"
#include "support/caption_fits.h"
#include "support/temp_home.h"
#include "support/window_manager_close.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Field.h"

namespace {

using marathon_test::age_file;
using marathon_test::stored_file;
using marathon_test::Stored_File;
using marathon_window_test::Marathon_Window_Test;
using marathon_window_test::text;
using platform::prompts::Answer;

class Settime_Test : public Marathon_Window_Test {
  protected:
    void SetUp() override {
        Marathon_Window_Test::SetUp();
        write_marathon_file(marathon_path());
        for (const char* name : {"heatA.ve2", "heatB.ve2"}) {
            test_support::write_file(
                path(name),
                recording_test::container_bytes(
                    recording_test::header_text([](Cls_XML_header& h) { h.Frames_no(2); }),
                    recording_test::pattern_frames(2)));
        }
    }

    // The viewer in marathon mode (which loads the marathon and set-time windows), heat 7
    // clicked in the marathon window.
    Frm_Kestrova_Marathon_settime& marathon_mode() {
        viewer().item_Marathon->trigger();
        click_heat(6);
        return settime();
    }

    Frm_kanot_2& viewer() { return Window_Registry::Form<Frm_kanot_2>(); }

    // The viewer shows field `field` of the recording.
    void show_field(const std::string& name, int field) {
        viewer().Handle_Open_File(path(name));
        viewer().Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(viewer());
    }

    // "Set time" for a competitor with an elapsed time on show.
    void set_time(const std::string& competitor, const std::string& elapsed) {
        settime().Text_kanoe_num->setText(QString::fromStdString(competitor));
        settime().Label_elapsed->setText(QString::fromStdString(elapsed));
        settime().Command_XML->click();
    }

    std::string entry(const std::string& competitor, const std::string& child) const {
        return xpath(result_path(), "string(//result[@id='17']/competitor[@nbr='" + competitor +
                                        "']/" + child + ")");
    }

    // Runs `act` on the duplicate-entry dialog once it is shown by the next "Set time".
    void on_dialog(std::function<void(frm_dualentry&)> act) {
        QTimer::singleShot(0, [this, act] {
            frm_dualentry* dialog = Window_Registry::Find<frm_dualentry>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isVisible());
            act(*dialog);
            dialog_seen = true;
        });
    }

    // Set time and the two older writers each refuse the selected heat with `refusal`, and
    // neither older writer's file is made.
    void expect_every_writer_refuses(Frm_Kestrova_Marathon_settime& w, const std::string& refusal) {
        for (int answer = 0; answer < 3; ++answer) prompts->answer_message(Answer::OK);
        QTest::mouseClick(w.Command_XML, Qt::LeftButton);
        EXPECT_EQ(prompts->messages_shown().back(), refusal);
        w.Add_Marathon_CSV_Entry();
        EXPECT_EQ(prompts->messages_shown().back(), refusal);
        w.Add_Marathon_Result();
        EXPECT_EQ(prompts->messages_shown().back(), refusal);
        EXPECT_FALSE(std::filesystem::exists(data_folder() / "marathon_results.csv"));
        EXPECT_FALSE(std::filesystem::exists(data_folder() / "marathon_results.xml"));
    }

    bool dialog_seen = false;
};

TEST_F(Settime_Test, FirstLoadBeginsAnEmptyResultFile) {
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = settime();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Created a new Marathon result file"});
    EXPECT_EQ(text(w.windowTitle()), "Kestrova Marathon set time");
    EXPECT_EQ(xpath(result_path(), "string(//racetype)"), "marathon");
    EXPECT_EQ(xpath(result_path(), "string(//lastfile)"), "false");
    EXPECT_EQ(xpath(result_path(), "string(//backofficehost)"), "FINISH-PC");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "0");
    EXPECT_EQ(text(w.Label_num_competitors->text()), "0 entries");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Settime_Test, SetTimeWritesTheEntryAndAReloadFindsIt) {
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    EXPECT_EQ(text(w.Lbl_heatID->text()), "17");
    EXPECT_EQ(text(w.Lbl_heatname->text()), "C2 Mixed");
    w.Label_starttime->setText("10:00:00");
    show_field("heatA.ve2", 3);
    EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0003");

    set_time("12", " 1:05:23,44");
    EXPECT_EQ(entry("12", "elapsed_time"), "1:05:23,44");
    EXPECT_EQ(entry("12", "video_file"), path("heatA.ve2"));
    EXPECT_EQ(entry("12", "video_frame"), "0003");
    EXPECT_EQ(xpath(result_path(), "string(//heat[@id='17']/@start_time)"), "10:00:00");
    EXPECT_EQ(xpath(result_path(), "string(//heat[@id='17']/@name)"), "C2 Mixed");
    EXPECT_EQ(text(w.Label_num_competitors->text()), "1 entries");

    // The same number in another heat is another entry (heat 9, numbered and started here).
    marathon().Text_heat[8]->setText("19");
    marathon().Text_start[8]->setText("10:05:00");
    click_heat(8);
    set_time("12", " 1:06:00,00");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "2");

    // The file on disk holds the entries: a new window life continues it.
    Class_Kestrova_result_XML reloaded;
    reloaded.Load_Existing_XML(result_path().string());
    std::string file;
    int32_t field = 0;
    reloaded.Read_Competitor_node("17", "12", file, field);
    EXPECT_EQ(file, path("heatA.ve2"));
    EXPECT_EQ(field, 3);
    Window_Registry::Discard_All();
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& again = settime();
    EXPECT_EQ(prompts->messages_shown().back(),
              "Loaded existing Marathon results file\r\n2 Competitor entries");
    EXPECT_EQ(text(again.Label_num_competitors->text()), "2 entries");

    // No competitor, no entry.
    prompts->answer_message(Answer::OK);
    again.Text_kanoe_num->clear();
    again.Command_XML->click();
    EXPECT_EQ(prompts->messages_shown().back(), "No competitor entered!");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "2");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Settime_Test, AHeatSelectedBeforeMarathonModeIsTheHeatTimesAreSetFor) {
    // Heat 7 is chosen in the marathon window (as the capture window's start uses it)
    // before the viewer goes into marathon mode.
    click_heat(6);
    prompts->answer_message(Answer::OK);
    viewer().item_Marathon->trigger();
    Frm_Kestrova_Marathon_settime& w = settime();
    EXPECT_EQ(text(w.Lbl_heatID->text()), "17");
    EXPECT_EQ(text(w.Lbl_heatname->text()), "C2 Mixed");

    show_field("heatA.ve2", 3);
    set_time("12", " 1:05:23,44");
    EXPECT_EQ(entry("12", "elapsed_time"), "1:05:23,44");
    EXPECT_EQ(xpath(result_path(), "count(//heat)"), "1");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Settime_Test, DuplicateOpensTheDialogWhoseChoicesDoWhatTheySay) {
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    set_time("12", " 1:05:23,44");
    const std::string file_after_first = test_support::read_file(result_path());
    std::string on_show;

    // The same competitor again, now at field 2 of the other recording.
    show_field("heatB.ve2", 2);
    on_dialog([&](frm_dualentry& d) {
        // Above the set-time window, which stays on top.
        EXPECT_EQ(d.windowHandle()->transientParent(), w.windowHandle());
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(test_support::read_file(result_path()), file_after_first);
        EXPECT_TRUE(d.Command_show_old->isEnabled());
        EXPECT_FALSE(d.Command_show_current->isEnabled());
        d.Command_show_old->click();
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), path("heatA.ve2"));
        EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0003");
        EXPECT_FALSE(d.Command_show_old->isEnabled());
        EXPECT_TRUE(d.Command_show_current->isEnabled());
        d.Command_show_current->click();
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), path("heatB.ve2"));
        EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0002");
        on_show = text(w.Label_elapsed->text());
        prompts->answer_message(Answer::OK);
        d.Override->click();
    });
    set_time("12", " 1:06:10,00");
    EXPECT_TRUE(dialog_seen);
    EXPECT_EQ(prompts->messages_shown().back(), "New result saved");
    EXPECT_EQ(entry("12", "video_file"), path("heatB.ve2"));
    EXPECT_EQ(entry("12", "video_frame"), "0002");
    // The override writes the elapsed time on show, as the viewer's field gave it.
    EXPECT_EQ(entry("12", "elapsed_time"), on_show);
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "1");
    EXPECT_EQ(w.m_Earlier_File, path("heatA.ve2"));
    EXPECT_EQ(w.m_Earlier_Field, 3);

    // "Show earlier entry", then "Do nothing": the viewer stays on the earlier entry's
    // field and the file as it was; the dialog stays loaded with its buttons so.
    const std::string file_after_override = test_support::read_file(result_path());
    dialog_seen = false;
    show_field("heatA.ve2", 4);
    on_dialog([&](frm_dualentry& d) {
        // Every caption of the dialog shows whole.
        for (const QWidget* control :
             std::initializer_list<const QWidget*>{d.Label_errormsg, d.Override, d.CancelButton,
                                                   d.Command_show_old, d.Command_show_current}) {
            EXPECT_TRUE(test_support::Caption_Fits(*control));
        }
        d.Command_show_old->click();
        d.CancelButton->click();
    });
    set_time("12", " 1:07:00,00");
    EXPECT_TRUE(dialog_seen);
    EXPECT_EQ(test_support::read_file(result_path()), file_after_override);
    EXPECT_EQ(Module_recording::obj_AVI().File_name(), path("heatB.ve2"));
    EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0002");
    frm_dualentry* kept = Window_Registry::Find<frm_dualentry>();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->Command_show_old->isEnabled());

    // The close box shows the current position again and unloads the dialog.
    dialog_seen = false;
    on_dialog([&](frm_dualentry& d) { d.close(); });
    set_time("12", " 1:07:00,00");
    EXPECT_TRUE(dialog_seen);
    EXPECT_EQ(Module_recording::obj_AVI().File_name(), path("heatA.ve2"));
    EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0004");
    EXPECT_EQ(Window_Registry::Find<frm_dualentry>(), nullptr);
    EXPECT_EQ(test_support::read_file(result_path()), file_after_override);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Settime_Test, ACloseFromTheWindowManagerLeavesMarathonMode) {
    // Viewing mode: the viewer on show, which the result window comes back beside.
    viewer().show();
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    w.move(150, 90);
    QWidget* marathon = Window_Registry::Find(Form_Kestrova_marathon::Form_Name);
    ASSERT_NE(marathon, nullptr);
    ASSERT_TRUE(marathon->isVisible());

    test_support::Close_From_Window_Manager(w);
    EXPECT_FALSE(viewer().item_Marathon->isChecked());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(marathon->isVisible());
    QWidget* results = Window_Registry::Find(Frm_results::Form_Name);
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(viewer().Lbl_elapsed_time->isEnabled());
    EXPECT_EQ(Non_dependant::Read_Ini_Value("windowpos", "Frm_Kestrova_Marathon_settime",
                                            Module_vek_Globals::g_Ini_Path, "<none>"),
              "2250,1350,0,0");

    // Marathon mode again brings the window back.
    viewer().item_Marathon->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(reports.empty());
}

// The window stays on top: stored where the marathon window's clock and Start button now
// stand, it opens where it covers none of the marathon window's controls, nor the viewer's
// where the screen has room.
TEST_F(Settime_Test, ItOpensClearOfTheMarathonWindowsControls) {
    Form_Kestrova_marathon& list = marathon();
    list.show();
    viewer().show();
    const QPoint clock = list.Label_PC_time->mapToGlobal(QPoint(0, 0));
    Non_dependant::Write_Ini_Value(
        "windowpos", "Frm_Kestrova_Marathon_settime",
        std::to_string(clock.x() * 15) + "," + std::to_string(clock.y() * 15) + ",0,0",
        Module_vek_Globals::g_Ini_Path);
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    ASSERT_TRUE(w.isVisible());
    for (const QWidget* other : std::initializer_list<const QWidget*>{&list, &viewer()}) {
        for (const QRect& control : Window_Position::Controls_Of(*other)) {
            EXPECT_FALSE(control.intersects(w.frameGeometry()))
                << other->objectName().toStdString() << " control at " << control.x() << ","
                << control.y();
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Settime_Test, CloseResultFileMovesItUnderItsDateAndBeginsANewOne) {
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    set_time("12", " 1:05:23,44");
    platform::clock::use_fake(5000, {2013, 6, 9, 14, 39, 5, 0});

    prompts->answer_message(Answer::OK);
    w.Command_close->click();
    EXPECT_EQ(prompts->messages_shown().back(), "The result file is now closed");
    const auto closed = data_folder() / "MarathonResults130609143905 .xml";
    ASSERT_TRUE(std::filesystem::exists(closed));
    EXPECT_EQ(xpath(closed, "string(//lastfile)"), "true");
    EXPECT_EQ(xpath(closed, "count(//competitor)"), "1");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "0");
    EXPECT_EQ(xpath(result_path(), "string(//lastfile)"), "false");
    EXPECT_EQ(text(w.Label_num_competitors->text()), "0 entries");

    // A closed file of that name exists already: nothing is replaced, and the race goes on
    // in its file with the entry it has.
    set_time("14", " 1:08:00,00");
    w.Command_close->click();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errnum, 58);
    EXPECT_EQ(xpath(closed, "count(//competitor)"), "1");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "1");
    EXPECT_EQ(xpath(result_path(), "string(//lastfile)"), "false");
}

TEST_F(Settime_Test, AnUnreadableResultFileIsKeptAsideAndANewOneBegun) {
    test_support::write_file(result_path(), "<race><results><result id='1'>");
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = settime();
    const std::string message = prompts->messages_shown().back();
    EXPECT_NE(message.find("could not be read"), std::string::npos) << message;
    const auto kept = result_path().string() + ".damaged-20240501101500";
    EXPECT_EQ(test_support::read_file(kept), "<race><results><result id='1'>");
    EXPECT_EQ(xpath(result_path(), "string(//racetype)"), "marathon");
    EXPECT_EQ(text(w.Label_num_competitors->text()), "0 entries");
    EXPECT_TRUE(reports.empty());
}

}  // namespace

namespace {

// A click on the marathon window's column heading leaves no heat selected. The viewer
// then goes on showing fields in marathon mode, also after leaving and entering it again,
// and leaves the set-time labels as they were; "Set time" and the older writers say that
// no heat is selected and write nothing, until a heat is clicked again.
TEST_F(Settime_Test, WithNoHeatSelectedFieldsAreShownAndTimesAreNotSet) {
    const std::string no_heat = "No heat selected! Click the heat's number in the marathon window.";
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    const auto labels = [&w] {
        return std::vector<std::string>{text(w.Label_heattime->text()),
                                        text(w.Label_starttime->text()),
                                        text(w.Label_elapsed->text())};
    };
    const std::vector<std::string> shown = labels();
    EXPECT_EQ(shown[1], "10:00:00");

    QTest::mouseClick(marathon().Label_heats, Qt::LeftButton);
    ASSERT_EQ(marathon().last_Selected_Heat, 0);
    QTest::keyClick(viewer().Slider_PLAY, Qt::Key_Right);
    EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0004");
    viewer().item_Marathon->trigger();
    EXPECT_FALSE(w.isVisible());
    viewer().item_Marathon->trigger();
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(viewer().Slider_PLAY, Qt::Key_Left);
    EXPECT_EQ(text(viewer().Lbl_frameno->text()), "0003");
    EXPECT_EQ(labels(), shown);
    EXPECT_TRUE(reports.empty());

    prompts->answer_message(Answer::OK);
    w.Text_kanoe_num->setText("12");
    QTest::mouseClick(w.Command_XML, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown().back(), no_heat);
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "0");
    EXPECT_EQ(text(w.Label_num_competitors->text()), "0 entries");
    prompts->answer_message(Answer::OK);
    w.Add_Marathon_CSV_Entry();
    EXPECT_EQ(prompts->messages_shown().back(), no_heat);
    EXPECT_FALSE(std::filesystem::exists(data_folder() / "marathon_results.csv"));
    prompts->answer_message(Answer::OK);
    w.Add_Marathon_Result();
    EXPECT_EQ(prompts->messages_shown().back(), no_heat);
    EXPECT_FALSE(std::filesystem::exists(data_folder() / "marathon_results.xml"));

    // Heat 7 clicked again: the time is set for the field on show.
    click_heat(6);
    w.Text_kanoe_num->setText("13");
    QTest::mouseClick(w.Command_XML, Qt::LeftButton);
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "1");
    EXPECT_EQ(entry("13", "video_frame"), "0003");
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

// A label's text as "Set time" stores it, without its leading blanks.
std::string stored_form(const std::string& label) {
    return label.substr(std::min(label.find_first_not_of(' '), label.size()));
}

// What the labels of the set-time window show, heat ID to elapsed time.
std::vector<std::string> labels_of(const Frm_Kestrova_Marathon_settime& w) {
    return {text(w.Lbl_heatID->text()), text(w.Lbl_heatname->text()),
            text(w.Label_starttime->text()), text(w.Label_heattime->text()),
            text(w.Label_elapsed->text())};
}

// "Set time" and the older writers store a time only for a heat whose start box holds a
// time of day, from which the viewer takes the elapsed time. For a heat without one they
// say so and write nothing, and the set-time window shows the heat with no times, also
// when the viewer shows another field; the heat selected before keeps its times to
// itself. A start the viewer reads, in any of its forms, is stored with the elapsed time
// on show.
TEST_F(Settime_Test, ATimeIsSetOnlyForAHeatWithAStartTimeOfDay) {
    const std::string no_start =
        "Heat 18 has no start time! Start it in the marathon window first.";
    const auto unreadable = [](const std::string& start) {
        return "Heat 18 has no start time that can be read: \"" + start +
               "\" is not a time of day! Correct it in the marathon window first.";
    };
    struct Case {
        std::string start;    // typed into heat 8's start box
        std::string refusal;  // empty: the time is stored
    };
    const std::vector<Case> cases = {
        {"", no_start},
        {"   ", no_start},
        {"soon", unreadable("soon")},
        {"25:00:00", unreadable("25:00:00")},
        {"10:20:00x", unreadable("10:20:00x")},
        {"2024-05-01", unreadable("2024-05-01")},
        {"10:20:00", ""},
        {"2024-05-01 10:20:00", ""},
        {"10:20 AM", ""},
    };
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    const std::string heat_7_elapsed = text(w.Label_elapsed->text());
    marathon().Text_heat[7]->setText("18");
    marathon().Text_heat_name[7]->setText("K1 Junior");

    int stored = 0;
    std::vector<std::string> elapsed_stored;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("start \"" + c.start + "\"");
        const std::string competitor = std::to_string(201 + i);
        // Heat 7, started, is on show before heat 8 is clicked.
        click_heat(6);
        EXPECT_EQ(text(w.Label_starttime->text()), "10:00:00");
        marathon().Text_start[7]->setText(QString::fromStdString(c.start));
        click_heat(7);
        EXPECT_EQ(text(w.Lbl_heatID->text()), "18");
        EXPECT_EQ(text(w.Lbl_heatname->text()), "K1 Junior");
        w.Text_kanoe_num->setText(QString::fromStdString(competitor));
        if (!c.refusal.empty()) {
            QTest::keyClick(viewer().Slider_PLAY, Qt::Key_Right);
            QTest::keyClick(viewer().Slider_PLAY, Qt::Key_Left);
            EXPECT_EQ(labels_of(w), (std::vector<std::string>{"18", "K1 Junior", "", "", ""}));
            expect_every_writer_refuses(w, c.refusal);
            EXPECT_EQ(xpath(result_path(), "count(//competitor)"), std::to_string(stored));
            continue;
        }
        EXPECT_EQ(text(w.Label_starttime->text()), c.start);
        const std::string on_show = text(w.Label_elapsed->text());
        EXPECT_NE(on_show, "");
        EXPECT_NE(on_show, heat_7_elapsed);
        QTest::mouseClick(w.Command_XML, Qt::LeftButton);
        EXPECT_EQ(xpath(result_path(), "count(//competitor)"), std::to_string(++stored));
        const std::string elapsed =
            xpath(result_path(),
                  "string(//result[@id='18']/competitor[@nbr='" + competitor + "']/elapsed_time)");
        EXPECT_EQ(elapsed, stored_form(on_show));
        elapsed_stored.push_back(elapsed);
    }
    // The three forms of one start give one elapsed time.
    ASSERT_EQ(elapsed_stored.size(), 3u);
    EXPECT_EQ(elapsed_stored[1], elapsed_stored[0]);
    EXPECT_EQ(elapsed_stored[2], elapsed_stored[0]);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

// Whatever fills the marathon table again (a front-office copy, Create marathon file, a
// start) leaves the set-time window showing the selected row: its heat ID, name and start,
// and the times of the field on show once the heat has a start; no times before, and no
// heat at all while none is selected. "Set time" stores what the window shows.
TEST_F(Settime_Test, AfterTheTableIsFilledAgainTheWindowShowsTheSelectedRow) {
    const auto fo_folder = home() / "front office";
    std::filesystem::create_directories(fo_folder);
    Non_dependant::Write_Ini_Value("Canoe", "fo_data_folder", fo_folder.string() + "/",
                                   Module_vek_Globals::g_Ini_Path);
    platform::drive_type::use_fake([](const std::string&) { return platform::drive_type::Fixed; });
    // The front office's start list: heat 7 is heat 23 "Long race K3", started, or with no
    // start element at all (its start box then keeps the start it showed).
    const auto front_office_list = [&](const std::optional<std::string>& start) {
        std::string bytes = marathon_test::new_file_bytes("Front 7");
        bytes = marathon_test::with_field(bytes, 7, "heat_num", "23");
        bytes = marathon_test::with_field(bytes, 7, "heat_name", "Long race K3");
        if (start) {
            bytes = marathon_test::with_field(bytes, 7, "heat_start", *start);
        } else {
            const std::size_t heat_7 = bytes.find("<heat id=\"7\">");
            bytes.erase(bytes.find("<heat_start/>", heat_7), std::string("<heat_start/>").size());
        }
        test_support::write_file(fo_folder / "marathon.xml", bytes);
    };
    const auto set_time_for = [&](const std::string& competitor) {
        settime().Text_kanoe_num->setText(QString::fromStdString(competitor));
        QTest::mouseClick(settime().Command_XML, Qt::LeftButton);
    };
    const auto count = [&] { return xpath(result_path(), "count(//competitor)"); };

    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    EXPECT_EQ(labels_of(w)[2], "10:00:00");
    Form_Kestrova_marathon& list = marathon();
    QTest::mouseClick(list.Label_fodf_status, Qt::LeftButton);

    {
        SCOPED_TRACE("a front-office copy brings heat 23, not started");
        front_office_list(std::nullopt);
        prompts->answer_message(Answer::Yes);  // replace the starts made here
        prompts->answer_message(Answer::OK);   // copied
        list.item_copy_xml->trigger();
        EXPECT_EQ(text(list.Text_start[6]->text()), "10:00:00");
        EXPECT_EQ(labels_of(w), (std::vector<std::string>{"23", "Long race K3", "", "", ""}));
        QTest::keyClick(viewer().Slider_PLAY, Qt::Key_Right);
        EXPECT_EQ(labels_of(w)[4], "");
        prompts->answer_message(Answer::OK);
        set_time_for("203");
        EXPECT_EQ(prompts->messages_shown().back(),
                  "Heat 23 has no start time! Start it in the marathon window first.");
        EXPECT_EQ(count(), "0");
    }
    {
        SCOPED_TRACE("the next copy brings its start");
        front_office_list("10:08:55");
        prompts->answer_message(Answer::OK);  // copied
        list.item_copy_xml->trigger();
        const std::vector<std::string> shown = labels_of(w);
        EXPECT_EQ(shown[0], "23");
        EXPECT_EQ(shown[2], "10:08:55");
        EXPECT_NE(shown[4], "");
        set_time_for("206");
        EXPECT_EQ(count(), "1");
        EXPECT_EQ(xpath(result_path(), "string(//heat[@id='23']/@start_time)"), "10:08:55");
        EXPECT_EQ(xpath(result_path(), "string(//result[@id='23']/competitor/elapsed_time)"),
                  stored_form(shown[4]));
    }
    {
        SCOPED_TRACE("Create marathon file: no heat numbered or started");
        list.item_create_marathon_file->trigger();
        EXPECT_EQ(labels_of(w), (std::vector<std::string>{"", "", "", "", ""}));
        prompts->answer_message(Answer::OK);
        set_time_for("204");
        EXPECT_EQ(prompts->messages_shown().back(),
                  "Heat 7 has no start time! Start it in the marathon window first.");
        EXPECT_EQ(count(), "1");
    }
    {
        SCOPED_TRACE("the selected heat numbered and started");
        list.Text_heat[6]->setText("31");
        EXPECT_EQ(labels_of(w)[0], "31");
        list.Cmd_start->click();
        const std::vector<std::string> shown = labels_of(w);
        EXPECT_EQ(shown[2], "10:15:00");
        EXPECT_NE(shown[4], "");
        set_time_for("207");
        EXPECT_EQ(count(), "2");
        EXPECT_EQ(xpath(result_path(), "string(//heat[@id='31']/@start_time)"), "10:15:00");
    }
    {
        SCOPED_TRACE("a start with no heat selected");
        QTest::mouseClick(list.Label_heats, Qt::LeftButton);
        list.Cmd_start->click();
        EXPECT_EQ(labels_of(w), (std::vector<std::string>{"", "", "", "", ""}));
        prompts->answer_message(Answer::OK);
        set_time_for("205");
        EXPECT_EQ(prompts->messages_shown().back(),
                  "No heat selected! Click the heat's number in the marathon window.");
        EXPECT_EQ(count(), "2");
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

// The result file keeps a heat's competitors under its heat ID: "Set time" and the older
// writers store a time only for a heat whose heat-number box holds a heat ID that no other
// row holds. Heat 8, started, takes the number of a case; heat 7 holds "17". A refused heat
// is named by its row, and no file is written.
TEST_F(Settime_Test, ATimeIsSetOnlyForAHeatWithAHeatIdOfItsOwn) {
    const std::string empty = "No Heat ID given in row 8 (\"K1 Junior\")!";
    const std::string shared =
        "Heat ID 17 of row 8 (\"K1 Junior\") is also given in row 7! Each heat needs a Heat ID "
        "of its own.";
    struct Case {
        std::string number;   // typed into heat 8's number box
        std::string refusal;  // empty: the time is stored
    };
    const std::vector<Case> cases = {
        {"", empty}, {"  ", empty}, {"17", shared}, {"17 ", shared}, {"18", ""},
    };
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    marathon().Text_heat_name[7]->setText("K1 Junior");
    marathon().Text_start[7]->setText("10:05:00");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("heat 8 numbered \"" + c.number + "\"");
        const std::string competitor = std::to_string(110 + i);
        marathon().Text_heat[7]->setText(QString::fromStdString(c.number));
        click_heat(7);
        w.Text_kanoe_num->setText(QString::fromStdString(competitor));
        age_file(result_path());
        const Stored_File before = stored_file(result_path());
        if (!c.refusal.empty()) {
            expect_every_writer_refuses(w, c.refusal);
            EXPECT_TRUE(stored_file(result_path()) == before);
            continue;
        }
        QTest::mouseClick(w.Command_XML, Qt::LeftButton);
        EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "1");
        EXPECT_EQ(xpath(result_path(), "string(//result[@id='18']/competitor/@nbr)"), competitor);
        EXPECT_EQ(xpath(result_path(), "string(//heat[@id='18']/@start_time)"), "10:05:00");
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

// Two heats started with empty heat numbers, as a front office's start list may hold them:
// a time set under either is refused, so the two never become one heat in the result file.
TEST_F(Settime_Test, TwoHeatsWithEmptyNumbersAreNotStoredAsOne) {
    test_support::write_file(marathon_path(), marathon_test::unnumbered_heats_bytes("Vltava 42"));
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    const Stored_File before = stored_file(result_path());
    for (const auto& [row, competitor, refusal] :
         {std::tuple{0, "110", "No Heat ID given in row 1 (\"No number race\")!"},
          std::tuple{1, "111", "No Heat ID given in row 2 (\"Second unnumbered\")!"}}) {
        click_heat(row);
        w.Text_kanoe_num->setText(competitor);
        prompts->answer_message(Answer::OK);
        QTest::mouseClick(w.Command_XML, Qt::LeftButton);
        EXPECT_EQ(prompts->messages_shown().back(), refusal);
    }
    EXPECT_TRUE(stored_file(result_path()) == before);
    EXPECT_EQ(xpath(result_path(), "count(//heat)"), "0");
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

// Without a marathon file the table shows its design texts, not heats: no time is set.
TEST_F(Settime_Test, WithoutAMarathonFileNoTimeIsSet) {
    std::filesystem::remove(marathon_path());
    prompts->answer_message(Answer::OK);  // no marathon file
    prompts->answer_message(Answer::OK);  // a new result file
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    show_field("heatA.ve2", 3);
    EXPECT_EQ(labels_of(w), (std::vector<std::string>{"", "", "", "", ""}));
    prompts->answer_message(Answer::OK);
    w.Text_kanoe_num->setText("12");
    QTest::mouseClick(w.Command_XML, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown().back(),
              "No marathon file! Create one or copy the front office's in the marathon window "
              "first.");
    EXPECT_EQ(xpath(result_path(), "count(//competitor)"), "0");
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

TEST_F(Settime_Test, OlderWritersAddTheSelectedRowsEntryToTheirFiles) {
    prompts->answer_message(Answer::OK);
    Frm_Kestrova_Marathon_settime& w = marathon_mode();
    prompts->answer_message(Answer::OK);
    w.Text_kanoe_num->setText("12");
    w.Add_Marathon_CSV_Entry();
    EXPECT_EQ(prompts->messages_shown().back(), "No file open!");

    show_field("heatA.ve2", 3);
    w.Label_elapsed->setText(" 1:05:23,44");
    w.Add_Marathon_CSV_Entry();
    w.Add_Marathon_CSV_Entry();
    const std::string line = "17,C2 Mixed,12, 1:05:23,44," + path("heatA.ve2") + ",3,10:15:00\r\n";
    EXPECT_EQ(test_support::read_file(data_folder() / "marathon_results.csv"), line + line);

    w.Add_Marathon_Result();
    w.Add_Marathon_Result();
    const auto xml = data_folder() / "marathon_results.xml";
    EXPECT_EQ(xpath(xml, "count(/Marathon_results/Marathon_result)"), "2");
    EXPECT_EQ(xpath(xml, "string(//Marathon_result[1]/@participant_nbr)"), "12");
    EXPECT_EQ(xpath(xml, "string(//Marathon_result[1]/@video_frame)"), "3");
    EXPECT_EQ(xpath(xml, "string(/Marathon_results/@Computer)"),
              Module_vek_Globals::g_Computer_Name);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
