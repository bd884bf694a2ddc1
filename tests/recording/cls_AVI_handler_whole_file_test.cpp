// Reading the whole recording: ahead of use with its percent events, into memory with its
// start and end events under the hourglass pointer, both switched on at opening; and the
// dump of the chunk buffer.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

constexpr std::size_t One_MiB = 1'048'576;

std::string chunk_data_text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class Whole_File_Test : public Recording_Test {
  protected:
    // An AVI of exactly `length` bytes: a junk chunk fills it up.
    std::string avi_of_length(const std::string& name, std::size_t length) {
        Small_Avi shape;
        const std::size_t bare = small_avi(shape).size();
        // The chunk's own code and size take 8 bytes, so its data is what is left after them and
        // the bare file. The subtraction is unsigned: a length below bare + 8 would wrap to a huge
        // count.
        shape.after_movi = riff_builder::chunk("JUNK", std::string(length - bare - 8, '\0'));
        const std::string bytes = small_avi(shape);
        EXPECT_EQ(bytes.size(), length);
        write_file(path(name), bytes);
        return path(name);
    }

    std::vector<int16_t> percents;
    // Percents pile up in the fixture over repeated reads until a test clears them. The handler
    // keeps the fixture's address, so it must not outlive the test.
    void listen(cls_AVI_handler& rec) {
        rec.Prereadpct = [this](int16_t& percent) { percents.push_back(percent); };
    }
};

TEST_F(Whole_File_Test, PrereadReportsThePartReadAfterEveryBlockAndMinusOneAtTheEnd) {
    const std::string file = avi_of_length("long.avi", 5 * One_MiB / 2);
    cls_AVI_handler rec;
    listen(rec);
    rec.Preread_File();
    EXPECT_TRUE(percents.empty()) << "nothing without an open file";

    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_TRUE(percents.empty()) << "opening reads ahead only when switched on";
    rec.Preread_File();
    // The file is 2.5 MiB, so one block of 1 MiB is 40 percent, two are 80 and the short last one
    // brings 100; -1 then marks the end.
    EXPECT_EQ(percents, (std::vector<int16_t>{40, 80, 100, -1}));
    rec.Read_Frame(2, 1);
    EXPECT_EQ(chunk_data_text(rec.Frame_address()), "frame two dat");

    percents.clear();
    // Opening now reads ahead by itself. The fixture resets the module's globals around each test,
    // so the switch needs no undoing here.
    Module_recording::g_Preread = true;
    ASSERT_TRUE(rec.Open_File(avi_of_length("short.avi", One_MiB / 2)));
    EXPECT_EQ(percents, (std::vector<int16_t>{100, -1}));
}

TEST_F(Whole_File_Test, ReadToMemoryAtOpeningRaisesStartAndEndAroundTheRead) {
    const std::vector<Frame> frames = pattern_frames(2);
    write_file(path("mem.ve2"), container_bytes(header_text([](Cls_XML_header& h) {
                                                    h.Frames_no(2);
                                                    h.Streams_no(1);
                                                }),
                                                frames));

    std::vector<std::string> events;
    // Stays empty when no override pointer is set at the start event, so the comparison below
    // fails cleanly instead of reading through null.
    std::optional<Qt::CursorShape> pointer_at_start;
    // Declared after events and pointer_at_start, which its handlers capture by reference, so it
    // is destroyed before them.
    cls_AVI_handler rec;
    rec.StartPreread = [&] {
        events.push_back("start");
        if (const QCursor* c = QGuiApplication::overrideCursor()) pointer_at_start = c->shape();
    };
    rec.EndPreread = [&] {
        events.push_back("end");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
    };
    rec.Read_to_Memory(true);
    ASSERT_TRUE(rec.Open_File(path("mem.ve2")));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(pointer_at_start, Qt::WaitCursor);

    // The frames come from memory even when the file is gone.
    fs::remove(path("mem.ve2"));
    rec.Read_Frame(2, 1);
    const auto data = rec.Frame_address();
    // Read_Frame counts from 1, the vector from 0.
    EXPECT_EQ(Frame(data.begin(), data.end()), frames[1]);
}

TEST_F(Whole_File_Test, DumpWritesTheChunkBufferWholeIntoTheTemporaryFolder) {
    const fs::path temp = home() / "temp";
    fs::create_directories(temp);
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer getenv gave. Empty means the variable
    // was not set, and it is then removed again at the end.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TMPDIR", temp.c_str(), 1);

    write_file(path("dump.avi"), small_avi(Small_Avi{}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("dump.avi")));
    rec.Read_Frame(1, 1);
    rec.xWrite_DV_frame();
    EXPECT_EQ(read_file(temp / "dv_frame.dv"),
              riff_builder::raw_chunk("00dc", 14, "frame one data"));
    // A shorter chunk leaves nothing of the one before.
    rec.Read_Frame(3, 1);
    rec.xWrite_DV_frame();
    // The first dump was 8 + 14 = 22 bytes and this one is 8 + 11 = 19, so without truncation
    // three old bytes would remain at the end.
    EXPECT_EQ(read_file(temp / "dv_frame.dv"), riff_builder::raw_chunk("00dc", 11, "frame three"));

    if (saved) {
        setenv("TMPDIR", saved->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace
