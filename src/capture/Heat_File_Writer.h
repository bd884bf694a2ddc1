#pragma once
// The capture window's writer of heat recordings. The appends of the capture releases, and
// the work that must follow them on the same files (making a finished heat durable), run
// one after the other in the order given, on a thread of the writer's own: a long release
// never holds back the window thread, which hands the camera's frames on. What a piece of
// work says to the operator (messages and failure reports) is noted on that thread and
// shown on the window thread, in order, before the piece's own result runs there.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/Error_Report_Call.h"
#include "platform/prompts.h"

class QObject;
class cls_AVI_handler;

class Heat_File_Writer {
  public:
    // A message or a failure report, as the work made them.
    using Notice = std::variant<platform::prompts::Message, Error_Report_Call>;
    // What runs on the window thread when a piece is done, after its notices are shown.
    using Then = std::function<void()>;
    // A piece of work: runs on the writer's thread with the writer's recording object,
    // which is closed again after it.
    using Work = std::function<Then(cls_AVI_handler& file)>;

    // Results are handed over on the thread of `owner` (the window), through its events.
    explicit Heat_File_Writer(QObject& owner);
    // Does the pieces still queued before the thread ends; results not handed over by
    // then are dropped with the window.
    ~Heat_File_Writer();
    Heat_File_Writer(const Heat_File_Writer&) = delete;
    Heat_File_Writer& operator=(const Heat_File_Writer&) = delete;

    // Queues a piece of work on the recording at `path`.
    void Add(const std::string& path, Work work);
    // Runs `step` on the owner's thread soon (from a piece: its progress).
    void Tell_Owner(std::function<void()> step);
    // True while a piece is queued or running.
    bool Writing() const;
    // True while a piece on the recording at `path` is queued or running.
    bool Writing(const std::string& path) const;
    // Waits until every piece is done.
    void Wait() const;
    // Waits until every piece is done and hands their results over (owner's thread).
    void Finish();
    // Hands the results of the pieces done so far over, in order (owner's thread).
    void Hand_Over();

  private:
    struct Piece {
        std::string path;
        Work work;
    };
    struct Result {
        std::vector<Notice> notices;
        Then then;
    };

    void Run();
    Result Do(Piece& piece);

    QObject& owner_;
    std::unique_ptr<cls_AVI_handler> file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable done_;
    std::deque<Piece> queue_;
    std::string running_path_;
    bool running_ = false;
    bool ending_ = false;
    std::deque<Result> results_;
    bool handing_over_ = false;
    std::thread thread_;
};
