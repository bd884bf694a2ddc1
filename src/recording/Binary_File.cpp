/*
 * Wraps a POSIX descriptor in positioned reads and writes that report failures as run-time errors.
 * The openers hand their descriptor to adopt, which fills the object. read and write pass the
 * object's own position to the read_at and write_at forms, which use pread and pwrite, so the
 * kernel's file offset plays no part. Reads lay the bytes in pending_ over what the file returned.
 * Writing, truncating and syncing first call settle_pending, which drops those bytes and runs the
 * waiting work before the file is changed.
 */
#include "recording/Binary_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/vb_error.h"

namespace {

namespace err = platform::vb_err;

// Turns an errno value into the matching run-time error. The cases have no break: they rely on
// raise_error not returning. The default branch adds the path and the system's text. Callers pass
// errno directly after the failed call, before another call can change it.
[[noreturn]] void raise_errno(int code, const std::string& path) {
    switch (code) {
        case ENOENT:
            platform::raise_error(err::File_not_found);
        case ENOTDIR:
            platform::raise_error(err::Path_not_found);
        case EACCES:
        case EPERM:
            platform::raise_error(err::Permission_denied);
        case EEXIST:
            platform::raise_error(err::File_already_exists);
        case ENOSPC:
        case EDQUOT:
            platform::raise_error(err::Disk_full);
        default:
            platform::raise_error(err::Path_file_access_error,
                                  "Path/File access error: " + path + ": " + std::strerror(code));
    }
}

// The system's answers that refuse writing a file it would let us read.
bool write_refused(int code) {
    // ETXTBSY is the answer for a program file that is being executed: it can be read but not
    // opened for writing.
    return code == EROFS || code == EACCES || code == EPERM || code == ETXTBSY;
}

// A 1-based position as a file offset; positions below 1 are refused.
off_t offset_of(int64_t position) {
    // Position 1 becomes offset 0. Zero and negative positions raise here instead of reaching the
    // system as negative offsets.
    if (position < 1) platform::raise_error(err::Bad_file_name_or_number, "Bad record number");
    return static_cast<off_t>(position - 1);
}

}  // namespace

Binary_File::~Binary_File() {
    // A failing close goes unreported here, since a destructor must not throw; call close() to
    // learn of it. Work still waiting in before_write_ is not run.
    if (fd_ >= 0) ::close(fd_);
}

// The source is left without a descriptor and at position 1, so its destructor closes nothing and
// require_open refuses further use.
Binary_File::Binary_File(Binary_File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      access_(other.access_),
      position_(std::exchange(other.position_, 1)),
      path_(std::move(other.path_)),
      pending_(std::move(other.pending_)),
      before_write_(std::move(other.before_write_)) {}

Binary_File& Binary_File::operator=(Binary_File&& other) noexcept {
    // Without this test a self-assignment would close the descriptor the object is about to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        access_ = other.access_;
        position_ = std::exchange(other.position_, 1);
        path_ = std::move(other.path_);
        pending_ = std::move(other.pending_);
        before_write_ = std::move(other.before_write_);
    }
    return *this;
}

Binary_File Binary_File::open(const std::string& path, Access access, Create create) {
    if (path.empty()) platform::raise_error(err::File_not_found);
    int flags = O_CLOEXEC | (access == Access::Read ? O_RDONLY : O_RDWR);
    if (create == Create::Create_Or_Truncate) flags |= O_CREAT | O_TRUNC;
    if (create == Create::New_Only) flags |= O_CREAT | O_EXCL;
    // This has to come before the system call: by then O_TRUNC would already have emptied the file
    // or O_CREAT made a new one.
    if (access == Access::Read && create != Create::Existing_Only) {
        platform::raise_error(err::Bad_file_mode);
    }
    // The mode matters only when the file is created, and the process's umask takes bits away from
    // it.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) raise_errno(errno, path);
    return adopt(fd, access, path);
}

Binary_File Binary_File::adopt(int fd, Access access, const std::string& path) {
    struct stat st {};
    // A directory can be opened for reading without an error, so the type is checked on the
    // descriptor. The object does not own fd yet, hence the explicit close before raising.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        platform::raise_error(err::Path_file_access_error, "Not a file: " + path);
    }
    Binary_File file;
    file.fd_ = fd;
    file.access_ = access;
    file.path_ = path;
    return file;
}

Binary_File Binary_File::open_writable_if_allowed(const std::string& path) {
    if (path.empty()) platform::raise_error(err::File_not_found);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) return adopt(fd, Access::Read_Write, path);
    // Refused writing, not reading: the file is read as it is.
    if (!write_refused(errno)) raise_errno(errno, path);
    // EACCES may also mean that reading is forbidden; then this second opening fails too and
    // raises Permission denied.
    return open(path, Access::Read);
}

bool Binary_File::read_only_attribute(const std::string& path) {
    struct stat st {};
    // A file that cannot be examined, such as a missing one, counts as not read-only.
    if (::stat(path.c_str(), &st) != 0) return false;
    // The owner's bit is tested first because the access check below lets the superuser through: a
    // file of mode 0444 is reported read-only to root as well.
    if ((st.st_mode & S_IWUSR) == 0) return true;
    // The effective identity decides, as it does for the opening itself.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && write_refused(errno);
}

bool Binary_File::still_at_path() const {
    require_open();
    struct stat own {};
    // A link count of 0 means the last name was removed while the descriptor kept the file alive.
    if (::fstat(fd_, &own) != 0 || own.st_nlink == 0) return false;
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0) return false;
    // Inode numbers are unique only within one device, so both must match.
    return own.st_dev == named.st_dev && own.st_ino == named.st_ino;
}

int16_t Binary_File::number() const {
    // Adding 1 keeps descriptor 0 apart from closed: 0 gives 1 and 32766 gives 32767. Larger
    // descriptors all give 32767, so the number is not unique there.
    if (fd_ < 0) return 0;
    // Descriptors are small numbers; a larger one still reads as open.
    return fd_ < std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(fd_ + 1)
                                                     : std::numeric_limits<int16_t>::max();
}

void Binary_File::close() {
    if (fd_ < 0) return;
    // fd_ is cleared before the system call, so the object is already closed if the call fails.
    // The destructor then cannot close the same number again, which might by then belong to
    // another file.
    const int fd = std::exchange(fd_, -1);
    position_ = 1;
    pending_.clear();
    // Waiting work is discarded, not run; call settle_pending first if it must happen.
    before_write_ = nullptr;
    if (::close(fd) != 0) raise_errno(errno, path_);
}

void Binary_File::require_open() const {
    if (fd_ < 0) platform::raise_error(err::Bad_file_name_or_number);
}

void Binary_File::require_writable() const {
    require_open();
    if (access_ != Access::Read_Write) platform::raise_error(err::Bad_file_mode);
}

void Binary_File::settle_pending() {
    if (!before_write_) return;
    // The work is taken out before it runs because it receives this object and may write through
    // it. That write calls settle_pending again, finds nothing and returns, instead of recursing.
    // Work that throws is not tried a second time.
    const auto work = std::exchange(before_write_, nullptr);
    pending_.clear();
    work(*this);
}

int64_t Binary_File::length() const {
    require_open();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) raise_errno(errno, path_);
    return static_cast<int64_t>(st.st_size);
}

void Binary_File::seek(int64_t position) {
    require_open();
    // Called for its range check alone. Positions beyond the end of the file are accepted.
    offset_of(position);
    position_ = position;
}

void Binary_File::read(std::span<uint8_t> bytes) {
    // The position moves only after a complete read; when read_at raises, it stays where it was.
    read_at(position_, bytes);
    position_ += static_cast<int64_t>(bytes.size());
}

void Binary_File::write(std::span<const uint8_t> bytes) {
    write_at(position_, bytes);
    position_ += static_cast<int64_t>(bytes.size());
}

void Binary_File::read_at(int64_t position, std::span<uint8_t> bytes) {
    // On this error the bytes before the file's end have already been placed in the buffer.
    if (read_up_to(position, bytes) < bytes.size())
        platform::raise_error(err::Input_past_end_of_file);
}

std::size_t Binary_File::read_up_to(int64_t position, std::span<uint8_t> bytes) {
    require_open();
    const off_t start = offset_of(position);
    off_t offset = start;
    std::size_t done = 0;
    // pread may deliver less than asked, so the loop goes on until the buffer is full or a result
    // of 0 marks the end. A call interrupted by a signal is repeated with the same offset.
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno, path_);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        offset += n;
    }
    // Replaces the part of the result that each pending range overlaps; where ranges overlap one
    // another, the later entry wins. With a read of 4 bytes from offset 8 and a pending range of 4
    // bytes at 10, from is 10 and to is 12, so its first two bytes land at bytes[2] and bytes[3].
    // The limit is done, so pending bytes never lengthen a read past the file's real end.
    for (const Pending_Bytes& over : pending_) {
        const int64_t from = std::max<int64_t>(over.offset, start);
        const int64_t to = std::min<int64_t>(over.offset + static_cast<int64_t>(over.bytes.size()),
                                             start + static_cast<int64_t>(done));
        if (from < to) {
            std::copy(over.bytes.begin() + (from - over.offset),
                      over.bytes.begin() + (to - over.offset), bytes.begin() + (from - start));
        }
    }
    return done;
}
void Binary_File::write_at(int64_t position, std::span<const uint8_t> bytes) {
    require_writable();
    // Comes after the access check, so a write refused for a read-only object does not set off the
    // waiting work.
    settle_pending();
    off_t offset = offset_of(position);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno, path_);
        }
        done += static_cast<std::size_t>(n);
        offset += n;
    }
}

void Binary_File::truncate(int64_t length) {
    require_writable();
    settle_pending();
    if (length < 0) platform::raise_error(err::Invalid_procedure_call);
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) raise_errno(errno, path_);
}

void Binary_File::sync() {
    require_open();
    // Done before fsync so that whatever the work writes to this file is covered by it. Read-only
    // objects may sync too.
    settle_pending();
    if (::fsync(fd_) != 0) raise_errno(errno, path_);
}

void Binary_File::write_blocks_at(int64_t position,
                                  std::span<const std::span<const uint8_t>> blocks) {
    require_writable();
    settle_pending();
    off_t offset = offset_of(position);
    std::vector<iovec> pending;
    pending.reserve(blocks.size());
    for (const auto& block : blocks) {
        // Empty blocks are left out because the loop below advances by bytes taken: a call holding
        // nothing but empty blocks would return 0 and never move next. The const_cast only suits
        // iovec's type; pwritev does not change the data.
        if (!block.empty()) pending.push_back({const_cast<uint8_t*>(block.data()), block.size()});
    }
    // What the gathered writes have not yet taken; a short write resumes inside a block.
    std::size_t next = 0;
    while (next < pending.size()) {
        // The system refuses more than IOV_MAX blocks in a call, so longer lists go out in
        // several.
        const int count = static_cast<int>(std::min<std::size_t>(pending.size() - next, IOV_MAX));
        const ssize_t n = ::pwritev(fd_, pending.data() + next, count, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno, path_);
        }
        offset += n;
        auto left = static_cast<std::size_t>(n);
        // Removes the written bytes from the front of the list. With blocks of 100 and 50 bytes
        // and n = 120, the first is used up and the second is left with 30 bytes starting 20
        // further on, where the next call resumes.
        while (left > 0 && next < pending.size()) {
            iovec& block = pending[next];
            const std::size_t taken = std::min(left, block.iov_len);
            block.iov_base = static_cast<uint8_t*>(block.iov_base) + taken;
            block.iov_len -= taken;
            left -= taken;
            if (block.iov_len == 0) ++next;
        }
    }
}

int Binary_File::duplicate_descriptor() const {
    require_open();
    // The new descriptor gets the lowest free number and stays valid after this object closes its
    // own.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) raise_errno(errno, path_);
    return fd;
}
