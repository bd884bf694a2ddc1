// Recordings this program may read but not write (write bits cleared, a read-only
// filesystem, another user's file): they open read-only with their frames, times and
// stored results; every write is refused with "File is read-only!" before it starts, the
// file stays byte for byte as it was and no journal is left that a later opening with
// write access could replay.
//
// The tests run as the superuser on the build machines, whom permission bits do not bind.
// So each condition is made the way it also binds the superuser: cleared write bits are
// the read-only attribute, which this program honours for everyone; the read-only
// filesystem is the recording's folder bound read-only onto itself in a mount namespace
// of the test's own thread (nothing outside the test sees it, and it ends with the test);
// another user's file is a file of the superuser's read while the test runs under the
// effective identity of "nobody". The last two need the superuser's rights to be made
// and are skipped without them.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "header/Cls_XML_header.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

enum class Condition { Write_Bits_Cleared, Read_Only_Filesystem, Another_Users_File };

const char* name_of(Condition condition) {
    switch (condition) {
        case Condition::Write_Bits_Cleared:
            return "write bits cleared";
        case Condition::Read_Only_Filesystem:
            return "read-only filesystem";
        case Condition::Another_Users_File:
            return "another user's file";
    }
    return "";
}

// Makes `file` (in `folder`) read-only for this program the way `condition` says, until
// the object ends. `skipped` tells why a condition could not be made.
class Read_Only_Condition {
  public:
    Read_Only_Condition(Condition condition, const fs::path& folder, const fs::path& file)
        : condition_(condition), file_(file) {
        switch (condition) {
            case Condition::Write_Bits_Cleared:
                fs::permissions(
                    file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                break;
            case Condition::Read_Only_Filesystem:
                bind_read_only(folder);
                break;
            case Condition::Another_Users_File:
                become_nobody(file);
                break;
        }
    }
    ~Read_Only_Condition() {
        if (saved_namespace_ >= 0) {
            ::setns(saved_namespace_, CLONE_NEWNS);
            ::close(saved_namespace_);
        }
        if (as_nobody_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
        if (condition_ == Condition::Write_Bits_Cleared) {
            fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        }
    }
    Read_Only_Condition(const Read_Only_Condition&) = delete;
    Read_Only_Condition& operator=(const Read_Only_Condition&) = delete;

    std::optional<std::string> skipped;

  private:
    void bind_read_only(const fs::path& folder) {
        saved_namespace_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (saved_namespace_ < 0 || ::unshare(CLONE_NEWNS) != 0) {
            skipped = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0) {
            skipped = std::string("no read-only bind mount: ") + std::strerror(errno);
        }
    }

    void become_nobody(const fs::path& file) {
        if (::geteuid() != 0) {
            skipped = "only the superuser can run as another user";
            return;
        }
        // The file stays the superuser's, readable by all and writable by its owner only.
        fs::permissions(file, fs::perms(0644));
        if (::setegid(65534) != 0 || ::seteuid(65534) != 0) {
            skipped = std::string("cannot run as nobody: ") + std::strerror(errno);
            (void)::setegid(0);
            return;
        }
        as_nobody_ = true;
    }

    Condition condition_;
    fs::path file_;
    int saved_namespace_ = -1;
    bool as_nobody_ = false;
};

class Read_Only_Test : public Recording_Test {
  protected:
    // A heat of three frames with a stored time for lane 2 of heat 1.
    std::string heat(const std::string& name) {
        const auto& f = pattern_frames();
        const std::string file = path(name);
        write_file(file, container_bytes(header_text([](Cls_XML_header& h) {
                                             h.Frames_no(3);
                                             h.Heat_ID(1, "A-final");
                                             h.Heat_result(1, 2, 123'456);
                                         }),
                                         {f[0], f[1], f[2]}));
        return file;
    }
};

TEST_F(Read_Only_Test, RecordingsOpenReadOnlyShowTheirFramesAndRefuseEveryWrite) {
    const auto& f = pattern_frames();
    for (const Condition condition :
         {Condition::Write_Bits_Cleared, Condition::Read_Only_Filesystem,
          Condition::Another_Users_File}) {
        SCOPED_TRACE(name_of(condition));
        const fs::path folder = home() / (std::string("c") + std::to_string(int(condition)));
        fs::create_directories(folder);
        const std::string ve2 = (folder / "heat.ve2").string();
        const std::string avi = (folder / "clip.avi").string();
        const std::string dv = (folder / "clip.dv").string();
        write_file(ve2, read_file(heat("source.ve2")));
        fs::copy_file(dv_avi("pal", 3), avi);
        write_file(dv, std::string(f[0].begin(), f[0].end()) +
                           std::string(f[1].begin(), f[1].end()) +
                           std::string(f[2].begin(), f[2].end()));
        const std::vector<std::string> files{ve2, avi, dv};
        std::vector<std::string> before;
        for (const std::string& file : files) before.push_back(read_file(file));

        std::vector<std::unique_ptr<Read_Only_Condition>> conditions;
        for (const std::string& file : files) {
            conditions.push_back(std::make_unique<Read_Only_Condition>(condition, folder, file));
            // One namespace, one identity for all three files.
            if (condition != Condition::Write_Bits_Cleared) break;
        }
        if (conditions.front()->skipped) {
            std::cout << "[  SKIPPED ] " << name_of(condition) << ": "
                      << *conditions.front()->skipped << "\n";
            continue;
        }

        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(file));
            EXPECT_TRUE(rec.Read_only());
            EXPECT_EQ(rec.num_frames(), 3);
            rec.Read_Frame(2, 1);
            const auto frame = rec.Frame_address();
            ASSERT_EQ(frame.size(), 144'000u);
            if (file != avi) {
                EXPECT_EQ(Frame(frame.begin(), frame.end()), f[1]);
            }
        }

        // The heat's own container: its stored results are shown, its writers refused.
        const std::size_t shown_before = prompts->messages_shown().size();
        const auto shown_since = [&] {
            const std::vector<std::string> all = prompts->messages_shown();
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(shown_before),
                                            all.end());
        };
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(ve2));
        EXPECT_EQ(rec.Heat_ID(1), "A-final");
        EXPECT_EQ(rec.Heat_time(1, 2), 123'456);
        for (int i = 0; i < 3; ++i) prompts->answer_message(Answer::OK);
        rec.Update_Heat_ID(1, "Changed");
        rec.Event_name("Changed");
        rec.Append_DV_frame(f[3]);
        EXPECT_EQ(rec.DV_frames_appended(), 0);
        rec.Close_File();
        // Closed, a header write is refused all the same.
        prompts->answer_message(Answer::OK);
        rec.File_name(ve2);
        rec.Write_XML_header();
        EXPECT_EQ(shown_since(), std::vector<std::string>(4, "File is read-only!"));
        EXPECT_EQ(report_locations(), std::vector<std::string>{});

        conditions.clear();
        for (std::size_t k = 0; k < files.size(); ++k) {
            EXPECT_TRUE(read_file(files[k]) == before[k]) << files[k];
            EXPECT_FALSE(fs::exists(Header_Rewrite_Journal::Journal_Path(files[k])));
        }
        // Writable again, the recording holds what it held: nothing refused comes back.
        cls_AVI_handler writable;
        ASSERT_TRUE(writable.Open_File(ve2));
        EXPECT_FALSE(writable.Read_only());
        EXPECT_EQ(writable.Heat_ID(1), "A-final");
        writable.Close_File();
        EXPECT_TRUE(read_file(ve2) == before[0]);
    }
}

}  // namespace
