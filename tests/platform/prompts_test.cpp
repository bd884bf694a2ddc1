#include "platform/prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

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

}  // namespace
