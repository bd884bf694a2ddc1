#include "recording/Header_Rewrite_Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/Recording_Sync_Queue.h"

namespace Header_Rewrite_Journal {
namespace {

namespace err = platform::vb_err;

constexpr char Journal_Magic[] = "KHJ1";
constexpr std::size_t Journal_Fixed_Size = 4 + 8 + 8 + 4;
constexpr std::size_t Journal_Step_Head_Size = 8 + 4;
constexpr std::size_t Journal_Checksum_Size = 8;
// No header rewrite comes near this; a larger journal is no journal of ours.
constexpr int64_t Journal_Max_Size = 4 * 1024 * 1024;

using Journal_File_Identity = Recording_Sync_Queue::Recording_Key;

Journal_File_Identity Journal_Identity_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        platform::raise_error(err::Path_file_access_error, "Cannot look at " + path);
    }
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The identity of the file at `path`; nothing when it cannot be looked at.
std::optional<Journal_File_Identity> Journal_Identity_If(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Journal_File_Identity{static_cast<uint64_t>(st.st_dev),
                                 static_cast<uint64_t>(st.st_ino)};
}

uint64_t Journal_Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void Journal_Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t Journal_Get(std::span<const uint8_t> in, std::size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint64_t{in[at + static_cast<std::size_t>(i)]} << (8 * i);
    return value;
}

std::vector<uint8_t> Journal_Bytes(const Journal_File_Identity& id,
                                   std::span<const Header_Write_Step> steps) {
    std::vector<uint8_t> out(Journal_Magic, Journal_Magic + 4);
    Journal_Put(out, id.device, 8);
    Journal_Put(out, id.inode, 8);
    Journal_Put(out, steps.size(), 4);
    for (const Header_Write_Step& step : steps) {
        Journal_Put(out, static_cast<uint64_t>(step.offset), 8);
        Journal_Put(out, step.bytes.size(), 4);
        out.insert(out.end(), step.bytes.begin(), step.bytes.end());
    }
    Journal_Put(out, Journal_Fnv1a(out), 8);
    return out;
}

// The steps of a whole journal of the file `id`; nothing for a broken one or another's.
std::optional<std::vector<Header_Write_Step>> Parse_Journal(std::span<const uint8_t> bytes,
                                                            const Journal_File_Identity& id,
                                                            int64_t file_length) {
    if (bytes.size() < Journal_Fixed_Size + Journal_Checksum_Size) return std::nullopt;
    const std::size_t body = bytes.size() - Journal_Checksum_Size;
    if (Journal_Get(bytes, body, 8) != Journal_Fnv1a(bytes.first(body))) return std::nullopt;
    if (!std::equal(Journal_Magic, Journal_Magic + 4, bytes.begin())) return std::nullopt;
    if (Journal_Get(bytes, 4, 8) != id.device || Journal_Get(bytes, 12, 8) != id.inode)
        return std::nullopt;
    const uint64_t count = Journal_Get(bytes, 20, 4);
    std::vector<Header_Write_Step> steps;
    std::size_t at = Journal_Fixed_Size;
    for (uint64_t i = 0; i < count; ++i) {
        if (at + Journal_Step_Head_Size > body) return std::nullopt;
        const uint64_t offset = Journal_Get(bytes, at, 8);
        const uint64_t length = Journal_Get(bytes, at + 8, 4);
        at += Journal_Step_Head_Size;
        // Only bytes the file already holds are rewritten.
        if (length > body - at || offset > static_cast<uint64_t>(file_length) ||
            length > static_cast<uint64_t>(file_length) - offset) {
            return std::nullopt;
        }
        const auto data = bytes.subspan(at, static_cast<std::size_t>(length));
        steps.push_back({static_cast<int64_t>(offset), {data.begin(), data.end()}});
        at += static_cast<std::size_t>(length);
    }
    if (at != body) return std::nullopt;
    return steps;
}

[[noreturn]] void Journal_Raise_Errno(int error, const std::string& path) {
    const int number = error == ENOSPC ? err::Disk_full
                       : error == EACCES || error == EPERM || error == EROFS
                           ? err::Permission_denied
                           : err::Path_file_access_error;
    platform::raise_error(number, std::string(std::strerror(error)) + ": " + path);
}

void Journal_Sync_Folder_Of(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The steps of the rewrites whose in-place writes are still in the background, for the
// reads of openings that may not wait for them.
struct In_Flight_Rewrites {
    std::mutex mutex;
    std::map<Journal_File_Identity, std::vector<Binary_File::Pending_Bytes>> steps;
};

In_Flight_Rewrites& In_Flight() {
    static In_Flight_Rewrites rewrites;
    return rewrites;
}

// Writes the journal whole, unsynced; returns its descriptor, still open.
int Write_Journal_Unsynced(const std::string& path, std::span<const uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Journal_Raise_Errno(errno, path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            Journal_Raise_Errno(error, path);
        }
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

void Write_Journal(const std::string& path, std::span<const uint8_t> bytes) {
    const int fd = Write_Journal_Unsynced(path, bytes);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        Journal_Raise_Errno(error, path);
    }
    ::close(fd);
    Journal_Sync_Folder_Of(path);
}

// A journal found at an opening may have been left in the system's cache only (its
// rewrite's syncs were still in the background when the program stopped): it goes to the
// disk before the header in place is touched.
void Sync_Found_Journal(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Journal_Raise_Errno(errno, path);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) Journal_Raise_Errno(error, path);
    Journal_Sync_Folder_Of(path);
}

// The background half of a deferred rewrite; what failed, or empty. Touches only what it
// holds: the two descriptors (closed here), the paths and the steps.
std::string Complete_Deferred_Rewrite(int recording, int journal, const std::string& path,
                                      const std::vector<Header_Write_Step>& steps) {
    const auto failed = [&](const char* what) {
        return std::string(what) + " " + path + ": " + std::strerror(errno);
    };
    std::string failure;
    // The frames written before the rewrite, then the journal: both on the disk before
    // the header in place changes.
    if (::fdatasync(recording) != 0) {
        failure = failed("Cannot sync the recording");
    } else if (::fdatasync(journal) != 0) {
        failure = failed("Cannot sync the header journal of");
    } else {
        Journal_Sync_Folder_Of(path);
        for (const Header_Write_Step& step : steps) {
            std::size_t done = 0;
            while (failure.empty() && done < step.bytes.size()) {
                const ssize_t n =
                    ::pwrite(recording, step.bytes.data() + done, step.bytes.size() - done,
                             static_cast<off_t>(step.offset) + static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0)
                    failure = failed("Cannot write the header of");
                else
                    done += static_cast<std::size_t>(n);
            }
        }
        if (failure.empty() && ::fdatasync(recording) != 0) {
            failure = failed("Cannot sync the header of");
        }
        // The journal is removed only when it is still this one.
        struct stat ours {};
        struct stat named {};
        const std::string journal_path = Journal_Path(path);
        if (failure.empty() && ::fstat(journal, &ours) == 0 &&
            ::stat(journal_path.c_str(), &named) == 0 && ours.st_dev == named.st_dev &&
            ours.st_ino == named.st_ino) {
            ::unlink(journal_path.c_str());
        }
    }
    // On a failure the journal stays: the next opening replays it.
    ::close(journal);
    ::close(recording);
    return failure;
}

std::optional<std::vector<uint8_t>> Read_Journal(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= Journal_Max_Size) {
        bytes.emplace(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n =
                ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes->resize(done);
    } else if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.emplace();  // too large: read as broken
    }
    ::close(fd);
    return bytes;
}

void Journal_Apply(Binary_File& file, std::span<const Header_Write_Step> steps) {
    for (const Header_Write_Step& step : steps) file.write_at(step.offset + 1, step.bytes);
    file.sync();
}

// The bytes the steps will replace, as the file holds them now (shorter where the file
// ends before).
std::vector<std::string> Bytes_Under_Steps(Binary_File& file,
                                           std::span<const Header_Write_Step> steps) {
    std::vector<std::string> under;
    const int64_t length = file.length();
    for (const Header_Write_Step& step : steps) {
        const int64_t size =
            std::clamp<int64_t>(length - step.offset, 0, static_cast<int64_t>(step.bytes.size()));
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (size > 0) {
            file.read_at(step.offset + 1, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
        }
        under.push_back(std::move(bytes));
    }
    return under;
}

// A rewrite may only begin on a file it can write, and that its path still names (a
// journal of the path's identity would otherwise be replayed into another file):
// refused, it leaves no journal.
void Require_Rewritable(const Binary_File& file) {
    if (!file.writable()) {
        platform::raise_error(err::Bad_file_mode,
                              "The recording is open for reading only: " + file.path());
    }
    if (!file.still_at_path()) {
        platform::raise_error(
            err::Path_file_access_error,
            "The recording was deleted or replaced while it was open: " + file.path());
    }
}

}  // namespace

std::string Journal_Path(const std::string& recording) {
    return recording + ".header-journal";
}

void Begin(Binary_File& file, std::span<const Header_Write_Step> steps) {
    // A rewrite still in the background, and a journal left by an earlier, stopped
    // rewrite go in first: nothing may touch their journal before.
    Require_Rewritable(file);
    file.settle_pending();
    Recover(file);
    file.settle_pending();
    Write_Journal(Journal_Path(file.path()),
                  Journal_Bytes(Journal_Identity_of(file.path()), steps));
}

void Finish(Binary_File& file, std::span<const Header_Write_Step> steps) {
    const std::string journal = Journal_Path(file.path());
    std::vector<std::string> before;
    bool writing = false;
    try {
        before = Bytes_Under_Steps(file, steps);
        writing = true;
        Journal_Apply(file, steps);
    } catch (...) {
        // A rewrite that failed before it changed a byte of the file never began: its
        // journal goes, so that no later opening brings back what was reported as failed.
        // Once the file is changed, the journal stays and the next opening finishes it
        // (the header in place may be half old, half new).
        bool untouched = !writing;
        try {
            untouched = untouched || Bytes_Under_Steps(file, steps) == before;
        } catch (...) {
        }
        if (untouched) {
            ::unlink(journal.c_str());
            mTrace::Trace("*Header journal dropped, the rewrite failed before it began", journal);
        }
        throw;
    }
    ::unlink(journal.c_str());
}

void Write_Steps(Binary_File& file, std::span<const Header_Write_Step> steps) {
    Begin(file, steps);
    Finish(file, steps);
}

void Write_Steps_Deferred(Binary_File& file, std::span<const Header_Write_Step> steps) {
    Require_Rewritable(file);
    // Waits for an earlier rewrite of this file and replays one left before.
    file.settle_pending();
    Recover(file);
    file.settle_pending();
    const Journal_File_Identity id = Journal_Identity_of(file.path());
    const std::string journal_path = Journal_Path(file.path());
    const int journal = Write_Journal_Unsynced(journal_path, Journal_Bytes(id, steps));
    int recording = -1;
    try {
        recording = file.duplicate_descriptor();
    } catch (...) {
        ::close(journal);
        ::unlink(journal_path.c_str());
        throw;
    }
    {
        std::vector<Binary_File::Pending_Bytes> pending;
        for (const Header_Write_Step& step : steps) pending.push_back({step.offset, step.bytes});
        const std::lock_guard lock(In_Flight().mutex);
        In_Flight().steps[id] = std::move(pending);
    }
    Recording_Sync_Queue::Submit(
        id, [id, recording, journal, path = file.path(),
             steps = std::vector<Header_Write_Step>(steps.begin(), steps.end())] {
            std::string failure = Complete_Deferred_Rewrite(recording, journal, path, steps);
            const std::lock_guard lock(In_Flight().mutex);
            In_Flight().steps.erase(id);
            return failure;
        });
}

void Make_Durable(const std::string& path) {
    const Journal_File_Identity id = Journal_Identity_of(path);
    Recording_Sync_Queue::Wait(id);
    const std::string failures = Recording_Sync_Queue::Take_Failures(id);
    // A journal the background could not finish is replayed and synced here; then the
    // whole file is synced, so that it is on the disk whatever was left before.
    Binary_File file = Binary_File::open(path, Binary_File::Access::Read_Write);
    Recover(file);
    file.sync();
    file.close();
    // A failed sync may have dropped what it could not write: a later sync that succeeds
    // does not undo that, so the failure is reported all the same.
    if (!failures.empty()) {
        mTrace::Trace("*Background sync failed", failures);
        platform::raise_error(err::Path_file_access_error,
                              "The recording could not be made safe on the disk: " + failures);
    }
}

void Wait_For_All_Deferred() {
    Recording_Sync_Queue::Wait_All();
}

Outcome Recover(Binary_File& file) {
    // A rewrite of this file still in the background finishes first (it removes its
    // journal when it succeeds).
    // A rewrite of this file still in the background: the opening reads its bytes in
    // place of the file's and waits for it only before it changes the file itself (then
    // also replaying the journal when the background could not finish it).
    if (const auto id = Journal_Identity_If(file.path())) {
        {
            const std::lock_guard lock(In_Flight().mutex);
            if (const auto found = In_Flight().steps.find(*id); found != In_Flight().steps.end()) {
                file.read_over(found->second);
                file.before_first_write([id = *id](Binary_File& settled) {
                    Recording_Sync_Queue::Wait(id);
                    Recover(settled);
                });
                return Outcome::None;
            }
        }
        Recording_Sync_Queue::Wait(*id);
    }
    const std::string journal = Journal_Path(file.path());
    const std::optional<std::vector<uint8_t>> bytes = Read_Journal(journal);
    if (!bytes) return Outcome::None;
    if (!file.writable()) {
        mTrace::Trace("*Header journal left for an opening that may write", journal);
        return Outcome::Not_Writable;
    }
    const auto steps = Parse_Journal(*bytes, Journal_Identity_of(file.path()), file.length());
    if (!steps) {
        // The journal was not finished, so the header in place was never touched.
        mTrace::Trace("*Header journal dropped", journal);
        ::unlink(journal.c_str());
        return Outcome::Dropped;
    }
    Sync_Found_Journal(journal);
    Journal_Apply(file, *steps);
    ::unlink(journal.c_str());
    mTrace::Trace("*Header journal replayed", journal);
    return Outcome::Replayed;
}

}  // namespace Header_Rewrite_Journal
