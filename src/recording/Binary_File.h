#pragma once
// A file opened for byte access, as the recording class reads and writes its containers.
// Positions count from 1: the first byte of the file is position 1. Every operation that
// fails raises a run-time error (VbError): File not found (53), Permission denied (70),
// File already exists (58), Disk full (61), Input past end of file (62, a read that would
// run past the end), Path/File access error (75, anything else, with the system's text).
//
// The object owns its descriptor and closes it when it ends; moving hands it over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Binary_File {
  public:
    enum class Access { Read, Read_Write };
    enum class Create {
        Existing_Only,       // the file must exist
        Create_Or_Truncate,  // made when missing, emptied when present
        New_Only,            // made; an existing file is refused (58)
    };

    Binary_File() = default;
    ~Binary_File();
    Binary_File(Binary_File&& other) noexcept;
    Binary_File& operator=(Binary_File&& other) noexcept;
    Binary_File(const Binary_File&) = delete;
    Binary_File& operator=(const Binary_File&) = delete;

    // Opens the file; the position is 1.
    static Binary_File open(const std::string& path, Access access,
                            Create create = Create::Existing_Only);

    // Opens an existing file for reading and writing when the system allows it, else for
    // reading only (a read-only filesystem, another user's file, a file that may not be
    // changed): `writable()` tells which. A file that cannot be read raises as `open`.
    static Binary_File open_writable_if_allowed(const std::string& path);

    // True when the file has the read-only attribute (no write permission for its owner,
    // which binds the superuser too) or may not be written by this program (a read-only
    // filesystem, another user's file).
    static bool read_only_attribute(const std::string& path);

    bool is_open() const { return fd_ >= 0; }
    // A number that tells the open file apart, above 0 while open; 0 when closed.
    int16_t number() const;
    const std::string& path() const { return path_; }
    bool writable() const { return access_ == Access::Read_Write; }
    // False when the open file is no longer the one its path names: deleted, or replaced
    // by another file under that name. Writes into it would reach no file anyone can open.
    bool still_at_path() const;

    // Closes the file (nothing when it is not open). A failure to close raises after the
    // descriptor was released.
    void close();

    int64_t length() const;
    // The position of the next read or write.
    int64_t position() const { return position_; }
    void seek(int64_t position);

    // Reads exactly bytes.size() bytes at the position and moves past them.
    void read(std::span<uint8_t> bytes);
    // Writes the bytes at the position and moves past them.
    void write(std::span<const uint8_t> bytes);
    void read_at(int64_t position, std::span<uint8_t> bytes);
    // Reads up to bytes.size() bytes at the position, fewer where the file ends sooner (as
    // one another program cuts short meanwhile); returns how many were read.
    std::size_t read_up_to(int64_t position, std::span<uint8_t> bytes);
    void write_at(int64_t position, std::span<const uint8_t> bytes);
    // Writes the blocks one after another from `position`, in as few calls as the system
    // takes (a gathered write). A failure raises; what was written before it stays.
    void write_blocks_at(int64_t position, std::span<const std::span<const uint8_t>> blocks);
    // Cuts (or extends with zeros) the file to `length` bytes; the position stays.
    void truncate(int64_t length);
    // Waits until what was written is on the disk.
    void sync();
    // A second descriptor of the open file (the caller closes it), for work that outlives
    // this object; raises when none can be made.
    int duplicate_descriptor() const;

    // Bytes that reads return in place of the file's own (by 0-based offset): what a
    // rewrite still in the background will write there. Writes do not change them.
    struct Pending_Bytes {
        int64_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    void read_over(std::vector<Pending_Bytes> pending) { pending_ = std::move(pending); }
    // Whether reads return bytes other than the file's own (read_over).
    bool reads_over() const { return !pending_.empty(); }
    // Work that must be done before this object changes the file (waiting for the rewrite
    // in the background); it runs once, at the first write, cut or sync, or at
    // settle_pending, with the bytes read over dropped first.
    void before_first_write(std::function<void(Binary_File&)> work) {
        before_write_ = std::move(work);
    }
    void settle_pending();

  private:
    // Takes over an open descriptor; refuses (and closes) one that is no plain file.
    static Binary_File adopt(int fd, Access access, const std::string& path);
    void require_open() const;
    void require_writable() const;

    int fd_ = -1;
    Access access_ = Access::Read;
    int64_t position_ = 1;
    std::string path_;
    std::vector<Pending_Bytes> pending_;
    std::function<void(Binary_File&)> before_write_;
};
