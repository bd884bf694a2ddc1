// The text stream of an AVI recording: the text of every frame read, any entry read on
// demand, a text written into the current frame's chunk, the buffer written back over an
// entry, and the refusals that keep the file whole (CD-ROM, read-only, overflow).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drive_type.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// Copies the bytes, so the result stays valid when the handler later refills its buffer. The
// explicit size keeps zero bytes in the text.
std::string stream_text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Only a view: the string must outlive the span. A temporary passed within a call lives until that
// call has ended.
std::span<const uint8_t> text_bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class Text_Stream_Test : public Recording_Test {
  protected:
    // An AVI whose text chunks hold `texts`, one per frame.
    std::string avi(const std::string& name, std::vector<std::string> texts,
                    Base base = Base::Relative) {
        Small_Avi shape;
        shape.base = base;
        shape.with_text = true;
        shape.texts = std::move(texts);
        write_file(path(name), small_avi(shape));
        return path(name);
    }

    // The data of text entry `entry`, read anew.
    static std::string entry_text(cls_AVI_handler& rec, int32_t entry) {
        // No span has size -1, so the comparison below fails if the call leaves the length unset.
        int32_t length = -1;
        std::span<const uint8_t> address;
        // This also changes the handler: the entry read becomes the text that text_adress returns
        // and that Rewrite_Text_Buffer writes.
        rec.Get_Text_buffer(entry, length, address);
        EXPECT_EQ(length, static_cast<int32_t>(address.size()));
        return stream_text(address);
    }
};

TEST_F(Text_Stream_Test, TextsOfFramesAndEntriesOnEveryOffsetBase) {
    const std::vector<std::string> texts = {"first text", "the second text is longer", "third"};
    for (const Base base : {Base::Relative, Base::Absolute, Base::Movi4}) {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(avi("text.avi", texts, base)));
        EXPECT_EQ(rec.Text_Length(), 10) << "the first entry's length";
        // Out of order on purpose: going forward, then back to the first frame, shows that a text
        // is found by its frame number and not by reading on.
        for (const int frame : {2, 3, 1}) {
            rec.Read_Frame(frame, 1);
            EXPECT_EQ(rec.Frame_in_store(), frame);
            // Frames count from 1, the vector from 0.
            EXPECT_EQ(stream_text(rec.text_adress()), texts[frame - 1]);
        }
        // Frame 1 was read last, so the buffer held the first text. Reading entry 2 on demand
        // replaces it, as the next line checks.
        EXPECT_EQ(entry_text(rec, 2), texts[1]);
        EXPECT_EQ(stream_text(rec.text_adress()), texts[1]);
        EXPECT_THROW(entry_text(rec, 4), platform::VbError) << "no fourth entry";
    }

    write_file(path("plain.avi"), small_avi(Small_Avi{}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("plain.avi")));
    EXPECT_EQ(rec.Text_Length(), 0);
    // Starts at -1 so that the 0 expected below must have been set by the call.
    int32_t length = -1;
    std::span<const uint8_t> address;
    rec.Get_Text_buffer(1, length, address);
    EXPECT_EQ(length, 0);

    // 40,000 is above 32,767, the largest signed 16-bit value. The file still opens; only asking
    // for the length raises the error.
    ASSERT_TRUE(rec.Open_File(avi("long.avi", {std::string(40'000, 'x')})));
    try {
        rec.Text_Length();
        ADD_FAILURE() << "a length beyond 16 bits";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Overflow);
    }
}

TEST_F(Text_Stream_Test, PutWritesBehindTheChunkHeadOnlyWhenTwelveBytesStayFree) {
    // Dots make visible which of the 40 bytes a write has touched.
    const std::string blank(40, '.');
    const std::string file = avi("put.avi", {blank, blank, blank});
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // Put_Text_buffer takes no entry number; the frame read here decides that entry 2 is the
    // target.
    rec.Read_Frame(2, 1);

    // 28 bytes leave 12 of the 40 free; 29 do not.
    const std::string fits(28, 'A');
    rec.Put_Text_buffer(text_bytes(fits));
    EXPECT_TRUE(prompts->messages_shown().empty());
    // The text starts 4 bytes into the entry: 4 dots, 28 letters and 8 dots make 40, so the length
    // of the entry is unchanged.
    EXPECT_EQ(entry_text(rec, 2), "...." + fits + "........");
    EXPECT_EQ(entry_text(rec, 1), blank);
    EXPECT_EQ(entry_text(rec, 3), blank);

    const std::string before = read_file(file);
    // The answer has to be queued before the call that shows the message.
    prompts->answer_message(Answer::OK);
    // 40 - 29 leaves 11 bytes, one fewer than required, so the write is refused with a message and
    // the file stays as it was.
    rec.Put_Text_buffer(text_bytes(std::string(29, 'B')));
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Text buffer overflow at rewrite!"});
    EXPECT_EQ(read_file(file), before);

    rec.Put_Text_buffer({});
    EXPECT_EQ(read_file(file), before) << "no bytes, nothing written";

    // The text stays in the file: a new opening reads it with its frame, and the frames
    // around it are untouched.
    rec.Close_File();
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(2, 1);
    EXPECT_EQ(stream_text(rec.text_adress()), "...." + fits + "........");
    EXPECT_EQ(stream_text(rec.Frame_address()), "frame two dat");
    rec.Read_Frame(3, 1);
    EXPECT_EQ(stream_text(rec.Frame_address()), "frame three");
}

TEST_F(Text_Stream_Test, RewriteWritesTheBufferOverAnEntryAndNeverPastIt) {
    // The lengths matter: 9, 9 and 6 bytes, so the first text fits over the second entry but not
    // over the third.
    const std::string file = avi("rewrite.avi", {"lane four", "lane five", "lane 6"});
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.DriveType(), platform::drive_type::of_path(file));
    EXPECT_NE(rec.DriveType(), platform::drive_type::CD_ROM);

    // Reading the frame loads its text, "lane four", into the buffer, which the next call writes
    // over entry 2.
    rec.Read_Frame(1, 1);
    rec.Rewrite_Text_Buffer(2);
    EXPECT_EQ(entry_text(rec, 2), "lane four");
    // The source entry is unchanged, so this was a copy and not a move.
    EXPECT_EQ(entry_text(rec, 1), "lane four");

    // The nine bytes of entry 1 do not fit the six of entry 3.
    const std::string before = read_file(file);
    prompts->answer_message(Answer::OK);
    // Called for its side effect: it puts the nine bytes of entry 1 into the buffer. The returned
    // text is not needed.
    entry_text(rec, 1);
    rec.Rewrite_Text_Buffer(3);
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Text buffer overflow at rewrite!"});
    EXPECT_EQ(read_file(file), before);

    rec.Rewrite_Text_Buffer(9);  // no such entry: nothing happens, quietly
    EXPECT_EQ(read_file(file), before);
    // The count is still the one from the overflow above, so the unknown entry showed no message.
    EXPECT_EQ(prompts->messages_shown().size(), 1u);

    rec.Close_File();
    // Closing resets the drive type to 0.
    EXPECT_EQ(rec.DriveType(), 0);
}

TEST_F(Text_Stream_Test, RewriteRefusesACdRomAndAReadOnlyFile) {
    // Both texts have three bytes, so a rewrite would fit and the refusals below cannot come from
    // the length.
    const std::string file = avi("refused.avi", {"one", "two"});
    const std::string before = read_file(file);

    // Replaces the drive lookup before the file is opened, so an ordinary file on disk counts as
    // being on a CD-ROM.
    platform::drive_type::use_fake([](const std::string&) { return platform::drive_type::CD_ROM; });
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.DriveType(), platform::drive_type::CD_ROM);
    rec.Read_Frame(1, 1);
    prompts->answer_message(Answer::OK);
    rec.Rewrite_Text_Buffer(2);
    EXPECT_EQ(prompts->messages_shown().back(), "AVI file is on CD-ROM!");
    // The real lookup must be back before the second half, which is to be refused for the
    // read-only file and not for the drive.
    platform::drive_type::use_real();
    rec.Close_File();

    // Takes the write permission from owner, group and others; the file must still open, but as
    // read-only.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_TRUE(rec.Read_only());
    rec.Read_Frame(1, 1);
    prompts->answer_message(Answer::OK);
    rec.Rewrite_Text_Buffer(2);
    EXPECT_EQ(prompts->messages_shown().back(), "AVI file is read only");
    // Messages add up over both halves, so two in all means one for each refusal. That is also why
    // the checks above look at the last one.
    EXPECT_EQ(prompts->messages_shown().size(), 2u);
    EXPECT_EQ(read_file(file), before);
}

}  // namespace
