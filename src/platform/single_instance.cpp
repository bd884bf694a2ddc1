#include "platform/single_instance.h"

#include <QLockFile>
#include <QString>
#include <memory>

#include "platform/paths.h"

namespace platform::single_instance {
namespace {

// The lock this process holds, or null before the first test / when another holds it.
std::unique_ptr<QLockFile>& held_lock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

}  // namespace

std::filesystem::path lock_path() {
    return paths::runtime_folder() / "kestrova.lock";
}

bool previous_instance_running() {
    auto& lock = held_lock();
    if (lock && lock->isLocked()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(lock_path().parent_path(), ignored);
    auto candidate = std::make_unique<QLockFile>(QString::fromStdString(lock_path().string()));
    // Never stale by age: a lock is broken only when the program that wrote it is gone.
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0)) {
        // Only a lock held by a live program means another instance; a lock file that
        // cannot be written at all must not keep the station from starting.
        return candidate->error() == QLockFile::LockFailedError;
    }
    lock = std::move(candidate);
    return false;
}

void release() {
    held_lock().reset();
}

}  // namespace platform::single_instance
