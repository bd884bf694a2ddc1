#pragma once
// Shared pieces of the recording tests: a fixture that collects error reports, own
// containers laid out byte by byte from the format (independent of the class that
// writes them), and readers of the fields of a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "header/Cls_XML_header.h"
#include "support/dv_fixtures.h"
#include "support/temp_home.h"

namespace recording_test {

using Frame = test_support::dv_fixtures::Frame;

// A temporary home, the program running as built (failures are trapped and reported),
// the reports collected.
class Recording_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the temporary home.
    std::string path(const std::string& name) const { return (home() / name).string(); }
    // The locations of the reports so far.
    std::vector<std::string> report_locations() const;

    std::vector<Error_Report_Call> reports;
};

// A default header of this program with fixed facts, changed by `edit`.
std::string header_text(const std::function<void(Cls_XML_header&)>& edit = {});

// An own container laid out as the format says: record, header text, 100 zero bytes,
// "hdrend" at 99,999, the frames from 100,005.
std::string container_bytes(const std::string& header, const std::vector<Frame>& frames);

// Frames of the ffmpeg test pattern (10 frames, or `count` when given).
const std::vector<Frame>& pattern_frames();
std::vector<Frame> pattern_frames(int count);

// Little-endian 32-bit value at a byte offset of a byte text.
int32_t le32(const std::string& bytes, std::size_t offset);

// The header text of a container's bytes, as its record's length gives it.
std::string stored_header(const std::string& bytes);

// An old single-file recording: the header record with its stream and frame counts (and
// the model flag), then the frames as given.
std::string sdv_bytes(int32_t streams, int32_t header_frames, const std::vector<Frame>& frames,
                      bool model = false);

// ffmpeg's framemd5 hashes of a raw DV stream's frames (tests/support).
using test_support::dv_fixtures::framemd5;

// While it lives, no file of this process may grow beyond `bytes` (a write past it fails
// as on a full disk, the part before it written); the signal such a write raises is
// ignored meanwhile. Nothing that the test prints may go to a file in between.
class File_Size_Limit {
  public:
    explicit File_Size_Limit(uint64_t bytes);
    ~File_Size_Limit();
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

  private:
    uint64_t saved_limit_ = 0;
    void (*saved_handler_)(int) = nullptr;
};

// A DV AVI as ffmpeg writes it ("type 2": a dvsd video stream and a PCM audio stream),
// system "pal" or "ntsc", made once per process in a temporary folder.
const std::filesystem::path& dv_avi(const std::string& system, int frames);
// The same, made at `file` (for tests that move the temporary folder into their home).
void write_dv_avi(const std::filesystem::path& file, const std::string& system, int frames);

}  // namespace recording_test
