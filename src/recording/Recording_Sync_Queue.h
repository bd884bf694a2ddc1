#pragma once
// Work that makes recordings durable (syncs, the in-place header writes that follow them),
// done one piece after another on a background thread, so that a capture's release does
// not wait for the disk. Each piece belongs to one recording, named by its device and
// inode. An opening of that recording waits until its pieces are done; the pieces still
// queued when the program ends are done before it ends.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace Recording_Sync_Queue {

struct Recording_Key {
    uint64_t device = 0;
    uint64_t inode = 0;
    auto operator<=>(const Recording_Key&) const = default;
};

// A piece of work; it returns what failed, empty when it went well. It runs on the
// background thread, so it touches nothing but what it holds itself.
using Work = std::function<std::string()>;

void Submit(const Recording_Key& key, Work work);

// True while a piece of the recording is queued or running.
bool Pending(const Recording_Key& key);

// Waits until no piece of the recording is queued or running.
void Wait(const Recording_Key& key);

// What the recording's pieces that failed since the last call said (empty: none failed).
std::string Take_Failures(const Recording_Key& key);

// Waits until every piece of every recording is done.
void Wait_All();

}  // namespace Recording_Sync_Queue
