/*
 * Runs submitted pieces in order of arrival on one thread, which the first submission starts. One
 * mutex guards the queue, the counts per recording and the failure texts; one condition variable
 * wakes both the thread and the waiters. A piece counts as pending until its failure text is
 * stored, so Take_Failures after Wait finds the failures of the pieces waited for.
 */
#include "recording/Recording_Sync_Queue.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Recording_Sync_Queue {
namespace {

struct Queued_Work {
    Recording_Key key;
    Work work;
};

class Sync_Worker {
  public:
    ~Sync_Worker() {
        {
            // Set under the mutex, so the thread cannot miss the change between testing its
            // condition and going to sleep.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        // The thread ends only when the queue is empty: what was handed over is done.
        if (thread_.joinable()) thread_.join();
    }

    void submit(const Recording_Key& key, Work work) {
        {
            const std::lock_guard lock(mutex_);
            // Started under the lock, so simultaneous first submissions create one thread; run
            // then blocks until this piece is queued.
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            queue_.push_back({key, std::move(work)});
            ++pending_[key];
        }
        changed_.notify_all();
    }

    bool pending(const Recording_Key& key) {
        const std::lock_guard lock(mutex_);
        return pending_.contains(key);
    }

    void wait(const Recording_Key& key) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !pending_.contains(key); });
    }

    void wait_all() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return pending_.empty(); });
    }

    // Moves the text out and erases the entry, so each failure is handed over once.
    std::string take_failures(const Recording_Key& key) {
        const std::lock_guard lock(mutex_);
        const auto found = failures_.find(key);
        if (found == failures_.end()) return {};
        std::string text = std::move(found->second);
        failures_.erase(found);
        return text;
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Queued_Work next = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            // Runs unlocked, so submissions and queries need not wait for the disk. An exception
            // leaving the work would terminate the program; failures must come back as text.
            std::string failure = next.work();
            // Releases what the work holds before its count drops and waiters go on.
            next.work = nullptr;
            lock.lock();
            if (!failure.empty()) {
                std::string& text = failures_[next.key];
                text += (text.empty() ? "" : "\n") + failure;
            }
            // Two pieces count 2, 1, 0; the entry must go at 0, because waiters test for the key,
            // not its value.
            if (--pending_[next.key] == 0) pending_.erase(next.key);
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued_Work> queue_;
    std::map<Recording_Key, int> pending_;
    std::map<Recording_Key, std::string> failures_;
    bool stopping_ = false;
    std::thread thread_;
};

Sync_Worker& Worker() {
    static Sync_Worker worker;
    return worker;
}

}  // namespace

void Submit(const Recording_Key& key, Work work) {
    Worker().submit(key, std::move(work));
}

bool Pending(const Recording_Key& key) {
    return Worker().pending(key);
}

void Wait(const Recording_Key& key) {
    Worker().wait(key);
}

std::string Take_Failures(const Recording_Key& key) {
    return Worker().take_failures(key);
}

void Wait_All() {
    Worker().wait_all();
}

}  // namespace Recording_Sync_Queue
