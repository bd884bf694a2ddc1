/*
 * Runs file work piece by piece on one background thread and brings each outcome back to the
 * owner's thread. Add queues a piece and wakes Run, which has Do carry it out with the one shared
 * recording object and then stores the notices and follow-up in results_. A posted Hand_Over shows
 * the notices and runs the follow-up. The mutex guards both queues, the running state and ending_;
 * handing_over_ needs no lock because only the owner's thread uses it.
 */
#include "capture/Heat_File_Writer.h"

#include <QObject>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/Error_Trap.h"
#include "recording/cls_AVI_handler.h"

namespace {

// The slot of the writer's recording object among the open-file kinds: its own, apart
// from the viewer's and the window's objects.
constexpr int16_t Writer_Slot = 4;

void Show(const Heat_File_Writer::Notice& notice) {
    if (const auto* message = std::get_if<platform::prompts::Message>(&notice)) {
        platform::prompts::message_box(*message);
    } else {
        Report_Error(std::get<Error_Report_Call>(notice));
    }
}

}  // namespace

Heat_File_Writer::Heat_File_Writer(QObject& owner)
    : owner_(owner), file_(std::make_unique<cls_AVI_handler>()) {
    file_->Player_index(Writer_Slot);
    // Started last, when the recording object already has its slot, because Run may use it at
    // once.
    thread_ = std::thread([this] { Run(); });
}

Heat_File_Writer::~Heat_File_Writer() {
    {
        // Set under the lock: otherwise Run could test the flag, miss the change and the wake-up,
        // and sleep on while join waits.
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The path serves only to answer Writing(path); the work itself receives the recording object, not
// the path.
void Heat_File_Writer::Add(const std::string& path, Work work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({path, std::move(work)});
    }
    wake_.notify_all();
}

void Heat_File_Writer::Tell_Owner(std::function<void()> step) {
    // Queued even when called on the owner's own thread, so the step never runs inside this call.
    QMetaObject::invokeMethod(&owner_, std::move(step), Qt::QueuedConnection);
}

bool Heat_File_Writer::Writing() const {
    const std::lock_guard lock(mutex_);
    // Run takes a piece off the queue before doing it, so an empty queue alone does not mean idle.
    return running_ || !queue_.empty();
}

bool Heat_File_Writer::Writing(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    // Paths are compared as plain text; two spellings of one file count as different.
    return (running_ && running_path_ == path) ||
           std::any_of(queue_.begin(), queue_.end(),
                       [&](const Piece& piece) { return piece.path == path; });
}

void Heat_File_Writer::Wait() const {
    // Must not be called from a piece of work: that piece keeps running_ true and would wait for
    // itself.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !running_ && queue_.empty(); });
}

void Heat_File_Writer::Finish() {
    Wait();
    Hand_Over();
}

void Heat_File_Writer::Hand_Over() {
    // A message box shown here lets events in, and with them a further hand-over: the
    // outer one goes on with the results in order.
    if (handing_over_) return;
    handing_over_ = true;
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{handing_over_};
    for (;;) {
        Result result;
        {
            // The lock covers only the taking of a result. Notices and follow-ups run without it,
            // since a follow-up may call Add or Writing, which lock the same mutex.
            const std::lock_guard lock(mutex_);
            if (results_.empty()) return;
            result = std::move(results_.front());
            results_.pop_front();
        }
        for (const Notice& notice : result.notices) Show(notice);
        if (result.then) result.then();
    }
}

void Heat_File_Writer::Run() {
    for (;;) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
            // An empty queue here means ending_ is set; with pieces left, the thread goes on until
            // they are done.
            if (queue_.empty()) return;
            piece = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            running_path_ = piece.path;
        }
        Result result = Do(piece);
        {
            const std::lock_guard lock(mutex_);
            // Stored under the same lock that clears running_, so Finish finds the result as soon
            // as Wait returns.
            results_.push_back(std::move(result));
            running_ = false;
            running_path_.clear();
        }
        done_.notify_all();
        Tell_Owner([this] { Hand_Over(); });
    }
}

Heat_File_Writer::Result Heat_File_Writer::Do(Piece& piece) {
    Result result;
    // Messages are answered OK here and shown to the operator at the hand-over.
    platform::prompts::Unattended_Backend noting(
        [&](const platform::prompts::Message& message) { result.notices.emplace_back(message); });
    const platform::prompts::Thread_Backend_Scope prompts(noting);
    const Thread_Error_Reporter_Scope reports(
        [&](const Error_Report_Call& call) { result.notices.emplace_back(call); });
    Error_Trap trap("Heat_File_Writer");
    // Work that throws leaves the follow-up empty, which Hand_Over checks for. The closing below
    // is a step of its own, apart from the work.
    trap.run_always([&] { result.then = piece.work(*file_); });
    trap.run_always([&] {
        if (file_->File_open()) file_->Close_File();
    });
    return result;
}
