// Header rewrites through the journal: a rewrite stopped after its journal was written
// is finished by the next opening; one stopped while the journal was written is undone;
// a journal of another file is dropped; a finished rewrite leaves no journal and touches
// nothing but the header.
#include "recording/Header_Rewrite_Journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
namespace journal = Header_Rewrite_Journal;

class Journal_Test : public Recording_Test {
  protected:
    // A heat of three frames whose header names `heat`.
    std::string heat_bytes(const std::string& heat) {
        const auto& f = pattern_frames();
        return container_bytes(header_text([&](Cls_XML_header& h) {
                                   h.Frames_no(3);
                                   h.Heat_ID(1, heat);
                               }),
                               {f[0], f[1], f[2]});
    }

    // The steps that rewrite the header of `bytes` with the header text of `heat`.
    std::vector<Header_Write_Step> steps_to(const std::string& bytes, const std::string& heat) {
        const std::string text = stored_header(heat_bytes(heat));
        std::array<uint8_t, ve2_layout::Record_Size> record{};
        std::copy_n(bytes.begin(), record.size(), record.begin());
        return Plan_Header_Rewrite(Vek_header_record::from_bytes(record),
                                   {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                   ve2_layout::Hdrend_Offset);
    }

    std::string heat_of(const std::string& file) {
        cls_AVI_handler rec;
        EXPECT_TRUE(rec.Open_File(file));
        return rec.Heat_ID(1);
    }
};

TEST_F(Journal_Test, RewriteStoppedAfterItsJournalIsFinishedAtTheNextOpening) {
    // The old text is longer, so the in-place write that stops half-way leaves a mix.
    const std::string old_bytes = heat_bytes("Old heat with a long name " + std::string(4000, 'o'));
    write_file(path("heat.ve2"), old_bytes);
    const auto steps = steps_to(old_bytes, "New");
    {
        Binary_File file = Binary_File::open(path("heat.ve2"), Binary_File::Access::Read_Write);
        journal::Begin(file, steps);
        // Stopped inside the first in-place write.
        const Header_Write_Step& first = steps.front();
        file.write_at(first.offset + 1, std::span(first.bytes).first(first.bytes.size() / 2));
    }
    ASSERT_TRUE(fs::exists(journal::Journal_Path(path("heat.ve2"))));
    EXPECT_EQ(heat_of(path("heat.ve2")), "New");
    EXPECT_FALSE(fs::exists(journal::Journal_Path(path("heat.ve2"))));
    // Nothing but the header area changed.
    EXPECT_TRUE(read_file(path("heat.ve2")).substr(99'999) == old_bytes.substr(99'999));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Journal_Test, JournalStoppedWhileWrittenIsDroppedAndTheOldHeaderStands) {
    const std::string old_bytes = heat_bytes("Old");
    write_file(path("heat.ve2"), old_bytes);
    const auto steps = steps_to(old_bytes, "New");
    {
        Binary_File file = Binary_File::open(path("heat.ve2"), Binary_File::Access::Read_Write);
        journal::Begin(file, steps);
    }
    // Cut the journal at every few hundred bytes: none of the pieces is taken.
    const std::string whole = read_file(journal::Journal_Path(path("heat.ve2")));
    for (std::size_t cut = 0; cut < whole.size(); cut += 997) {
        write_file(journal::Journal_Path(path("heat.ve2")), whole.substr(0, cut));
        EXPECT_EQ(heat_of(path("heat.ve2")), "Old") << cut;
        EXPECT_FALSE(fs::exists(journal::Journal_Path(path("heat.ve2"))));
        EXPECT_TRUE(read_file(path("heat.ve2")) == old_bytes);
    }
}

TEST_F(Journal_Test, JournalOfAnotherFileIsDropped) {
    const std::string old_bytes = heat_bytes("Old");
    write_file(path("heat.ve2"), old_bytes);
    write_file(path("other.ve2"), old_bytes);
    {
        Binary_File file = Binary_File::open(path("other.ve2"), Binary_File::Access::Read_Write);
        journal::Begin(file, steps_to(old_bytes, "New"));
    }
    fs::rename(journal::Journal_Path(path("other.ve2")), journal::Journal_Path(path("heat.ve2")));
    EXPECT_EQ(heat_of(path("heat.ve2")), "Old");
    EXPECT_TRUE(read_file(path("heat.ve2")) == old_bytes);
    EXPECT_FALSE(fs::exists(journal::Journal_Path(path("heat.ve2"))));
}

// Only a rewrite that reached the file may be finished by a later opening. One refused
// (the file is open for reading only) or one whose writes fail before they change a byte
// leaves no journal, so that a change reported as failed never comes back; one that
// failed after it changed the file is finished at the next opening.
TEST_F(Journal_Test, RefusedOrFailedRewriteLeavesNoJournalUnlessItReachedTheFile) {
    const std::string old_bytes = heat_bytes("Old");
    // Steps whose second write lies beyond what the file size limit below lets grow:
    // new bytes at the very start, then a write that fails.
    const std::vector<Header_Write_Step> reaching{{0, {'N', 'E', 'W'}},
                                                  {200'000, std::vector<uint8_t>(10, 'x')}};
    const std::vector<Header_Write_Step> failing{{200'000, std::vector<uint8_t>(10, 'x')}};
    struct Case {
        const char* name;
        Binary_File::Access access;
        const std::vector<Header_Write_Step>* steps;
        bool journal_stays;
    };
    for (const Case& c :
         {Case{"refused, open for reading only", Binary_File::Access::Read, &failing, false},
          Case{"failed before any byte changed", Binary_File::Access::Read_Write, &failing, false},
          Case{"failed after the file changed", Binary_File::Access::Read_Write, &reaching,
               true}}) {
        SCOPED_TRACE(c.name);
        write_file(path("heat.ve2"), old_bytes);
        const std::string journal_path = journal::Journal_Path(path("heat.ve2"));
        bool failed = false;
        {
            Binary_File file = Binary_File::open(path("heat.ve2"), c.access);
            const File_Size_Limit full(150'000);
            try {
                journal::Write_Steps(file, *c.steps);
            } catch (const platform::VbError&) {
                failed = true;
            }
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(fs::exists(journal_path), c.journal_stays);
        Binary_File file = Binary_File::open(path("heat.ve2"), Binary_File::Access::Read_Write);
        EXPECT_EQ(journal::Recover(file),
                  c.journal_stays ? journal::Outcome::Replayed : journal::Outcome::None);
        file.close();
        const std::string now = read_file(path("heat.ve2"));
        if (c.journal_stays) {
            EXPECT_EQ(now.substr(0, 3), "NEW");
            EXPECT_EQ(now.substr(200'000, 10), std::string(10, 'x'));
        } else {
            EXPECT_TRUE(now == old_bytes);
        }
        fs::remove(journal_path);
    }
}

TEST_F(Journal_Test, FinishedRewriteLeavesNoJournalAndTouchesOnlyTheHeader) {
    const std::string old_bytes = heat_bytes("Old");
    write_file(path("heat.ve2"), old_bytes);
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
        rec.Heat_ID(1, "New");
        rec.Write_XML_header();
    }
    EXPECT_FALSE(fs::exists(journal::Journal_Path(path("heat.ve2"))));
    EXPECT_EQ(heat_of(path("heat.ve2")), "New");
    const std::string now = read_file(path("heat.ve2"));
    EXPECT_TRUE(now.substr(99'999) == old_bytes.substr(99'999));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
