// The header members that combine several elements or take a side letter or a flag, and
// the behaviour that stored files and callers rely on.
#include <gtest/gtest.h>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "header_test_support.h"

namespace {

using header_test::changed_elements;
using header_test::error_of;

class Header_Special_Members_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        header.Use_Build_Facts(header_test::fixed_facts);
    }
    // The two system flags come before Create_Header because they decide which sections it builds.
    // Assigning the text to itself then parses it, since some members read zero until a text has
    // been parsed; the swing field test at the end depends on that difference.
    void build(bool golf = false, bool dog_racing = false) {
        header.Golfing(golf);
        header.Pelumbra(dog_racing);
        header.Create_Header();
        header.XML_string(header.XML_string());
    }
    // Gives the first match in document order. A path that matches nothing gives an empty string
    // through pugixml's null handles, not an error, so a wrong path shows only as a failed
    // comparison.
    std::string text_of(const char* xpath) const {
        return header.Document().select_node(xpath).node().text().get();
    }
    Cls_XML_header header;
};

TEST_F(Header_Special_Members_Test, SelectionRectangleBySideLetter) {
    build();
    struct Case {
        int16_t stream;
        const char* side;
        const char* element;
    };
    // The value grows by 10 per case (10, 20, 30, 40), so a side that was written into a
    // neighbour's element would not read back as its own number.
    int16_t value = 10;
    for (const Case c : {Case{1, "t", "selrect_top"}, Case{1, "b", "selrect_bottom"},
                         Case{2, "l", "selrect_left"}, Case{2, "r", "selrect_right"}}) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(header.Selection_Rectangle(c.stream, c.side), 0);
        const std::string before = header.Get_DOM_string();
        header.Selection_Rectangle(c.stream, c.side, value);
        EXPECT_EQ(header.Selection_Rectangle(c.stream, c.side), value);
        // Spelled as node_path writes it: a stream has an id and so no position, the others have a
        // position. The first case gives
        // "/Vek_header[1]/file_data[1]/stream_header[@id=1]/selrect_top[1]".
        const std::string path =
            "/Vek_header[1]/file_data[1]/stream_header[@id=" + std::to_string(c.stream) + "]/" +
            c.element + "[1]";
        // Comparing the whole document before and after shows that the side letter touched this
        // one element and no other element's text.
        EXPECT_EQ(changed_elements(before, header.Get_DOM_string()),
                  std::vector<std::string>{path});
        // The second way to write must reach the same element, and the sign must survive the trip
        // through text.
        header.Let_Selection_rectangle(c.stream, c.side, -value);
        EXPECT_EQ(header.Selection_Rectangle(c.stream, c.side), -value);
        value = static_cast<int16_t>(value + 10);
    }
}

TEST_F(Header_Special_Members_Test, LaneMarksAndGoalLine) {
    build();
    header.Lane_pos(3, 100, 200);
    EXPECT_EQ(text_of("//lane_x_3"), "100");
    EXPECT_EQ(text_of("//lane_y_3"), "200");
    EXPECT_EQ(header.Lane_pos_X(3), 100);
    EXPECT_EQ(header.Lane_pos_Y(3), 200);

    // Starting at -1 makes the zeros below proof that the call assigned all four, not that it left
    // them alone.
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    header.Get_Goalline(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{0, 0, 0, 0}));
    header.Set_Goalline(100, 200, 300, 400);
    EXPECT_EQ(text_of("//goal_x_1") + text_of("//goal_y_1") + text_of("//goal_x_2") +
                  text_of("//goal_y_2"),
              "100200300400");
    header.Get_Goalline(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{100, 200, 300, 400}));

    // Written as 32-bit values and read back as such.
    header.Set_Goalline(40000, 1, 2, 3);
    // 40000 lies above 32767, the top of int16_t; narrowed on the way in or out it would come back
    // as -25536.
    EXPECT_EQ(text_of("//goal_x_1"), "40000");
    header.Get_Goalline(x1, y1, x2, y2);
    EXPECT_EQ(x1, 40000);
}

TEST_F(Header_Special_Members_Test, MembersOfSeveralElementsStopAtTheFirstFailure) {
    header.XML_string(
        "<Vek_header><kestrova><goal_x_1>1</goal_x_1><goal_y_1>2</goal_y_1><goal_x_2>3</goal_x_2>"
        "<lane_x_3>0</lane_x_3></kestrova></Vek_header>");
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(error_of([&] { header.Get_Goalline(x1, y1, x2, y2); }), 91);
    // goal_y_2 is absent, so the fourth read raises error 91, object variable not set. The first
    // three outputs already hold their values and y2 keeps its -1: a caller that catches the error
    // has a partly filled set.
    EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{1, 2, 3, -1}));
    EXPECT_EQ(error_of([&] { header.Set_Goalline(10, 20, 30, 40); }), 91);
    // Writing is no different: there is no check beforehand and no rollback, so 10, 20 and 30 are
    // in the document when the fourth write fails.
    EXPECT_EQ(text_of("//goal_x_1") + text_of("//goal_y_1") + text_of("//goal_x_2"), "102030");
    EXPECT_EQ(error_of([&] { header.Lane_pos(3, 7, 8); }), 91);
    // The x is written before the missing lane_y_3 is reached.
    EXPECT_EQ(text_of("//lane_x_3"), "7");
}

TEST_F(Header_Special_Members_Test, DogTimesByTheSplitFlag) {
    build(false, true);
    EXPECT_EQ(header.Pelu_Heat_time(3, false), 0);
    EXPECT_EQ(header.Pelu_Heat_time(3, true), 0);
    header.Pelu_Heat_time(2, true, 1234);
    EXPECT_EQ(text_of("//box[@id='2']/dog_split_time"), "1234");
    // The split flag picks the element, so the heat time still has the "000000" it was built with,
    // which reads as 0.
    EXPECT_EQ(text_of("//box[@id='2']/dog_heat_time"), "000000");
    EXPECT_EQ(header.Pelu_Heat_time(2, false), 0);
    header.Pelu_Heat_time(2, false, -7);
    EXPECT_EQ(header.Pelu_Heat_time(2, false), -7);
    EXPECT_EQ(header.Pelu_Heat_time(2, true), 1234);
    // The built section has no box 9, and a missing box raises error 91 where an untouched one
    // reads 0.
    EXPECT_EQ(error_of([&] { header.Pelu_Heat_time(9, true); }), 91);
}

TEST_F(Header_Special_Members_Test, DrawingObjectsWriteAndReadInOrder) {
    build(true, false);
    int16_t type = -1, layer = -1, linetype = -1, linewidth = -1;
    int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1, x3 = -1, y3 = -1, x4 = -1, y4 = -1;
    int32_t color = -1;
    bool filled = true;
    // Gathers the outputs in one list so that a single comparison covers them; the fill flag
    // becomes 0 or 1 at index 5. The outer variables keep what the last call left, which the error
    // cases below look at.
    auto read = [&](int16_t object) {
        header.get_Graph_object(object, type, layer, color, linetype, linewidth, filled, x1, y1, x2,
                                y2, x3, y3, x4, y4);
        return std::vector<int32_t>{type, layer, color, linetype, linewidth, filled, x1,
                                    y1,   x2,    y2,    x3,       y3,        x4,     y4};
    };
    // A new object reads as zeros throughout, which also proves that the -1 and true starting
    // values were overwritten.
    EXPECT_EQ(read(1), std::vector<int32_t>(14, 0));

    const std::string before = header.Get_DOM_string();
    // The arguments are chosen so that swapped coordinates show, and the colour is too large for
    // 16 bits.
    header.Graph_object(25, 2, 3, 16777215, 4, 5, true, 11, 12, 13, 14, 15, 16, 17, 18);
    EXPECT_EQ(read(25),
              (std::vector<int32_t>{2, 3, 16777215, 4, 5, 1, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(text_of("//graph_object[@id='25']/filled"), "True");
    const auto changed = changed_elements(before, header.Get_DOM_string());
    // One change for each of the object's 14 elements; the prefix check below then shows that no
    // other object was touched.
    EXPECT_EQ(changed.size(), 14u);
    for (const auto& path : changed) {
        EXPECT_EQ(path.rfind("/Vek_header[1]/golf[1]/graph_objects[1]/graph_object[@id=25]/", 0),
                  0u)
            << path;
    }

    // The fill flag: "f" and the Boolean texts read; the "t" of the document's own flags
    // does not, after the type and the layer are read.
    struct Case {
        const char* text;
        const char* outcome;
    };
    for (const Case c : {Case{"f", "0"}, Case{"False", "0"}, Case{"True", "1"}, Case{"TRUE", "1"},
                         Case{"0", "0"}, Case{"-1", "1"}, Case{"t", "error 13"}}) {
        // The object stands directly under the root, so it is found by its id without a golf
        // section around it.
        header.XML_string(
            std::string("<Vek_header><graph_object id=\"1\"><obj_type>7</obj_type><layer>8</layer>"
                        "<filled>") +
            c.text +
            "</filled><color>1</color><linetype>1</linetype><linewidth>1</linewidth><x1>1</x1>"
            "<y1>1</y1><x2>1</x2><y2>1</y2><x3>1</x3><y3>1</y3><x4>1</x4><y4>1</y4></graph_object>"
            "</Vek_header>");
        // Reset for each case, as the previous one left 7, 8 and 1 behind and would hide a read
        // that never happened.
        type = layer = -1;
        color = -1;
        EXPECT_EQ(header_test::outcome([&] { return std::to_string(read(1)[5]); }), c.outcome)
            << c.text;
        EXPECT_EQ(type, 7);
        EXPECT_EQ(layer, 8);
        if (std::string(c.outcome) == "error 13") {
            // The colour comes after the fill flag in reading order, so error 13, type mismatch,
            // leaves it at -1 while type and layer are already set.
            EXPECT_EQ(color, -1);
        }
    }
    EXPECT_EQ(error_of([&] { read(26); }), 91);
}

TEST_F(Header_Special_Members_Test, SpecialApplicationMark) {
    build();
    EXPECT_EQ(header.SpecApp(), "None");
    header.SpecApp("SCAN");
    EXPECT_EQ(header.SpecApp(), "SCAN");
    EXPECT_EQ(text_of("//specapp1"), "SCAN");
    header.SpecApp("");
    EXPECT_EQ(header.SpecApp(), "None");

    // An older header without the element: it is added at the end of the file data.
    header.XML_string(
        "<Vek_header>\r\n<file_data>\r\n<num_streams>1</num_streams>\r\n<stream_header id=\"1\"/>"
        "</file_data>\r\n</Vek_header>");
    header.SpecApp("SCAN");
    // The new element follows the last child and brings its own CR LF, so the closing tag starts a
    // new line as in the stations' layout.
    EXPECT_NE(header.Get_DOM_string().find(
                  "<stream_header id=\"1\"/><specapp1>SCAN</specapp1>\r\n</file_data>"),
              std::string::npos)
        << header.Get_DOM_string();
    header.SpecApp("GOLF");
    // The second write replaces the text of the element just added; a second element would break
    // this exact sequence.
    EXPECT_NE(header.Get_DOM_string().find(
                  "<stream_header id=\"1\"/><specapp1>GOLF</specapp1>\r\n</file_data>"),
              std::string::npos);

    // Without file data there is nowhere to add it; a mark named only in a comment is no
    // element to write.
    header.XML_string("<Vek_header><kestrova/></Vek_header>");
    EXPECT_EQ(error_of([&] { header.SpecApp("SCAN"); }), 91);
    header.XML_string("<Vek_header><!--specapp1--><file_data/></Vek_header>");
    EXPECT_EQ(error_of([&] { header.SpecApp("SCAN"); }), 91);
}

TEST_F(Header_Special_Members_Test, QuirksThatStoredFilesAndCallersRelyOn) {
    // The event name is written where the first event_name stands and read in the race
    // section.
    header.XML_string(
        "<Vek_header><file_data><event_name>outer</event_name></file_data><kestrova><event_name>"
        "race</event_name></kestrova></Vek_header>");
    header.Event_name("new");
    EXPECT_EQ(header.Event_name(), "race");
    // The write went to file_data because that event_name comes first in the document, which is
    // why the read above still gives "race".
    EXPECT_EQ(text_of("//file_data/event_name"), "new");

    // Stream flags are "t"/"f": "True" reads False there.
    build();
    header.Stream_rotated(1, false);
    EXPECT_EQ(text_of("//stream_header[@id='1']/b_stream_rotated"), "f");
    header.XML_string(
        "<Vek_header><stream_header id=\"1\"><b_stream_rotated>True</b_stream_rotated>"
        "<camera_pos>12ab</camera_pos></stream_header></Vek_header>");
    EXPECT_FALSE(header.Stream_rotated(1));
    // The number is taken from the leading digits, so "12ab" reads 12 and raises no error.
    EXPECT_EQ(header.Stream_CameraPos(1), 12);
    header.Stream_CameraPos(1, 7);
    // Both members work on the same camera_pos element, one as a number and one as text.
    EXPECT_EQ(header.Camera_pos(1), "7");

    // Offsets keep their text and read "0" when it is not a number.
    build(false, true);
    header.Goal_Compensation("abc");
    EXPECT_EQ(text_of("//pelu_goal_time_offset"), "abc");
    // The stored text is judged at reading time, not when it is set, so "abc" stays in the
    // document while callers get "0".
    EXPECT_EQ(header.Goal_Compensation(), "0");
    header.Goal_Compensation("-40");
    EXPECT_EQ(header.Goal_Compensation(), "-40");

    // "True"/"False" flags read only "True" as True.
    header.XML_string(
        "<Vek_header><pelumbra><box id=\"1\"><dog_dead_heat>true</dog_dead_heat></box></pelumbra>"
        "<kestrova><b_lanes_visible>t</b_lanes_visible></kestrova></Vek_header>");
    // The comparison is exact: lower-case "true" and the streams' own "t" both read as False.
    EXPECT_FALSE(header.Pelu_dead_heat(1));
    EXPECT_FALSE(header.Lanes_Visible());
    header.Lanes_Visible(false);
    EXPECT_EQ(text_of("//b_lanes_visible"), "False");
}

TEST_F(Header_Special_Members_Test, SwingFieldsReadZeroUntilATextHasParsed) {
    // This test does not use build(), whose second step would parse the text and end the state
    // being checked.
    header.Golfing(true);
    header.Create_Header();
    EXPECT_EQ(header.Impact_field(), 0);
    header.Impact_field(123);  // the let writes all the same
    EXPECT_EQ(header.Impact_field(), 0);
    header.XML_string(header.XML_string());
    // 123 appears without another write, so the value was in the document all along and only the
    // read was held back until a text had parsed.
    EXPECT_EQ(header.Impact_field(), 123);

    // A header built after a successful load reads its elements: a header of this system
    // has no golf section, so the read fails.
    header.Golfing(false);
    header.Create_Header();
    // Error 91 instead of 0 shows that Create_Header does not bring back the reading of zeros once
    // a load has succeeded.
    EXPECT_EQ(error_of([&] { header.Top_field(); }), 91);
}

}  // namespace
