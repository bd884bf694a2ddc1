// The stream table of an own container: reading it from the header, finding a stream by
// camera position, and the picture size of the active streams.
#include <gtest/gtest.h>

#include "header/Cls_XML_header.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::write_file;

// The handler is a member, so each test starts with a fresh one, while the calls within a test
// share its state.
class Streams_Test : public Recording_Test {
  protected:
    // Opens a container whose header is the default one changed by `edit`.
    void open_with(const std::function<void(Cls_XML_header&)>& edit) {
        // Every call writes the same file name, so a later call in one test replaces the earlier
        // container. The assertion below needs a void function, since on failure it returns
        // without a value, and then only from this helper.
        write_file(path("streams.ve2"), container_bytes(header_text(edit), {}));
        ASSERT_TRUE(rec.Open_File(path("streams.ve2")));
    }

    // Static, so that the lambdas can call it without capturing the fixture. The rectangle is
    // given as edges, not as a size.
    static void stream(Cls_XML_header& h, int16_t s, bool active, int16_t pos, int16_t l, int16_t t,
                       int16_t r, int16_t b) {
        h.Stream_Active(s, active);
        h.Stream_CameraPos(s, pos);
        h.Selection_Rectangle(s, "l", l);
        h.Selection_Rectangle(s, "t", t);
        h.Selection_Rectangle(s, "r", r);
        h.Selection_Rectangle(s, "b", b);
    }

    cls_AVI_handler rec;
};

TEST_F(Streams_Test, StreamTableComesFromTheHeader) {
    open_with([](Cls_XML_header& h) {
        h.Streams_no(2);
        stream(h, 1, true, 1, 10, 20, 370, 500);
        stream(h, 2, false, 2, 0, 0, 720, 576);
        h.Stream_rotated(2, true);
    });
    const Stream_Record& one = rec.Stream_Info(1);
    EXPECT_TRUE(one.Active);
    EXPECT_FALSE(one.Rotated);
    EXPECT_EQ(one.Camera_Pos, 1);
    // Width and height are differences of the edges: 370 - 10 = 360 and 500 - 20 = 480.
    EXPECT_EQ(one.Sel_Width, 360);
    EXPECT_EQ(one.Sel_Height, 480);
    EXPECT_TRUE(rec.Stream_Info(2).Rotated);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Streams_Test, AStreamWithoutItsHeaderIsReportedAndTheOthersKept) {
    open_with([](Cls_XML_header& h) {
        // Three streams are announced but only two are filled in, so reading the third has to
        // fail.
        h.Streams_no(3);
        stream(h, 1, true, 1, 0, 0, 100, 50);
        stream(h, 2, true, 2, 0, 0, 200, 60);
    });
    // Comparing the whole list demands exactly one report, not merely that one is present.
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Read_Stream_Info of Class Module cls_AVI_handler"});
    EXPECT_EQ(rec.Stream_Info(1).Sel_Width, 100);
    EXPECT_EQ(rec.Stream_Info(2).Sel_Width, 200);
    // The stream without a header still has an entry that can be asked for, with camera position
    // 0.
    EXPECT_EQ(rec.Stream_Info(3).Camera_Pos, 0);
}

TEST_F(Streams_Test, StreamFromPositionIsTheLastStreamThere) {
    // Three streams at camera positions 1, 2, 1: a third stream header copied from the
    // second.
    std::string text = header_text([](Cls_XML_header& h) {
        h.Streams_no(3);
        h.Stream_CameraPos(1, 1);
        h.Stream_CameraPos(2, 2);
    });
    const std::size_t from = text.find("<stream_header id=\"2\">");
    ASSERT_NE(from, std::string::npos);
    // The closing tag has 16 characters, so this is the position just behind it and the copy holds
    // the whole element.
    const std::size_t to = text.find("</stream_header>", from) + 16;
    std::string third = text.substr(from, to - from);
    // The copy begins with the opening tag, so the first quoted 2 in it is the id. The quotes keep
    // other digits from matching.
    third.replace(third.find("\"2\""), 3, "\"3\"");
    // Both strings have 14 characters; the trailing bracket makes sure that the position is
    // exactly 2.
    third.replace(third.find("<camera_pos>2<"), 14, "<camera_pos>1<");
    text.insert(to, third);
    write_file(path("three.ve2"), container_bytes(text, {}));
    ASSERT_TRUE(rec.Open_File(path("three.ve2")));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(rec.Num_Video_streams(), 3);
    // Streams 1 and 3 both stand at position 1, and the higher number wins. A position without a
    // stream gives 0.
    EXPECT_EQ(rec.stream_from_pos(1), 3);
    EXPECT_EQ(rec.stream_from_pos(2), 2);
    EXPECT_EQ(rec.stream_from_pos(6), 0);
}

TEST_F(Streams_Test, PictureSizeOfTheActiveStreams) {
    struct Case {
        const char* name;
        std::function<void(Cls_XML_header&)> edit;
        int16_t width, height;
        bool failure;
    };
    // Side by side, the widths add up and the larger height counts: 300 + 200 = 500 and max(400,
    // 450) = 450. Both failures expect the full 720 x 576, even where the selection is 10 x 10.
    const Case cases[] = {
        {"one active stream at position 1: its selection",
         [](Cls_XML_header& h) { stream(h, 1, true, 1, 10, 20, 370, 500); }, 360, 480, false},
        {"two active streams side by side",
         [](Cls_XML_header& h) {
             h.Streams_no(2);
             stream(h, 1, true, 1, 0, 0, 300, 400);
             stream(h, 2, true, 2, 0, 0, 200, 450);
         },
         500, 450, false},
        {"an empty selection gives the full picture",
         [](Cls_XML_header& h) { stream(h, 1, true, 1, 0, 0, 0, 0); }, 720, 576, false},
        {"the default header's camera position 0 is a failure", {}, 720, 576, true},
        {"an active stream at position 7 is a failure",
         [](Cls_XML_header& h) { stream(h, 1, true, 7, 0, 0, 10, 10); }, 720, 576, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the opening, so the comparison below also covers reports made while the
        // file is opened.
        reports.clear();
        open_with(c.edit);
        rec.Set_Multi_Stream_Size();
        EXPECT_EQ(rec.Width(), c.width);
        EXPECT_EQ(rec.Height(), c.height);
        EXPECT_EQ(report_locations(),
                  c.failure ? std::vector<std::string>{"set_Multi_Stream_Size of Class Module "
                                                       "cls_AVI_handler"}
                            : std::vector<std::string>{});
    }
}

}  // namespace
