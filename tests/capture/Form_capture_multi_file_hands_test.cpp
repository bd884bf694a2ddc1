// The capture window under an operator's hands: Esc gives one question however long the
// frames see it, the Capture button holds until the mouse button comes up wherever the
// pointer went, a camera restart during a held capture keeps every frame, frames the camera
// lost are told, and box changes that come together are handled each with its own state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "capture/cls_Capture.h"
#include "capture_window_support.h"
#include "core/Error_Log.h"
#include "core/Module_canoe_globals.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "platform/control_box_socket.h"
#include "platform/prompts.h"
#include "support/control_box_client.h"
#include "support/dv_fixtures.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"

namespace {

using namespace capture_window_test;
namespace box = platform::control_box::simulated;
namespace dv = test_support::dv_fixtures;

using Hands_Test = Capture_Window_Test;

// The program's own message boxes, each answered by `answer` once it has been seen; the
// texts of every box that opened, in order.
class Real_Boxes {
  public:
    explicit Real_Boxes(std::function<void(QMessageBox&)> answer)
        : scripted_(platform::prompts::set_backend(nullptr)), answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(5);
    }
    ~Real_Boxes() { platform::prompts::set_backend(std::move(scripted_)); }

    std::vector<std::string> texts;

  private:
    void look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<QMessageBox*>(w);
            if (!message || !message->isVisible() || seen_.contains(message)) continue;
            seen_.insert(message);
            texts.push_back(message->text().toStdString());
            // Answered from a timer of its own, so that a box opening inside an answer is
            // seen and answered too.
            QTimer::singleShot(0, message, [this, message] { answer_(*message); });
        }
    }

    std::unique_ptr<platform::prompts::Backend> scripted_;
    std::function<void(QMessageBox&)> answer_;
    std::set<QMessageBox*> seen_;
    QTimer poll_;
};

TEST_F(Hands_Test, EscAsksOnceWhileFramesComeAndTheAnswerByEscAsksNothingMore) {
    Form_capture_multi_file& window = open_window();
    new_file(0, "A1");
    window.Handle_Start_Event(0);
    struct Case {
        int16_t row;
        const char* asked;
    };
    for (const Case c :
         {Case{0, "Aborting heat A1 , are you sure?"}, Case{1, "Heat not started!"}}) {
        SCOPED_TRACE(c.asked);
        window.Set_Active_heat(c.row);
        const int32_t start = window.Heat_Start_Tick[0];
        // Frames go on while the box is open; then Esc, pressed in the box, answers it. The
        // release of the first Esc went to the window the box blocks: it never comes.
        int answered = 0;
        Real_Boxes boxes([&answered](QMessageBox& message) {
            if (answered++ > 0) return message.reject();  // a box too many: the test fails
            deliver(5);
            QTest::keyPress(&message, Qt::Key_Escape);
        });
        QTest::keyPress(&window, Qt::Key_Escape);
        deliver(1);
        deliver(5);  // the Esc that answered the box is still down
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.asked});
        EXPECT_EQ(window.Heat_Start_Tick[0], start) << "Esc answered Cancel";
        QTest::keyRelease(&window, Qt::Key_Escape);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Hands_Test, TheCaptureButtonHoldsUntilTheMouseButtonComesUpWhereverThePointerIs) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    QPushButton* button = window.Command_Capture;
    QTest::mousePress(button, Qt::LeftButton);
    deliver(3);
    const QPoint away(-60, button->height() + 200);
    QMouseEvent moved(QEvent::MouseMove, away, button->mapToGlobal(away), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &moved);  // the pointer leaves the held button
    deliver(4);
    EXPECT_TRUE(window.b_Storing_Frames);
    EXPECT_EQ(frames_in(path), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, away);
    EXPECT_FALSE(window.b_Storing_Frames);
    EXPECT_EQ(frames_in(path), 7);

    // A release that was lost (a message box took it): the next press ends that capture
    // as its release would, and holds again.
    QTest::mousePress(button, Qt::LeftButton);
    deliver(2);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(frames_in(path), 9);
    deliver(1);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(frames_in(path), 10);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Hands_Test, ACameraRestartDuringAHeldCaptureKeepsEveryFrame) {
    struct Case {
        const char* how;
        std::function<void(Form_capture_multi_file&)> restart;
    };
    const Case cases[] = {
        {"Restart camera", [](Form_capture_multi_file& w) { w.item_restart_camera->trigger(); }},
        {"the viewer's Video Capture",
         [](Form_capture_multi_file& w) {
             w.item_view_recording->trigger();
             Window_Registry::Find<Frm_kanot_2>()->item_video_capture->trigger();
         }},
    };
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const int64_t before = frames_in(path);
        box_input(5, true);
        deliver(3);
        c.restart(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(frames_in(path), before + 3) << "the frames held so far are appended";
        EXPECT_TRUE(window.b_Storing_Frames) << "the capture goes on with the new camera";
        deliver(2);
        box_input(5, false);
        EXPECT_EQ(frames_in(path), before + 5);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Hands_Test, FramesTheCameraLostDuringACaptureAreShownAndLogged) {
    // A camera whose every second frame comes damaged: each frame read skips one.
    const auto good = dv::read_frames(dv::pal_test_pattern(), 144000).front();
    const std::filesystem::path file = home() / "lossy.dv";
    dv::write_frames(file, std::vector<dv::Frame>{good, dv::Frame(144000, 0)});
    use_dv_file_camera(file);
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(1, "B2");
    window.Set_Active_heat(1);
    deliver(1);
    box_input(5, true);
    deliver(4);
    box_input(5, false);
    EXPECT_EQ(frames_in(path), 4);
    EXPECT_FALSE(window.Label_frames_lost->isHidden());
    const std::string shown = window.Label_frames_lost->text().toStdString();
    EXPECT_NE(shown.find("Heat B: the camera lost 4 frames of this capture"), std::string::npos)
        << shown;
    const std::string log = test_support::read_file(Error_Log_Path());
    EXPECT_NE(log.find("Heat B: the camera lost 4 frames"), std::string::npos) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_TRUE(reports.empty());
}

TEST_F(Hands_Test, ArmThenContactInOneGoStartsTheHeatAtTheContact) {
    struct Case {
        int16_t row;
        const char* from;
        std::function<void()> send;
    };
    const Case cases[] = {
        {0, "the box",
         [] {
             box::set_input(1, true);
             box::set_input(0, true);
         }},
        {1, "the socket, in one write",
         [] {
             test_support::Control_Box_Client client(platform::control_box::socket::path());
             EXPECT_EQ(client.ask("input 1 1\ninput 0 1"), "ok");
         }},
    };
    Form_capture_multi_file& window = open_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const auto r = static_cast<std::size_t>(c.row);
        const std::string path = new_file(c.row, "H" + std::to_string(c.row));
        window.Set_Active_heat(c.row);
        c.send();
        settle();
        const int32_t contact = platform::clock::pc_milliseconds();
        EXPECT_EQ(window.Heat_Start_Tick[r], contact);
        EXPECT_TRUE(box::output(0)) << "the lamp follows the contact";
        platform::clock::advance(500);
        box_input(0, false);  // the contact opening again starts nothing
        box_input(1, false);
        EXPECT_EQ(window.Heat_Start_Tick[r], contact);
        EXPECT_EQ(opened(path)->Start_PC_Mill_time(1), contact);
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
