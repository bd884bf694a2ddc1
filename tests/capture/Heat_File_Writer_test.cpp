// The capture window's heat file writer: pieces of work run in the order given on a thread
// of their own; what they say to the operator and their results reach the window thread
// in that order, and waiting for the writer hands everything over.
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/Heat_File_Writer.h"
#include "capture_test_support.h"
#include "core/Error_Trap.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"

namespace {

using Heat_File_Writer_Test = capture_test::Capture_Test;
using platform::prompts::Answer;

TEST_F(Heat_File_Writer_Test, PiecesRunInOrderOffTheWindowThreadAndHandOverTheirSayingsInOrder) {
    QObject window;
    const std::thread::id window_thread = std::this_thread::get_id();
    std::vector<std::string> ran;  // on the writer's thread, in turn
    std::vector<std::string> handed_over;
    std::vector<bool> on_window_thread;
    {
        Heat_File_Writer writer(window);
        for (const std::string name : {"first", "second", "third"}) {
            writer.Add(name, [&, name](cls_AVI_handler&) {
                ran.push_back(name + (std::this_thread::get_id() == window_thread ? " here" : ""));
                if (name == "second") {
                    platform::prompts::message_box("second says");
                    Error_Trap("second's trap").run_always([] {
                        platform::raise_error(platform::vb_err::Disk_full, "Disk full");
                    });
                }
                return Heat_File_Writer::Then([&, name] {
                    handed_over.push_back(name);
                    on_window_thread.push_back(std::this_thread::get_id() == window_thread);
                });
            });
        }
        prompts->answer_message(Answer::OK);
        writer.Finish();
        EXPECT_FALSE(writer.Writing());
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
        EXPECT_EQ(handed_over, (std::vector<std::string>{"first", "second", "third"}));
        EXPECT_EQ(on_window_thread, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"second says"});
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].errproc, "second's trap");
        EXPECT_EQ(reports[0].errdesc, "Disk full");
        // The events of the window thread find nothing more to hand over.
        QCoreApplication::processEvents();
        EXPECT_EQ(handed_over.size(), 3u);
    }
}

TEST_F(Heat_File_Writer_Test, PiecesQueuedAtTheEndAreDoneBeforeTheWriterGoes) {
    QObject window;
    std::promise<void> go;
    const std::shared_future<void> going = go.get_future().share();
    std::mutex mutex;
    std::vector<int> done;
    {
        Heat_File_Writer writer(window);
        for (int piece = 1; piece <= 20; ++piece) {
            writer.Add("heat", [&, piece](cls_AVI_handler&) {
                going.wait();  // the first piece holds the writer until the checks are made
                const std::lock_guard lock(mutex);
                done.push_back(piece);
                return Heat_File_Writer::Then();
            });
        }
        EXPECT_TRUE(writer.Writing());
        EXPECT_TRUE(writer.Writing("heat"));
        EXPECT_FALSE(writer.Writing("another heat"));
        go.set_value();
    }
    ASSERT_EQ(done.size(), 20u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
}

TEST_F(Heat_File_Writer_Test, AFailureThatEscapesAPieceIsReportedAndTheNextPieceRuns) {
    QObject window;
    bool next_ran = false;
    Heat_File_Writer writer(window);
    writer.Add("heat", [](cls_AVI_handler&) -> Heat_File_Writer::Then {
        platform::raise_error(platform::vb_err::Path_file_access_error, "Corrupt file");
    });
    writer.Add("heat", [&](cls_AVI_handler&) {
        next_ran = true;
        return Heat_File_Writer::Then();
    });
    writer.Finish();
    EXPECT_TRUE(next_ran);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errdesc, "Corrupt file");
}

}  // namespace
