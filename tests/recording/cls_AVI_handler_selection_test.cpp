// The selection (trimmed part) of a recording: its start and end in the header of an own
// container and in the header record of an old single-file recording, the members that
// store it in the file, the trimmed start and field count, the header's frame count and
// selection rectangle, forgetting the frame in store, and forcing an AVI file's frame
// rate.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "draw_test_support.h"
#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/Sdv_Header_Record.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "support/run_tool.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// The error number of what `action` raises, or 0.
int32_t selection_error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

// An old single-file recording of one stream: the header record with its selection, then
// the frames.
std::string single_file_bytes(int16_t selection_start, int16_t selection_end,
                              const std::vector<Frame>& frames) {
    Sdv_Header_Record record;
    record.set_magic("VODV");
    record.data_offset(static_cast<int32_t>(Sdv_Header_Record::Size));
    record.selection_start(selection_start);
    record.selection_end(selection_end);
    std::string bytes(reinterpret_cast<const char*>(record.bytes().data()),
                      Sdv_Header_Record::Size);
    const int32_t streams = 1;
    const auto count = static_cast<int32_t>(frames.size());
    bytes.replace(28, 4, std::string(reinterpret_cast<const char*>(&streams), 4));
    bytes.replace(32, 4, std::string(reinterpret_cast<const char*>(&count), 4));
    for (const Frame& f : frames) bytes.append(reinterpret_cast<const char*>(f.data()), f.size());
    return bytes;
}

int16_t le16_at(const std::string& bytes, std::size_t offset) {
    return static_cast<int16_t>(le32(bytes, offset) & 0xFFFF);
}

class Selection_Test : public Recording_Test {
  protected:
    void SetUp() override {
        Recording_Test::SetUp();
        file = path("heat.ve2");
        const std::vector<Frame>& f = pattern_frames();
        write_file(file, container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(3); }),
                                         {f[0], f[1], f[2]}));
    }

    // The header stored in the file now.
    Cls_XML_header& stored() {
        stored_.XML_string(stored_header(read_file(file)));
        return stored_;
    }

    std::string file;
    Cls_XML_header stored_;
};

TEST_F(Selection_Test, OwnContainerSelectionIsTheHeadersAndTheFrameMembersStoreIt) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.Selection_start(), 0);
    EXPECT_EQ(rec.Selection_end(), 0);

    // The plain sets change the document only.
    const std::string before = read_file(file);
    rec.Selection_start(15);
    rec.Selection_end(90);
    EXPECT_EQ(rec.Selection_start(), 15);
    EXPECT_EQ(rec.Selection_end(), 90);
    EXPECT_EQ(read_file(file), before);

    // The frame members take the field drawn last and store the header at once.
    rec.Draw_field_3(4, nullptr, false, 1, false);
    rec.Set_Start_frame();
    EXPECT_EQ(stored().Selection_start(1), 4);
    EXPECT_EQ(stored_.Selection_end(1), 90);
    rec.Draw_field_3(6, nullptr, false, 1, false);
    rec.Set_End_frame();
    EXPECT_EQ(stored().Selection_end(1), 6);
    rec.Clear_Start_Frame();
    EXPECT_EQ(stored().Selection_start(1), 0);
    EXPECT_EQ(stored_.Selection_end(1), 6);
    rec.Clear_End_Frame();
    EXPECT_EQ(stored().Selection_end(1), 0);
    // A trimmed start of 0: the field count stays.
    EXPECT_EQ(rec.Num_fields(), 6);
    EXPECT_EQ(rec.Trimmed_Start(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, HeaderFrameCountAndSelectionRectangleAreStoredAtOnce) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Set_Frames_no(2);
    EXPECT_EQ(stored().Frames_no(), 2);
    // Arguments bottom, left, right, top.
    rec.Set_Selrect_stream1(400, 10, 700, 20);
    Cls_XML_header& header = stored();
    EXPECT_EQ(header.Selection_Rectangle(1, "b"), 400);
    EXPECT_EQ(header.Selection_Rectangle(1, "l"), 10);
    EXPECT_EQ(header.Selection_Rectangle(1, "r"), 700);
    EXPECT_EQ(header.Selection_Rectangle(1, "t"), 20);
    EXPECT_EQ(header.Selection_Rectangle(2, "b"), 0);
    rec.Close_File();

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    // The file holds 3 whole frames: all of them are offered again.
    EXPECT_EQ(reopened.num_frames(), 3);
    EXPECT_EQ(reopened.Frames_recovered(), 1);
    EXPECT_EQ(reopened.Stream_Info(1).Sel_Width, 690);
    EXPECT_EQ(reopened.Stream_Info(1).Sel_Height, 380);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, FailedChangesWriteNothing) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.XML_Header_string("<Vek_header><file_data/></Vek_header>");
    const std::string before = read_file(file);
    EXPECT_EQ(selection_error_of([&] { rec.Set_Start_frame(); }), 91);
    EXPECT_EQ(selection_error_of([&] { rec.Clear_End_Frame(); }), 91);
    EXPECT_EQ(selection_error_of([&] { rec.Set_Frames_no(9); }), 91);
    EXPECT_EQ(selection_error_of([&] { rec.Set_Selrect_stream1(1, 2, 3, 4); }), 91);
    EXPECT_EQ(selection_error_of([&] { rec.Selection_start(5); }), 91);
    // The get gives 0 when the header has no selection.
    EXPECT_EQ(rec.Selection_start(), 0);
    EXPECT_EQ(read_file(file), before);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, TrimmedStartIsTakenOffTheFieldCountAtEveryCall) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Trimmed_Start(10);
    EXPECT_EQ(rec.Trimmed_Start(), 10);
    rec.Calculate_Number_of_Fields();
    EXPECT_EQ(rec.Num_fields(), 6 - 10);
    rec.Calculate_Number_of_Fields();
    EXPECT_EQ(rec.Num_fields(), 6 - 20);

    // The stream table is read again from the header: the rotation set since opening
    // shows now.
    rec.rotated(true);
    EXPECT_FALSE(rec.rotated());
    rec.Calculate_Number_of_Fields();
    EXPECT_TRUE(rec.rotated());

    // Closing clears the trimmed start; an AVI recording always starts at 1.
    rec.Close_File();
    EXPECT_EQ(rec.Trimmed_Start(), 0);
    rec.Trimmed_Start(10);
    rec.File_name(path("swing.AVI"));
    EXPECT_EQ(rec.Trimmed_Start(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, SingleFileSelectionIsItsHeaderRecordsAndIsWrittenBackAtOnce) {
    const std::vector<Frame>& f = pattern_frames();
    write_file(path("old.sdv"), single_file_bytes(7, 300, {f[0], f[1]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    EXPECT_EQ(rec.Selection_start(), 7);
    EXPECT_EQ(rec.Selection_end(), 300);
    EXPECT_EQ(rec.Trimmed_Start(), 0);
    // Reading a frame makes the selection start the trimmed start.
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Trimmed_Start(), 7);

    const std::string before = read_file(path("old.sdv"));
    rec.Selection_start(12);
    rec.Selection_end(-2);
    std::string after = read_file(path("old.sdv"));
    EXPECT_EQ(le16_at(after, 3615), 12);
    EXPECT_EQ(le16_at(after, 3617), -2);
    EXPECT_TRUE(after.substr(Sdv_Header_Record::Size) == before.substr(Sdv_Header_Record::Size));
    EXPECT_EQ(rec.Selection_start(), 12);

    // Beyond 16 bits: an overflow before anything is changed.
    EXPECT_EQ(selection_error_of([&] { rec.Selection_end(40'000); }), 6);
    EXPECT_EQ(read_file(path("old.sdv")), after);
    EXPECT_EQ(rec.Selection_end(), -2);

    rec.Close_File();
    EXPECT_EQ(rec.Trimmed_Start(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, ReadOnlySingleFileShowsTheRewriteMessage) {
    const std::vector<Frame>& f = pattern_frames();
    write_file(path("old.sdv"), single_file_bytes(7, 300, {f[0]}));
    fs::permissions(path("old.sdv"), fs::perms::owner_read | fs::perms::group_read);
    const std::string before = read_file(path("old.sdv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    ASSERT_TRUE(rec.Read_only());
    prompts->answer_message(Answer::OK);
    rec.Selection_start(9);
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_EQ(prompts->messages_shown()[0].rfind("Error rewrite DV header", 0), 0u);
    EXPECT_EQ(read_file(path("old.sdv")), before);
}

// Kinds without a header text give a selection of 0 without asking the header, whatever
// header the object holds.
TEST_F(Selection_Test, RecordingsWithoutAHeaderTextHaveNoSelection) {
    const std::string with_selection =
        header_text([](Cls_XML_header& h) { h.Selection_start(1, 55); });
    for (const fs::path& source :
         {test_support::dv_fixtures::pal_test_pattern(), dv_avi("pal", 2)}) {
        const std::string copy = path("clip" + source.extension().string());
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(copy));
        rec.XML_Header_string(with_selection);
        EXPECT_EQ(rec.Selection_start(), 0) << copy;
        EXPECT_EQ(rec.Selection_end(), 0) << copy;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, SelectionRectangleOfTheDrawingIsEmpty) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_FALSE(rec.has_selrect());
    EXPECT_EQ(rec.SelRect_left(), 0);
    EXPECT_EQ(rec.SelRect_top(), 0);
    EXPECT_EQ(rec.SelRect_right(), 0);
    EXPECT_EQ(rec.SelRect_bottom(), 0);
    EXPECT_EQ(rec.SelRect_width(), 0);
    EXPECT_EQ(rec.Selrect_Height(), 0);
    EXPECT_EQ(rec.Trimmed_End(), 0);
}

class Store_Test : public draw_test::Draw_Test {};

TEST_F(Store_Test, ClearInStoreMakesTheNextReadAndDrawGoToTheFile) {
    open(draw_test::dv::pal_test_pattern());
    QImage picture(draw_test::W, draw_test::H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(rec.Frame_in_store(), 3);

    rec.Clear_in_Store();
    EXPECT_EQ(rec.Frame_in_store(), 0);
    picture.fill(Qt::black);
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes(), 2) << "the same field is read and decoded again";
    EXPECT_EQ(rec.Frame_in_store(), 3);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, WithNothingInStoreTheWideScreenFlagReadsFrameOne) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(3, 1);
    rec.Clear_in_Store();
    EXPECT_EQ(rec.Frame_in_store(), 0);
    EXPECT_FALSE(rec.Wide_Screen());
    EXPECT_EQ(rec.Frame_in_store(), 1);
    EXPECT_TRUE(reports.empty());
}

// The microseconds per frame of the AVI main header: byte 32 of the file.
TEST_F(Selection_Test, ForcedFrameRateIsWrittenIntoTheAviMainHeader) {
    fs::copy_file(dv_avi("pal", 2), path("clip.avi"));
    const std::string before = read_file(path("clip.avi"));
    ASSERT_EQ(le32(before, 32), 40'000);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("clip.avi")));
    for (const auto& [fps, microseconds] : {std::pair{30, 33'333}, std::pair{25, 40'000},
                                            std::pair{24, 41'667}, std::pair{3, 333'333}}) {
        rec.Force_Framerate(fps);
        std::string after = read_file(path("clip.avi"));
        EXPECT_EQ(le32(after, 32), microseconds) << fps;
        after.replace(32, 4, before.substr(32, 4));
        EXPECT_TRUE(after == before) << "only the field changes, " << fps;
    }
    rec.Force_Framerate(30);
    EXPECT_EQ(rec.Frame_Rate(), 25);
    rec.Close_File();

    // ffprobe still reads every frame of the file.
    const test_support::Tool_Result probe = test_support::run_tool(
        {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=nb_read_frames", "-of", "csv=p=0", path("clip.avi")});
    ASSERT_TRUE(probe.ok()) << probe.err;
    EXPECT_EQ(probe.out, "2\n");

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(path("clip.avi")));
    EXPECT_EQ(reopened.num_frames(), 2);

    const std::string forced = read_file(path("clip.avi"));
    ASSERT_TRUE(reopened.File_open());
    EXPECT_EQ(selection_error_of([&] { reopened.Force_Framerate(0); }), 11);
    EXPECT_EQ(read_file(path("clip.avi")), forced);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Selection_Test, ForcedFrameRateNeedsAWritableAviFile) {
    // An own container has no AVI main header: its record must stay as it is.
    const std::string own = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(selection_error_of([&] { rec.Force_Framerate(25); }), 54);
    EXPECT_EQ(read_file(file), own);
    rec.Close_File();
    EXPECT_EQ(selection_error_of([&] { rec.Force_Framerate(25); }), 54);

    // A read-only AVI file fails with the file system's failure.
    fs::copy_file(dv_avi("pal", 2), path("locked.avi"));
    fs::permissions(path("locked.avi"), fs::perms::owner_read | fs::perms::group_read);
    const std::string locked = read_file(path("locked.avi"));
    cls_AVI_handler reader;
    ASSERT_TRUE(reader.Open_File(path("locked.avi")));
    EXPECT_EQ(selection_error_of([&] { reader.Force_Framerate(30); }), 54);
    EXPECT_EQ(read_file(path("locked.avi")), locked);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
