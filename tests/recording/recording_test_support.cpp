/*
 * Prepares the state the recording tests share and builds the files they read. The fixture resets
 * the module globals before and after a test and gathers reported errors, while File_Size_Limit
 * caps the size of written files for as long as it lives. Headers and frames are joined in memory
 * as byte strings; FFmpeg makes the DV AVIs, which are cached in a folder removed when the process
 * exits normally.
 */
#include "recording_test_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <map>
#include <sstream>
#include <stdexcept>

#include "core/Module_vek_Globals.h"
#include "recording/Module_recording_globals.h"
#include "recording/Sdv_Header_Record.h"
#include "support/run_tool.h"

namespace recording_test {

void Recording_Test::SetUp() {
    Temp_Home_Test::SetUp();
    Module_recording::Reset_Globals();
    // Set after the reset, so that it cannot undo these values.
    Module_vek_Globals::b_Compiled = true;
    Module_vek_Globals::g_Program_Name = "Kestrova, Full version";
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

void Recording_Test::TearDown() {
    // The reporter's lambda holds this fixture, so it is dropped before the fixture goes.
    Set_Error_Reporter({});
    Module_recording::Reset_Globals();
    Temp_Home_Test::TearDown();
}

File_Size_Limit::File_Size_Limit(uint64_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_limit_ = limit.rlim_cur;
    // Ignored before the limit falls: by default SIGXFSZ ends the process, while ignored it lets
    // the write fail with EFBIG.
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

File_Size_Limit::~File_Size_Limit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = saved_limit_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, saved_handler_);
}

std::vector<std::string> Recording_Test::report_locations() const {
    std::vector<std::string> locations;
    for (const auto& r : reports) locations.push_back(r.errproc);
    return locations;
}

std::string header_text(const std::function<void(Cls_XML_header&)>& edit) {
    Cls_XML_header header;
    header.Use_Build_Facts([] {
        Header_Build_Facts f;
        f.computer_name = "FINISH-PC";
        f.program_name = "Kestrova, Full version";
        f.compiled = true;
        f.major = 3;
        f.revision = 25;
        f.creation_date = "13-03-04 09:05:07";
        return f;
    });
    header.Create_Header();
    // Runs after the header is created, so a test's values replace the created ones; an empty
    // function leaves the header as it is.
    if (edit) edit(header);
    return header.XML_string();
}

namespace {

// Overwrites four existing bytes, lowest first: 100'005 is 0x000186A5 and becomes A5 86 01 00.
void put_le32(std::string& bytes, std::size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string container_bytes(const std::string& header, const std::vector<Frame>& frames) {
    std::string bytes(100'005, '\0');
    bytes.replace(0, 4, "VEK1");
    put_le32(bytes, 4, 100'005);
    put_le32(bytes, 12, static_cast<int32_t>(header.size()));
    // Replaces as many zero bytes as the text has, so the size stays 100'005. There is room for
    // 99'979 bytes before the end mark at 99'999.
    bytes.replace(20, header.size(), header);
    bytes.replace(99'999, 6, "hdrend");
    for (const Frame& f : frames) bytes.append(reinterpret_cast<const char*>(f.data()), f.size());
    return bytes;
}

const std::vector<Frame>& pattern_frames() {
    // Read once and kept until exit, so the reference stays valid; the overload with a count
    // returns its own copy.
    static const std::vector<Frame> frames = test_support::dv_fixtures::read_frames(
        test_support::dv_fixtures::pal_test_pattern(), 144'000);
    return frames;
}

std::vector<Frame> pattern_frames(int count) {
    return test_support::dv_fixtures::read_frames(
        test_support::dv_fixtures::pal_test_pattern(count), 144'000);
}

int32_t le32(const std::string& bytes, std::size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= uint32_t{static_cast<uint8_t>(bytes.at(offset + static_cast<std::size_t>(i)))}
             << (8 * i);
    }
    return static_cast<int32_t>(v);
}

std::string stored_header(const std::string& bytes) {
    return bytes.substr(20, static_cast<std::size_t>(le32(bytes, 12)));
}

// Any system but "pal" gives NTSC. The sound source is endless, so -shortest ends it with the last
// picture. The final -f follows -target because that option picks the raw DV format.
void write_dv_avi(const std::filesystem::path& file, const std::string& system, int frames) {
    const bool pal = system == "pal";
    const auto made = test_support::run_tool(
        {"ffmpeg",
         "-nostdin",
         "-v",
         "error",
         "-y",
         "-f",
         "lavfi",
         "-i",
         pal ? "testsrc=size=720x576:rate=25" : "testsrc=size=720x480:rate=30000/1001",
         "-f",
         "lavfi",
         "-i",
         "sine=frequency=1000:sample_rate=48000",
         "-frames:v",
         std::to_string(frames),
         "-shortest",
         "-target",
         pal ? "pal-dv" : "ntsc-dv",
         "-c:v",
         "dvvideo",
         "-c:a",
         "pcm_s16le",
         "-f",
         "avi",
         file.string()});
    if (!made.ok()) throw std::runtime_error("ffmpeg could not make " + file.string() + made.err);
}

namespace {

// The DV AVIs of this test program, each made once, when first needed (every test runs
// in a process of its own).
struct Fixture_Folder {
    Fixture_Folder()
        : path(std::filesystem::temp_directory_path() /
               ("kestrova-dv-avi-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Fixture_Folder() {
        std::error_code ec;
        // Takes an error code so that a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& dv_avi(const std::string& system, int frames) {
    static const Fixture_Folder folder;
    static std::map<std::string, std::filesystem::path> made;
    const std::string key = system + std::to_string(frames);
    if (!made.count(key)) {
        made[key] = folder.path / (system + "-" + std::to_string(frames) + ".avi");
        write_dv_avi(made[key], system, frames);
    }
    // References into a map stay valid while other entries are added, so callers may keep several.
    return made[key];
}

// header_frames is written as given and not compared with frames, so a test can let the two
// disagree.
std::string sdv_bytes(int32_t streams, int32_t header_frames, const std::vector<Frame>& frames,
                      bool model) {
    Sdv_Header_Record record;
    record.set_magic("VODV");
    record.data_offset(static_cast<int32_t>(Sdv_Header_Record::Size));
    std::string bytes(reinterpret_cast<const char*>(record.bytes().data()),
                      Sdv_Header_Record::Size);
    bytes.replace(28, 4, std::string(reinterpret_cast<const char*>(&streams), 4));
    bytes.replace(32, 4, std::string(reinterpret_cast<const char*>(&header_frames), 4));
    if (model) bytes.replace(79, 2, "\xff\xff");
    for (const Frame& f : frames) bytes.append(reinterpret_cast<const char*>(f.data()), f.size());
    return bytes;
}

}  // namespace recording_test
