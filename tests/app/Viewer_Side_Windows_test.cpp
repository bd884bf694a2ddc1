// The result window beside the viewer as the program runs them: closed from its title bar
// (a close box the window manager adds) it comes back with the next heat, however that
// heat is opened, showing that heat's ID, start and start correction, against the
// viewer's right edge. While the viewer is hidden (capture mode) an opening leaves it
// hidden.
#include <gtest/gtest.h>

#include <QMenu>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>

#include "app/viewer_program_test_support.h"
#include "core/Module_canoe_globals.h"
#include "core/Window_Registry.h"
#include "results/Frm_results.h"
#include "support/window_manager_close.h"

namespace {

using namespace viewer_program_test;

// 10:00:00,00 with a correction of 1,00 s; 10:20:30,45 with 2,34 s.
constexpr int32_t Start_A = 36'000'000;
constexpr int32_t Start_B = 37'230'450;

struct Heat_Texts {
    std::string id;
    std::array<std::string, 4> start, correction;
};
const Heat_Texts Shown_A{"A1", {"10", "00", "00", "00"}, {"00", "00", "01", "00"}};
const Heat_Texts Shown_B{"B2", {"10", "20", "30", "45"}, {"00", "00", "02", "34"}};

class Viewer_Side_Windows_Test : public Viewer_Program_Test {
  protected:
    // Heats of eight frames (over 1 MiB, so that Open Newest File lists them); B the newer.
    void SetUp() override {
        Viewer_Program_Test::SetUp();
        heat_a = heat("A.ve2", "A1", Start_A, 1'000);
        heat_b = heat("B.ve2", "B2", Start_B, 2'340);
        const auto a_time = std::filesystem::last_write_time(heat_a);
        std::filesystem::last_write_time(heat_b, a_time + std::chrono::minutes(5));
    }

    std::string heat(const std::string& name, const std::string& id, int32_t start,
                     int32_t correction) const {
        return write_heat(name, 8, [&](Cls_XML_header& h) {
            h.Heat_ID(1, id);
            h.Start_local_mill(1, start);
            h.Heat_Correction_mill(1, correction);
        });
    }

    static Frm_results& results() { return Window_Registry::Form<Frm_results>(); }

    static Heat_Texts shown() {
        Frm_results& w = results();
        Heat_Texts texts{w.Lbl_heat->text().toStdString(), {}, {}};
        for (size_t i = 0; i < 4; ++i) {
            texts.start[i] = w.Lbl_hms[i]->text().toStdString();
            texts.correction[i] = w.Lbl_hms_correction[i]->text().toStdString();
        }
        return texts;
    }

    static void expect_shown(const Heat_Texts& heat, const std::string& way) {
        const Heat_Texts texts = shown();
        EXPECT_EQ(texts.id, heat.id) << way;
        EXPECT_EQ(texts.start, heat.start) << way;
        EXPECT_EQ(texts.correction, heat.correction) << way;
    }

    std::string heat_a, heat_b;
};

TEST_F(Viewer_Side_Windows_Test, Closed_from_its_title_bar_it_comes_back_with_each_way_of_opening) {
    struct Way {
        const char* name;
        std::function<void(Frm_kanot_2&)> open_b;
    };
    const Way ways[] = {
        {"File > Open File",
         [&](Frm_kanot_2& form) {
             prompts->answer_file(heat_b);
             form.item_open->trigger();
         }},
        {"File > Open Newest File, its first entry",
         [](Frm_kanot_2& form) {
             emit form.item_Open_Newest_Root->aboutToShow();
             ASSERT_EQ(form.item_Open_Newest[0]->text().toStdString(), "B.ve2");
             form.item_Open_Newest[0]->trigger();
         }},
        {"File > Open last captured heat",
         [&](Frm_kanot_2& form) {
             Module_canoe::g_Last_Captured_File = heat_b;
             form.item_open_last->trigger();
         }},
        {"File > Open last captured heat, none captured in this run: the open dialog",
         [&](Frm_kanot_2& form) {
             Module_canoe::g_Last_Captured_File.clear();
             prompts->answer_file(heat_b);
             form.item_open_last->trigger();
         }},
    };
    for (const Way& way : ways) {
        Frm_kanot_2& form = open(heat_a);
        Frm_results& w = results();
        ASSERT_TRUE(w.isVisible()) << way.name;
        expect_shown(Shown_A, way.name);
        test_support::Close_From_Window_Manager(w);
        ASSERT_FALSE(w.isVisible()) << way.name;
        // Moved away meanwhile: it comes back against the viewer's right edge.
        w.move(900, 40);

        way.open_b(form);
        EXPECT_EQ(form.m_Viewer_File, heat_b) << way.name;
        EXPECT_TRUE(w.isVisible()) << way.name;
        EXPECT_EQ(w.frameGeometry().left(), form.frameGeometry().right() + 1) << way.name;
        expect_shown(Shown_B, way.name);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Side_Windows_Test,
       Shown_where_the_operator_moved_it_it_stays_there_with_the_next_heat) {
    Frm_kanot_2& form = open(heat_a);
    Frm_results& w = results();
    ASSERT_TRUE(w.isVisible());
    w.move(900, 40);
    form.Handle_Open_File(heat_b);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(900, 40));
    expect_shown(Shown_B, "moved");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Side_Windows_Test, An_opening_that_opens_nothing_leaves_it_closed) {
    Frm_kanot_2& form = open(heat_a);
    Frm_results& w = results();
    test_support::Close_From_Window_Manager(w);
    prompts->answer_file(std::nullopt);  // the open dialog cancelled
    form.item_open->trigger();
    EXPECT_EQ(form.m_Viewer_File, "");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Side_Windows_Test, A_heat_opened_in_the_hidden_viewer_leaves_it_hidden) {
    // Capture mode: the viewer loaded hidden, a recording named on the command line.
    Frm_kanot_2& form = Window_Registry::Form<Frm_kanot_2>();
    Frm_results& w = results();
    form.Handle_Open_File(heat_a);
    EXPECT_EQ(form.m_Viewer_File, heat_a);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(w.isVisible());
    // Shown later (View recordings), the viewer brings it with the heat it holds.
    form.show();
    EXPECT_TRUE(w.isVisible());
    expect_shown(Shown_A, "shown later");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
