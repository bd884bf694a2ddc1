#include "platform/prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "support/temp_home.h"

namespace {
namespace pr = platform::prompts;

using Prompts_Test = test_support::Temp_Home_Test;

TEST_F(Prompts_Test, ScriptedAnswersComeBackInOrderAndPromptsAreRecorded) {
    prompts->answer_message(pr::Answer::No);
    prompts->answer_input(std::string("Regatta 2026"));
    prompts->answer_file(std::nullopt);
    EXPECT_EQ(pr::message_box("Override existing result?", pr::Buttons::Yes_No, pr::Icon::Question),
              pr::Answer::No);
    EXPECT_EQ(pr::input_box("Event name?"), "Regatta 2026");
    pr::File_Request request;
    request.title = "Open recording";
    EXPECT_EQ(pr::open_file(request), std::nullopt);
    ASSERT_EQ(prompts->shown().size(), 3u);
    EXPECT_EQ(prompts->shown()[0].text, "Override existing result?");
    EXPECT_EQ(prompts->shown()[0].buttons, pr::Buttons::Yes_No);
    EXPECT_EQ(prompts->shown()[2].kind, "open");
}

TEST_F(Prompts_Test, AnswerNumbersAreTheClassicOnes) {
    EXPECT_EQ(static_cast<int>(pr::Answer::OK), 1);
    EXPECT_EQ(static_cast<int>(pr::Answer::Yes), 6);
    EXPECT_EQ(static_cast<int>(pr::Answer::No), 7);
}

TEST_F(Prompts_Test, EnterPressesTheDefaultButtonOfTheMessageBox) {
    auto scripted = pr::set_backend(nullptr);  // the real dialogs
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    pr::Message question;
    question.text = "Exiting Kestrova, are you sure?";
    question.buttons = pr::Buttons::OK_Cancel;
    question.default_answer = pr::Answer::Cancel;
    EXPECT_EQ(pr::message_box(question), pr::Answer::Cancel);
    pr::set_backend(std::move(scripted));
}

// A key held since before the box came up repeats: its repeats do not answer the box (nor
// the next one); a key pressed while the box is shown does.
TEST_F(Prompts_Test, RepeatsOfAHeldKeyDoNotAnswerTheBox) {
    auto scripted = pr::set_backend(nullptr);  // the real dialogs
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            for (int repeat = 0; repeat < 5; ++repeat) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(focus, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(focus, &release);
            }
            stayed = box->isVisible();
            QTest::keyClick(focus, Qt::Key_Return);  // pressed while the box is shown
        });
        pr::Message question;
        question.text =
            "Frame 6 cannot be read: its index entry points beyond the end of the file!";
        question.buttons = pr::Buttons::OK_Cancel;
        question.default_answer = pr::Answer::OK;
        EXPECT_EQ(pr::message_box(question), pr::Answer::OK) << key;
        EXPECT_TRUE(stayed) << key;
    }
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(focus, &press);
        stayed = dialog->isVisible();
        QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_EQ(pr::input_box("Event name?", "", "Regatta"), "Regatta");
    EXPECT_TRUE(stayed);
    pr::set_backend(std::move(scripted));
}

// Runs `ask` with a look at the dialog it shows, which is then cancelled.
void look_at_dialog(const std::function<void()>& ask, const std::function<void(QWidget&)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        look(*dialog);
        seen = true;
        dialog->reject();
    });
    ask();
    EXPECT_TRUE(seen);
}

// Each file dialog gives what the operator takes in it: the proposed name in the folder
// asked for, the folder it starts in, the file selected; cancelled, nothing.
TEST_F(Prompts_Test, EachFileDialogGivesWhatIsTakenInIt) {
    auto scripted = pr::set_backend(nullptr);  // the real dialogs
    std::filesystem::create_directories(home() / "heats");
    const std::string heat = (home() / "heats" / "RegattaHeat1.ve2").string();
    test_support::write_file(heat, "DV");
    auto take = [](const std::function<void(QFileDialog&)>& choose) {
        QTimer::singleShot(0, [choose] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (choose) choose(*dialog);
            static_cast<QDialog*>(dialog)->accept();  // as the Save or Choose button does
        });
    };
    pr::File_Request request;
    request.folder = (home() / "heats").string();
    request.default_name = "RegattaHeat1.jpg";
    take({});
    EXPECT_EQ(pr::save_file(request), (home() / "heats" / "RegattaHeat1.jpg").string());
    take({});
    EXPECT_EQ(pr::choose_folder(request), (home() / "heats").string());
    take([&](QFileDialog& dialog) { dialog.selectFile(QString::fromStdString(heat)); });
    EXPECT_EQ(pr::open_file(request), heat);
    look_at_dialog([&] { EXPECT_EQ(pr::open_file(request), std::nullopt); }, [](QWidget&) {});
    pr::set_backend(std::move(scripted));
}

// While a window of the program stays on top (the marathon set-time window), every dialog
// comes above it: it stays on top too, and it is that window's transient, which the window
// manager keeps above the window also when the window is clicked.
TEST_F(Prompts_Test, EveryDialogComesAboveAWindowThatStaysOnTop) {
    auto scripted = pr::set_backend(nullptr);  // the real dialogs
    QWidget owner;
    owner.show();
    QWidget on_top(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    on_top.show();
    pr::File_Request request;
    request.owner = &owner;
    request.folder_options.own_dialog = true;
    const std::vector<std::pair<const char*, std::function<void()>>> prompts_of_each_kind{
        {"message box", [] { pr::message_box("Folder not ready"); }},
        {"input box", [] { pr::input_box("Enter event name!"); }},
        {"open", [&] { pr::open_file(request); }},
        {"save", [&] { pr::save_file(request); }},
        {"folder", [&] { pr::choose_folder(request); }}};
    for (const auto& [kind, ask] : prompts_of_each_kind) {
        look_at_dialog(ask, [&, kind = kind](QWidget& dialog) {
            EXPECT_EQ(dialog.windowHandle()->transientParent(), on_top.windowHandle()) << kind;
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << kind;
        });
    }

    // With no window on top, a dialog is an ordinary one, modal to its owner.
    on_top.hide();
    look_at_dialog([&] { pr::choose_folder(request); },
                   [&](QWidget& dialog) {
                       EXPECT_EQ(dialog.windowHandle()->transientParent(), owner.windowHandle());
                       EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                   });
    pr::set_backend(std::move(scripted));
}

}  // namespace
