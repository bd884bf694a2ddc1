#pragma once
// The typed fields of the recording header document, one row each. The table drives the
// get and let members of Cls_XML_header (and the forwarding properties of the recording
// class): every member selects the first element its XPath query matches and reads or
// replaces that element's text.
//
// A row: X(Name, Kind, Shape, Members, Get_Query, Let_Query, Get_Rule, Fallback, Let_Rule)
//   Name       the member's name; hidden rows (Members None) get no member of their own
//              and are reached by the hand-written members (goal line, graph objects, ...)
//   Kind       how the text converts (Value_Kind below)
//   Shape      the record numbers the member takes (Shape below); each is bound to the
//              query as an XPath variable of the shape's name, as decimal text
//   Members    which members exist: Get_Let, Get, Let or None
//   Get_Query  the query of the get (and of the let when Let_Query is empty)
//   Let_Query  the let's own query, or empty
//   Get_Rule   what the get does when it fails (Get_Rule below)
//   Fallback   the text the Get_Rule gives back (converted by Kind), or the other query
//   Let_Rule   what the let does when it fails (Let_Rule below)
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace header_fields {

// Text conversions of a field's value.
enum class Value_Kind {
    Text,            // passes unchanged
    Int16,           // decimal text, read with overflow (6) and type-mismatch (13) checks
    Int32,           // as Int16, 32-bit
    Bool_tf,         // "t" / "f"; only "t" reads True
    Bool_TrueFalse,  // "True" / "False"; only "True" reads True
    Leading_Int16,   // the number at the start of the text (0 when none), 16-bit
    Numeric_Text,    // text; the get gives "0" when the text is not a number
    Filled_Bool,     // written "True"/"False"; read: "f" False, else a Boolean text or 13
};

// Record numbers a member takes, in argument order, and the XPath variables they bind.
enum class Shape {
    Fixed,
    Stream,
    Heat,
    Heat_Lane,
    Lane,
    Number,
    Class,
    Box,
    Channel,
    Line,
    Object
};

enum class Members { Get_Let, Get, Let, None };

enum class Get_Rule {
    Fails,                // every failure passes to the caller
    On_Failure,           // a failure gives the fallback text instead
    On_Failure_Or_Empty,  // as On_Failure, and an empty text gives the fallback too
    Other_Query,          // a failure reads the fallback query instead (its failure passes)
    Zero_Unless_Parsed,   // gives the fallback without a query until a text has parsed
    Only_Streams_1_to_3,  // gives the fallback without a query for a stream outside 1 to 3
};

enum class Let_Rule {
    Fails,           // every failure passes to the caller
    Skip,            // a failure ends the let without writing, silently
    Emergency_Stop,  // a failure runs the emergency stop and ends the let without writing
};

// clang-format off
#define KESTROVA_HEADER_FIELDS(X) \
    /* file data */ \
    X(Update_Time,          Text,  Fixed,  Get_Let, "//update_date",     "", Fails, "", Fails) \
    X(Update_Program,       Text,  Fixed,  Let,     "//update_program",  "", Fails, "", Fails) \
    X(Streams_no,           Int32, Fixed,  Get_Let, "//num_streams",     "", Fails, "", Fails) \
    X(Comp_name,            Text,  Fixed,  Get,     "//comp_name",       "", Fails, "", Fails) \
    X(prog_id,              Text,  Fixed,  Get,     "//prog_id",         "", Fails, "", Fails) \
    X(Timing_Bias,          Text,  Fixed,  Get_Let, "//timing_bias",     "", On_Failure, "0", Fails) \
    X(Prog_Major,           Text,  Fixed,  Get,     "//prog_major",      "", Fails, "", Fails) \
    X(Prog_Minor,           Text,  Fixed,  Get,     "//prog_minor",      "", Fails, "", Fails) \
    X(Prog_Revision,        Text,  Fixed,  Get,     "//prog_revision",   "", Fails, "", Fails) \
    X(OS_version,           Text,  Fixed,  Get,     "//os_version",      "", On_Failure, "", Fails) \
    X(Creation_Date,        Text,  Fixed,  Get_Let, "//creation_date",   "", Fails, "", Fails) \
    X(Last_Capture_time,    Text,  Fixed,  Get_Let, "//last_capture_time", "", \
      Other_Query, "//creation_date", Fails) \
    X(Frames_no,            Int32, Fixed,  Get_Let, "//num_frames",      "", Fails, "", Fails) \
    X(comment,              Text,  Number, Get_Let, "//*[name()=concat('file_comment',$number)]", \
      "", On_Failure, "", Fails) \
    X(Subject_name,         Text,  Fixed,  Get_Let, "//subject_name",    "", On_Failure, "", Fails) \
    X(SpecApp,              Text,  Fixed,  Get,     "//specapp1",        "", \
      On_Failure_Or_Empty, "None", Fails) \
    /* stream headers */ \
    X(Camera_pos,        Text,  Stream, Get_Let, "//stream_header[@id=$stream]/camera_pos", \
      "", Fails, "", Fails) \
    X(Selrect_top,       Int16, Stream, None, "//stream_header[@id=$stream]/selrect_top", \
      "", Fails, "", Fails) \
    X(Selrect_bottom,    Int16, Stream, None, "//stream_header[@id=$stream]/selrect_bottom", \
      "", Fails, "", Fails) \
    X(Selrect_left,      Int16, Stream, None, "//stream_header[@id=$stream]/selrect_left", \
      "", Fails, "", Fails) \
    X(Selrect_right,     Int16, Stream, None, "//stream_header[@id=$stream]/selrect_right", \
      "", Fails, "", Fails) \
    X(Stream_Active,     Bool_tf, Stream, Get_Let, "//stream_header[@id=$stream]/b_stream_active", \
      "", Fails, "", Fails) \
    X(Stream_rotated,    Bool_tf, Stream, Get_Let, \
      "//stream_header[@id=$stream]/b_stream_rotated", "", Fails, "", Fails) \
    X(Stream_CameraPos,  Leading_Int16, Stream, Get_Let, "//stream_header[@id=$stream]/camera_pos", \
      "", Fails, "", Fails) \
    X(Selection_start,   Int32, Stream, Get_Let, "//stream_header[@id=$stream]/sel_start", \
      "", On_Failure, "0", Fails) \
    X(Selection_end,     Int32, Stream, Get_Let, "//stream_header[@id=$stream]/sel_end", \
      "", On_Failure, "0", Fails) \
    X(model_size_factor, Int16, Stream, Get_Let, "//stream_header[@id=$stream]/model_size_factor", \
      "", Fails, "", Fails) \
    X(Model_FileName,    Text,  Stream, Get_Let, "//stream_header[@id=$stream]/model_filename", \
      "", Fails, "", Fails) \
    X(model_X_offset,    Int16, Stream, Get_Let, "//stream_header[@id=$stream]/model_x_offset", \
      "", Fails, "", Fails) \
    X(model_Y_offset,    Int16, Stream, Get_Let, "//stream_header[@id=$stream]/model_y_offset", \
      "", Fails, "", Fails) \
    X(Offset_fields,     Int32, Stream, Get_Let, "//stream_header[@id=$stream]/offset_fields", \
      "", Fails, "", Fails) \
    X(Camera_ID,         Text,  Stream, Get_Let, "//stream_header[@id=$stream]/camera_ID", \
      "", Only_Streams_1_to_3, "", Fails) \
    /* race section */ \
    X(Start_lane,     Int16, Fixed, Get_Let, "//start_lane",       "", Fails, "", Fails) \
    X(Lanes_Visible,  Bool_TrueFalse, Fixed, Get_Let, "//b_lanes_visible", "", \
      On_Failure, "True", Fails) \
    X(Lanes_flipped,  Bool_TrueFalse, Fixed, Get_Let, "//b_lanes_flipped",  "", Fails, "", Fails) \
    X(Lanes_locked,   Bool_TrueFalse, Fixed, Get_Let, "//b_lanes_locked",   "", Fails, "", Fails) \
    X(Lanes_reversed, Bool_TrueFalse, Fixed, Get_Let, "//b_lanes_reversed", "", Fails, "", Fails) \
    X(Num_Lanes,      Int32, Fixed, Get_Let, "//num_lanes",        "", Fails, "", Fails) \
    X(heats_num,      Int32, Fixed, Get_Let, "//num_heats",        "", Fails, "", Fails) \
    X(Show_goalline,  Bool_TrueFalse, Fixed, Get_Let, "//b_show_goalline", "", Fails, "", Fails) \
    X(Event_name,     Text,  Fixed, Get_Let, "//kestrova/event_name", "//event_name", \
      Fails, "", Fails) \
    X(Goal_x_1,       Int32, Fixed, None,    "//goal_x_1",         "", Fails, "", Fails) \
    X(Goal_y_1,       Int32, Fixed, None,    "//goal_y_1",         "", Fails, "", Fails) \
    X(Goal_x_2,       Int32, Fixed, None,    "//goal_x_2",         "", Fails, "", Fails) \
    X(Goal_y_2,       Int32, Fixed, None,    "//goal_y_2",         "", Fails, "", Fails) \
    X(Lane_pos_X,     Int32, Lane,  Get,     "//*[name()=concat('lane_x_',$lane)]", "", \
      Fails, "", Fails) \
    X(Lane_pos_Y,     Int32, Lane,  Get,     "//*[name()=concat('lane_y_',$lane)]", "", \
      Fails, "", Fails) \
    X(Kestrova_Marathon_Class_Name,  Text, Class, Get_Let, \
      "//marathonclass[@id=$class]/class_name", "", Fails, "", Fails) \
    X(Kestrova_Marathon_Class_Start, Text, Class, Get_Let, \
      "//marathonclass[@id=$class]/class_start", "", Fails, "", Fails) \
    X(Start_local_mill,     Int32, Heat, Get_Let, "//heat_record[@id=$heat]/start_local_mill", \
      "", Fails, "", Fails) \
    X(Start_PC_mill,        Int32, Heat, Get_Let, "//heat_record[@id=$heat]/start_pc_mill", \
      "", Fails, "", Fails) \
    X(Heat_Correction_mill, Int32, Heat, Get_Let, "//heat_record[@id=$heat]/heat_correction_mill", \
      "", Fails, "", Fails) \
    X(Heat_ID,              Text,  Heat, Get_Let, "//heat_record[@id=$heat]/heat_ID", \
      "", Fails, "", Fails) \
    X(Heat_comment,         Text,  Heat, Get_Let, "//heat_record[@id=$heat]/heat_comment", \
      "", Fails, "", Fails) \
    X(Heat_result,     Int32, Heat_Lane, Get_Let, \
      "//heat_record[@id=$heat]//lane_record[@id=$lane]/heat_time_mill", "", Fails, "", Fails) \
    X(Heat_Click_time, Int32, Heat_Lane, Get_Let, \
      "//heat_record[@id=$heat]//lane_record[@id=$lane]/click_time_mill", "", Fails, "", Fails) \
    X(Heat_Goal_Field, Int32, Heat_Lane, Get_Let, \
      "//heat_record[@id=$heat]//lane_record[@id=$lane]/goal_field", "", Fails, "", Fails) \
    /* dog-racing section */ \
    X(Pelu_goal_finish,     Text, Fixed, Get_Let, "//pelu_goal_finish", "", \
      Fails, "", Emergency_Stop) \
    X(Pelu_goal_split,      Text, Fixed, Get_Let, "//pelu_goal_split",  "", \
      Fails, "", Emergency_Stop) \
    X(Pelu_split_firewire_ID, Text, Fixed, Let,   "//pelu_split_firewire_ID", "", Fails, "", Fails) \
    X(Pelu_goal_firewire_ID,  Text, Fixed, Let,   "//pelu_goal_firewire_ID",  "", Fails, "", Fails) \
    X(Pelu_ph_serial,         Text, Fixed, Let,   "//pelu_ph_serial",         "", Fails, "", Fails) \
    X(Pelu_start_DateTime,    Text, Fixed, Get_Let, "//pelu_start_datetime",  "", Fails, "", Fails) \
    X(Pelu_heat_start_local_mill, Text, Fixed, Let, "//pelu_start_local_mill", "", Fails, "", Fails) \
    X(Pelu_heat_start_PC_mill, Text, Fixed, Get_Let, "//pelu_start_PC_mill", "", Fails, "", Fails) \
    X(Goal_Compensation,  Numeric_Text, Fixed, Get_Let, "//pelu_goal_time_offset",  "", \
      On_Failure, "0", Fails) \
    X(Split_Compensation, Numeric_Text, Fixed, Get_Let, "//pelu_split_time_offset", "", \
      On_Failure, "0", Fails) \
    X(Pelu_Box_delay,     Text, Fixed, Get_Let, "//pelu_box_delay", "", On_Failure, "0", Skip) \
    X(Pelu_event,         Text, Fixed, Get_Let, "//pelu_event",       "", Fails, "", Fails) \
    X(Pelu_Heat_ID,       Text, Fixed, Get_Let, "//pelu_heat_ID",     "", Fails, "", Fails) \
    X(Pelu_Heat_Name,     Text, Fixed, Get_Let, "//pelu_heat_name",   "", Fails, "", Fails) \
    X(Pelu_Heat_Length,   Text, Fixed, Get_Let, "//pelu_heat_length", "", On_Failure, "", Fails) \
    X(Pelu_dead_heat,     Bool_TrueFalse, Box, Get_Let, "//box[@id=$box]/dog_dead_heat", "", \
      On_Failure, "False", Skip) \
    X(Dog_heat_time,      Int32, Box, None, "//box[@id=$box]/dog_heat_time",  "", Fails, "", Fails) \
    X(Dog_split_time,     Int32, Box, None, "//box[@id=$box]/dog_split_time", "", Fails, "", Fails) \
    X(Pelu_Heat_Click_Time, Int32, Box, Get_Let, "//box[@id=$box]/dog_heat_click_time", "", \
      On_Failure, "0", Skip) \
    X(Pelu_heat_frame,    Int32, Box, Get_Let, "//box[@id=$box]/dog_heat_frame",  "", \
      Fails, "", Fails) \
    X(Pelu_split_frame,   Int32, Box, Get_Let, "//box[@id=$box]/dog_split_frame", "", \
      Fails, "", Fails) \
    X(Pelu_Dog_name,      Text,  Box, Get_Let, "//box[@id=$box]/dog_name", "", Fails, "", Fails) \
    /* golf section */ \
    X(Player_name,         Text,  Fixed, Get_Let, "//player_name",    "", Fails, "", Fails) \
    X(Player_Comment,      Text,  Fixed, Get_Let, "//player_comment", "", Fails, "", Fails) \
    X(Impact_field,        Int32, Fixed, Get_Let, "//golf/impact_field", "", \
      Zero_Unless_Parsed, "0", Fails) \
    X(Top_field,           Int32, Fixed, Get_Let, "//golf/top_field", "", \
      Zero_Unless_Parsed, "0", Fails) \
    X(Has_weight_data,     Bool_TrueFalse, Fixed, Get_Let, "//b_has_weightdata", "", \
      Fails, "", Fails) \
    X(trimmed_Start_Field, Int32, Fixed, Get_Let, "//golf/trimmed_start_field", "", \
      Fails, "", Fails) \
    X(trimmed_End_Field,   Int32, Fixed, Get_Let, "//golf/trimmed_end_field", "", \
      Fails, "", Fails) \
    X(Graded_at,           Text,  Fixed, Get_Let, "//graded_at",       "", Fails, "", Fails) \
    X(Graded_active,       Bool_TrueFalse, Fixed, Get_Let, "//b_grade_active", "", \
      Fails, "", Fails) \
    X(Grade_slice,         Text,  Fixed, Get_Let, "//slice_grade",     "", On_Failure, "", Fails) \
    X(Grade_direction,     Text,  Fixed, Get_Let, "//direction_grade", "", On_Failure, "", Fails) \
    X(Grade_top,           Text,  Fixed, Get_Let, "//top_grade",       "", Fails, "", Fails) \
    X(Grade_toe,           Text,  Fixed, Get_Let, "//toe_grade",       "", Fails, "", Fails) \
    X(Grade_club,          Text,  Fixed, Get_Let, "//club_used",       "", Fails, "", Fails) \
    X(Grade_comment,       Text,  Fixed, Get_Let, "//grade_comment",   "", Fails, "", Fails) \
    X(Venue,               Text,  Fixed, Get_Let, "//venue_name",      "", Fails, "", Fails) \
    X(anp_filename,        Text,  Fixed, Get_Let, "//anp_file_name",   "", Fails, "", Fails) \
    X(anp_numlines,        Int16, Fixed, Get_Let, "//anp_file_lines",  "", Fails, "", Fails) \
    X(anp_line,            Text,  Line,  Get_Let, "//anp_line[@id=$line]", "", Fails, "", Fails) \
    X(Graph_obj_type,      Int16, Object, None, "//graph_object[@id=$object]/obj_type", "", \
      Fails, "", Fails) \
    X(Graph_layer,         Int16, Object, None, "//graph_object[@id=$object]/layer", "", \
      Fails, "", Fails) \
    X(Graph_filled,        Filled_Bool, Object, None, "//graph_object[@id=$object]/filled", "", \
      Fails, "", Fails) \
    X(Graph_color,         Int32, Object, None, "//graph_object[@id=$object]/color", "", \
      Fails, "", Fails) \
    X(Graph_linetype,      Int16, Object, None, "//graph_object[@id=$object]/linetype", "", \
      Fails, "", Fails) \
    X(Graph_linewidth,     Int16, Object, None, "//graph_object[@id=$object]/linewidth", "", \
      Fails, "", Fails) \
    X(Graph_x1, Int16, Object, None, "//graph_object[@id=$object]/x1", "", Fails, "", Fails) \
    X(Graph_y1, Int16, Object, None, "//graph_object[@id=$object]/y1", "", Fails, "", Fails) \
    X(Graph_x2, Int16, Object, None, "//graph_object[@id=$object]/x2", "", Fails, "", Fails) \
    X(Graph_y2, Int16, Object, None, "//graph_object[@id=$object]/y2", "", Fails, "", Fails) \
    X(Graph_x3, Int16, Object, None, "//graph_object[@id=$object]/x3", "", Fails, "", Fails) \
    X(Graph_y3, Int16, Object, None, "//graph_object[@id=$object]/y3", "", Fails, "", Fails) \
    X(Graph_x4, Int16, Object, None, "//graph_object[@id=$object]/x4", "", Fails, "", Fails) \
    X(Graph_y4, Int16, Object, None, "//graph_object[@id=$object]/y4", "", Fails, "", Fails) \
    /* trace channels */ \
    X(Trace_Name,      Text,  Channel, Get_Let, "//trace[@id=$channel]/trace_name", "", \
      On_Failure, "", Fails) \
    X(Trace_Color,     Text,  Channel, Get_Let, "//trace[@id=$channel]/trace_color", "", \
      On_Failure, "", Skip) \
    X(Trace_Bezier,    Bool_TrueFalse, Channel, Get_Let, "//trace[@id=$channel]/trace_bezier", "", \
      On_Failure, "False", Fails) \
    X(Trace_Thickness, Int16, Channel, Get_Let, "//trace[@id=$channel]/trace_thickness", "", \
      On_Failure, "0", Skip)
// clang-format on

// One row of the table.
struct Field_Spec {
    std::string_view name;
    Value_Kind kind;
    Shape shape;
    Members members;
    std::string_view get_query;
    std::string_view let_query;  // the get's query when the row gives none
    Get_Rule get_rule;
    std::string_view fallback;
    Let_Rule let_rule;
};

#define KESTROVA_HDR_ENUM(Name, ...) Name,
enum class Header_Field { KESTROVA_HEADER_FIELDS(KESTROVA_HDR_ENUM) };
#undef KESTROVA_HDR_ENUM

#define KESTROVA_HDR_SPEC(Name, Kind, Shape_, Members_, Get_Query, Let_Query, Get_Rule_, Fallback, \
                          Let_Rule_)                                                               \
    Field_Spec{#Name,                                                                              \
               Value_Kind::Kind,                                                                   \
               Shape::Shape_,                                                                      \
               Members::Members_,                                                                  \
               Get_Query,                                                                          \
               std::string_view(Let_Query).empty() ? std::string_view(Get_Query)                   \
                                                   : std::string_view(Let_Query),                  \
               Get_Rule::Get_Rule_,                                                                \
               Fallback,                                                                           \
               Let_Rule::Let_Rule_},
inline constexpr std::array Field_Specs = {KESTROVA_HEADER_FIELDS(KESTROVA_HDR_SPEC)};
#undef KESTROVA_HDR_SPEC

constexpr const Field_Spec& Spec(Header_Field field) {
    return Field_Specs[static_cast<std::size_t>(field)];
}

// The XPath variable names of a shape's record numbers, in argument order.
std::span<const std::string_view> Index_Names(Shape shape);

}  // namespace header_fields

// Helpers for classes that declare or forward the table's members.
//   KESTROVA_HDR_GET_TYPE(Kind)  the type a get returns
//   KESTROVA_HDR_LET_TYPE(Kind)  the type a let takes
//   KESTROVA_HDR_PARAMS(Shape)   the record-number parameters ("int16_t heat, int16_t lane")
//   KESTROVA_HDR_LEAD(Shape)     the same followed by a comma, or nothing (the let's lead)
//   KESTROVA_HDR_ARGS(Shape)     the parameter names, for forwarding ("heat, lane")
//   KESTROVA_HDR_LEAD_ARGS(Shape) the names followed by a comma, or nothing
#define KESTROVA_HDR_GET_TYPE(Kind) KESTROVA_HDR_GET_TYPE_##Kind
#define KESTROVA_HDR_LET_TYPE(Kind) KESTROVA_HDR_LET_TYPE_##Kind
#define KESTROVA_HDR_GET_TYPE_Text std::string
#define KESTROVA_HDR_LET_TYPE_Text std::string_view
#define KESTROVA_HDR_GET_TYPE_Numeric_Text std::string
#define KESTROVA_HDR_LET_TYPE_Numeric_Text std::string_view
#define KESTROVA_HDR_GET_TYPE_Int16 int16_t
#define KESTROVA_HDR_LET_TYPE_Int16 int16_t
#define KESTROVA_HDR_GET_TYPE_Leading_Int16 int16_t
#define KESTROVA_HDR_LET_TYPE_Leading_Int16 int16_t
#define KESTROVA_HDR_GET_TYPE_Int32 int32_t
#define KESTROVA_HDR_LET_TYPE_Int32 int32_t
#define KESTROVA_HDR_GET_TYPE_Bool_tf bool
#define KESTROVA_HDR_LET_TYPE_Bool_tf bool
#define KESTROVA_HDR_GET_TYPE_Bool_TrueFalse bool
#define KESTROVA_HDR_LET_TYPE_Bool_TrueFalse bool
#define KESTROVA_HDR_GET_TYPE_Filled_Bool bool
#define KESTROVA_HDR_LET_TYPE_Filled_Bool bool

#define KESTROVA_HDR_PARAMS(Shape) KESTROVA_HDR_PARAMS_##Shape
#define KESTROVA_HDR_LEAD(Shape) KESTROVA_HDR_LEAD_##Shape
#define KESTROVA_HDR_ARGS(Shape) KESTROVA_HDR_ARGS_##Shape
#define KESTROVA_HDR_LEAD_ARGS(Shape) KESTROVA_HDR_LEAD_ARGS_##Shape

#define KESTROVA_HDR_PARAMS_Fixed
#define KESTROVA_HDR_LEAD_Fixed
#define KESTROVA_HDR_ARGS_Fixed
#define KESTROVA_HDR_LEAD_ARGS_Fixed
#define KESTROVA_HDR_PARAMS_Heat_Lane int16_t heat, int16_t lane
#define KESTROVA_HDR_LEAD_Heat_Lane int16_t heat, int16_t lane,
#define KESTROVA_HDR_ARGS_Heat_Lane heat, lane
#define KESTROVA_HDR_LEAD_ARGS_Heat_Lane heat, lane,
#define KESTROVA_HDR_PARAMS_Stream int16_t stream
#define KESTROVA_HDR_LEAD_Stream int16_t stream,
#define KESTROVA_HDR_ARGS_Stream stream
#define KESTROVA_HDR_LEAD_ARGS_Stream stream,
#define KESTROVA_HDR_PARAMS_Heat int16_t heat
#define KESTROVA_HDR_LEAD_Heat int16_t heat,
#define KESTROVA_HDR_ARGS_Heat heat
#define KESTROVA_HDR_LEAD_ARGS_Heat heat,
#define KESTROVA_HDR_PARAMS_Lane int16_t lane
#define KESTROVA_HDR_LEAD_Lane int16_t lane,
#define KESTROVA_HDR_ARGS_Lane lane
#define KESTROVA_HDR_LEAD_ARGS_Lane lane,
#define KESTROVA_HDR_PARAMS_Number int16_t number
#define KESTROVA_HDR_LEAD_Number int16_t number,
#define KESTROVA_HDR_ARGS_Number number
#define KESTROVA_HDR_LEAD_ARGS_Number number,
#define KESTROVA_HDR_PARAMS_Class int16_t class_number
#define KESTROVA_HDR_LEAD_Class int16_t class_number,
#define KESTROVA_HDR_ARGS_Class class_number
#define KESTROVA_HDR_LEAD_ARGS_Class class_number,
#define KESTROVA_HDR_PARAMS_Box int16_t box
#define KESTROVA_HDR_LEAD_Box int16_t box,
#define KESTROVA_HDR_ARGS_Box box
#define KESTROVA_HDR_LEAD_ARGS_Box box,
#define KESTROVA_HDR_PARAMS_Channel int16_t channel
#define KESTROVA_HDR_LEAD_Channel int16_t channel,
#define KESTROVA_HDR_ARGS_Channel channel
#define KESTROVA_HDR_LEAD_ARGS_Channel channel,
#define KESTROVA_HDR_PARAMS_Line int16_t line
#define KESTROVA_HDR_LEAD_Line int16_t line,
#define KESTROVA_HDR_ARGS_Line line
#define KESTROVA_HDR_LEAD_ARGS_Line line,
#define KESTROVA_HDR_PARAMS_Object int16_t object
#define KESTROVA_HDR_LEAD_Object int16_t object,
#define KESTROVA_HDR_ARGS_Object object
#define KESTROVA_HDR_LEAD_ARGS_Object object,

// Declarations of a row's members inside a class body:
//   class C { KESTROVA_HEADER_FIELDS(KESTROVA_HDR_DECLARE) };
#define KESTROVA_HDR_DECLARE(Name, Kind, Shape, Members, ...) \
    KESTROVA_HDR_DECLARE_##Members(Name, Kind, Shape)
#define KESTROVA_HDR_DECLARE_Get(Name, Kind, Shape) \
    KESTROVA_HDR_GET_TYPE(Kind) Name(KESTROVA_HDR_PARAMS(Shape)) const;
#define KESTROVA_HDR_DECLARE_Let(Name, Kind, Shape) \
    void Name(KESTROVA_HDR_LEAD(Shape) KESTROVA_HDR_LET_TYPE(Kind) value);
#define KESTROVA_HDR_DECLARE_Get_Let(Name, Kind, Shape) \
    KESTROVA_HDR_DECLARE_Get(Name, Kind, Shape) KESTROVA_HDR_DECLARE_Let(Name, Kind, Shape)
#define KESTROVA_HDR_DECLARE_None(Name, Kind, Shape)
