// The typed accessors of the header document: the members generated from the field
// table, and the few members that combine several rows or take a side letter or flag.
#include <span>

#include "core/Non_dependant_conversions.h"
#include "header/Cls_XML_header.h"
#include "header/Header_Emergency_Stop.h"
#include "header/Header_Field_Access.h"
#include "platform/vb_error.h"

namespace {

using header_fields::Value_Kind;

// Turns an element's text into the value type of its kind. The return type differs by kind, from
// string to integer to bool, which works only because if constexpr discards the branches not
// chosen; an ordinary if would not compile.
template <Value_Kind K>
auto from_text(std::string_view text) {
    using namespace header_fields;
    if constexpr (K == Value_Kind::Text) {
        return std::string(text);
    } else if constexpr (K == Value_Kind::Numeric_Text) {
        // The value stays a text. One that is not a number, such as "xxx", is handed out as "0"
        // instead of raising an error.
        return Is_Numeric(text) ? std::string(text) : std::string("0");
    } else if constexpr (K == Value_Kind::Int16) {
        return Read_Int16(text);
    } else if constexpr (K == Value_Kind::Int32) {
        return Read_Int32(text);
    } else if constexpr (K == Value_Kind::Leading_Int16) {
        return Read_Leading_Int16(text);
    } else if constexpr (K == Value_Kind::Bool_tf) {
        return Cls_XML_header::XML_string_to_Bool(text);
    } else if constexpr (K == Value_Kind::Bool_TrueFalse) {
        return Non_dependant::Text_to_Bool(text);
    } else {
        // Stops compilation when a kind is read that has no branch of its own above, instead of
        // treating it as a fill flag.
        static_assert(K == Value_Kind::Filled_Bool);
        return Read_Filled(text);
    }
}

// The reverse of from_text, but not a mirror of it: Numeric_Text is stored unchecked, since its
// number test happens on reading, and Leading_Int16 is written as a plain number. Bool_TrueFalse
// and Filled_Bool share the last branch, which has no assertion to catch a newly added kind.
template <Value_Kind K, class V>
std::string to_text(V value) {
    if constexpr (K == Value_Kind::Text || K == Value_Kind::Numeric_Text) {
        return std::string(value);
    } else if constexpr (K == Value_Kind::Int16 || K == Value_Kind::Int32 ||
                         K == Value_Kind::Leading_Int16) {
        return std::to_string(value);
    } else if constexpr (K == Value_Kind::Bool_tf) {
        return Cls_XML_header::Bool_to_XML_string(value);
    } else {
        return Non_dependant::Bool_to_Text(value);
    }
}

// The span only points at the list's numbers and owns nothing, so it must not outlive the list.
// Both callers use it within the expression that makes it.
std::span<const int16_t> as_span(std::initializer_list<int16_t> numbers) {
    return {numbers.begin(), numbers.size()};
}

}  // namespace

std::string Cls_XML_header::Read_Text(std::string_view query, header_fields::Shape shape,
                                      std::initializer_list<int16_t> numbers) const {
    return header_fields::Text_Content(
        header_fields::Select(*XML_doc, query, shape, as_span(numbers)));
}

// Reads one table row: the row's query selects the element, from_text converts its text, and the
// row's get rule decides what a failure means. The first three rules return straight from the
// switch; the other three share the try block below it.
template <Value_Kind K>
auto Cls_XML_header::Get_Field(Header_Field field, std::initializer_list<int16_t> numbers) const {
    using header_fields::Get_Rule;
    const header_fields::Field_Spec& spec = header_fields::Spec(field);
    switch (spec.get_rule) {
        case Get_Rule::Fails:
            return from_text<K>(Read_Text(spec.get_query, spec.shape, numbers));
        case Get_Rule::Zero_Unless_Parsed:
            // The query is not even tried here. b_Parsed is set by loading a text and not by
            // Create_Header, so on an object that has only built a header these rows give their
            // fallback.
            if (!b_Parsed) return from_text<K>(spec.fallback);
            return from_text<K>(Read_Text(spec.get_query, spec.shape, numbers));
        case Get_Rule::Only_Streams_1_to_3: {
            // Rows with this rule must have a shape that passes the stream as first number; an
            // empty list must not get here. Streams 0 and 4 give the fallback, while 1 to 3 are
            // looked up, and a failure there reaches the caller.
            const int16_t stream = *numbers.begin();
            if (stream < 1 || stream > 3) return from_text<K>(spec.fallback);
            return from_text<K>(Read_Text(spec.get_query, spec.shape, numbers));
        }
        case Get_Rule::On_Failure:
        case Get_Rule::On_Failure_Or_Empty:
        case Get_Rule::Other_Query:
            break;
    }
    // The conversion is inside the try as well, so a text of the wrong form leads to the fallback
    // just as a missing element does.
    try {
        const std::string text = Read_Text(spec.get_query, spec.shape, numbers);
        // An empty text is valid for the text kinds and would be returned as it is, so this rule
        // needs its own test and cannot rely on an exception.
        if (spec.get_rule == Get_Rule::On_Failure_Or_Empty && text.empty()) {
            return from_text<K>(spec.fallback);
        }
        return from_text<K>(text);
    } catch (const platform::VbError&) {
        // For this rule the fallback column holds a second query, not a value. It is run without
        // numbers, and a failure in it passes to the caller, because an exception thrown inside a
        // handler is not caught by that handler.
        if (spec.get_rule == Get_Rule::Other_Query) {
            return from_text<K>(Read_Text(spec.fallback, header_fields::Shape::Fixed, {}));
        }
        // The fallback is a text too and takes the same conversion as an element's text, so it has
        // to be valid for the row's kind.
        return from_text<K>(spec.fallback);
    }
}

// Writes one table row through its let query, which may differ from the get query. The let rule is
// consulted only when selecting or replacing fails with a VbError; other exceptions pass through
// whatever the rule.
template <Value_Kind K, class V>
void Cls_XML_header::Let_Field(Header_Field field, std::initializer_list<int16_t> numbers,
                               V value) {
    using header_fields::Let_Rule;
    const header_fields::Field_Spec& spec = header_fields::Spec(field);
    // Converted before the try, so the let rule covers the document access only.
    const std::string text = to_text<K>(value);
    try {
        header_fields::Replace_Text(
            header_fields::Select(*XML_doc, spec.let_query, spec.shape, as_span(numbers)), text);
    } catch (const platform::VbError&) {
        switch (spec.let_rule) {
            case Let_Rule::Fails:
                throw;
            case Let_Rule::Skip:
                // The caller gets no sign that the value was not stored.
                return;
            case Let_Rule::Emergency_Stop:
                // If Run comes back, the let ends like a successful one.
                header_emergency_stop::Run();
                return;
        }
    }
}

// The members of the table's rows.
#define KESTROVA_HDR_DEFINE(Name, Kind, Shape, Members, ...) \
    KESTROVA_HDR_DEFINE_##Members(Name, Kind, Shape)
// The row's Members word is pasted onto KESTROVA_HDR_DEFINE_ and so picks one of four macros: Get,
// Let, Get_Let for both, or None. The generated getter passes the shape's arguments on as the
// number list, which is empty for a shape without numbers.
#define KESTROVA_HDR_DEFINE_Get(Name, Kind, Shape)                                          \
    KESTROVA_HDR_GET_TYPE(Kind) Cls_XML_header::Name(KESTROVA_HDR_PARAMS(Shape)) const {    \
        return Get_Field<Value_Kind::Kind>(Header_Field::Name, {KESTROVA_HDR_ARGS(Shape)}); \
    }
// The shape's parameters come first and the new value last, so getter and setter can share a name
// and differ by their parameters.
#define KESTROVA_HDR_DEFINE_Let(Name, Kind, Shape)                                          \
    void Cls_XML_header::Name(KESTROVA_HDR_LEAD(Shape) KESTROVA_HDR_LET_TYPE(Kind) value) { \
        Let_Field<Value_Kind::Kind>(Header_Field::Name, {KESTROVA_HDR_ARGS(Shape)}, value); \
    }
#define KESTROVA_HDR_DEFINE_Get_Let(Name, Kind, Shape) \
    KESTROVA_HDR_DEFINE_Get(Name, Kind, Shape) KESTROVA_HDR_DEFINE_Let(Name, Kind, Shape)
// Expands to nothing, so a row marked None gets no generated member.
#define KESTROVA_HDR_DEFINE_None(Name, Kind, Shape)

// Defines the members that the class declares from the same table. Get_Field has a deduced return
// type, so its definition must stand above this line.
KESTROVA_HEADER_FIELDS(KESTROVA_HDR_DEFINE)

// The special-application mark.

void Cls_XML_header::SpecApp(std::string_view value) {
    // Looks for the name in a fresh serialisation, which leaves Cached_XML and XML_len as they
    // were. A document without a root element raises error 91 here, before anything is inserted.
    if (Get_DOM_string().find("specapp1") == std::string::npos) Insert_Specapp();
    Let_Field<Value_Kind::Text>(Header_Field::SpecApp, {}, value);
}

void Cls_XML_header::Insert_Specapp() {
    // The getter runs before the new element exists, so its answer cannot come from the empty mark
    // about to be added; that answer becomes the mark's first text.
    const std::string text = SpecApp();
    pugi::xml_node file_data =
        header_fields::Select(*XML_doc, "//file_data", header_fields::Shape::Fixed, {});
    pugi::xml_node mark = file_data.append_child("specapp1");
    header_fields::Replace_Text(mark, text);
    // Ends the new mark's line, as the builder does for the other fields of file_data.
    file_data.append_child(pugi::node_pcdata).set_value("\r\n");
}

// Stream selection rectangle.

header_fields::Header_Field Cls_XML_header::Selection_Side(std::string_view side) const {
    if (side == "t") return Header_Field::Selrect_top;
    if (side == "b") return Header_Field::Selrect_bottom;
    if (side == "l") return Header_Field::Selrect_left;
    if (side == "r") return Header_Field::Selrect_right;
    // Raised while the arguments are worked out, before Get_Field or Let_Field starts, so no
    // fallback or skip rule of a row can hide a wrong side letter.
    platform::raise_error(platform::vb_err::Object_variable_not_set);
}

int16_t Cls_XML_header::Selection_Rectangle(int16_t stream, std::string_view side) const {
    return Get_Field<Value_Kind::Int16>(Selection_Side(side), {stream});
}

void Cls_XML_header::Selection_Rectangle(int16_t stream, std::string_view side, int16_t value) {
    Let_Field<Value_Kind::Int16>(Selection_Side(side), {stream}, value);
}

void Cls_XML_header::Let_Selection_rectangle(int16_t stream, std::string_view side, int16_t value) {
    Selection_Rectangle(stream, side, value);
}

// Lane marks and goal line.

void Cls_XML_header::Lane_pos(int16_t lane, int32_t x, int32_t y) {
    // The two lets are independent: when the second one throws, the new x stays beside the old y.
    Let_Field<Value_Kind::Int32>(Header_Field::Lane_pos_X, {lane}, x);
    Let_Field<Value_Kind::Int32>(Header_Field::Lane_pos_Y, {lane}, y);
}

void Cls_XML_header::Lane_result(int16_t, int16_t, int32_t, int32_t, int32_t) {}

void Cls_XML_header::Get_Goalline(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
    // Each output is assigned only once its own read has succeeded. If y1 fails, x1 is already new
    // while y1, x2 and y2 keep the caller's values.
    x1 = Get_Field<Value_Kind::Int32>(Header_Field::Goal_x_1, {});
    y1 = Get_Field<Value_Kind::Int32>(Header_Field::Goal_y_1, {});
    x2 = Get_Field<Value_Kind::Int32>(Header_Field::Goal_x_2, {});
    y2 = Get_Field<Value_Kind::Int32>(Header_Field::Goal_y_2, {});
}

void Cls_XML_header::Set_Goalline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Let_Field<Value_Kind::Int32>(Header_Field::Goal_x_1, {}, x1);
    Let_Field<Value_Kind::Int32>(Header_Field::Goal_y_1, {}, y1);
    Let_Field<Value_Kind::Int32>(Header_Field::Goal_x_2, {}, x2);
    Let_Field<Value_Kind::Int32>(Header_Field::Goal_y_2, {}, y2);
}

// Dog-racing times.

int32_t Cls_XML_header::Pelu_Heat_time(int16_t box, bool split) const {
    return Get_Field<Value_Kind::Int32>(
        split ? Header_Field::Dog_split_time : Header_Field::Dog_heat_time, {box});
}

void Cls_XML_header::Pelu_Heat_time(int16_t box, bool split, int32_t value) {
    Let_Field<Value_Kind::Int32>(split ? Header_Field::Dog_split_time : Header_Field::Dog_heat_time,
                                 {box}, value);
}

// Golf drawing objects.

void Cls_XML_header::Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer,
                                  int32_t o_Color, int16_t o_Linetype, int16_t o_Linewidth,
                                  bool o_Filled, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                                  int16_t X3, int16_t Y3, int16_t X4, int16_t Y4) {
    // The named list keeps its one number alive to the end of the function, so every let below can
    // use it.
    const std::initializer_list<int16_t> n = {o_Number};
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_obj_type, n, o_Type);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_layer, n, o_Layer);
    // Goes out through Bool_to_Text, while get_Graph_object reads it back with Read_Filled; the
    // kind has to be the same in both members.
    Let_Field<Value_Kind::Filled_Bool>(Header_Field::Graph_filled, n, o_Filled);
    // Colours need 32 bits: white, RGB(255, 255, 255), is 16777215, far beyond the int16_t used
    // for the other numbers.
    Let_Field<Value_Kind::Int32>(Header_Field::Graph_color, n, o_Color);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_linetype, n, o_Linetype);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_linewidth, n, o_Linewidth);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_x1, n, X1);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_y1, n, Y1);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_x2, n, X2);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_y2, n, Y2);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_x3, n, X3);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_y3, n, Y3);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_x4, n, X4);
    Let_Field<Value_Kind::Int16>(Header_Field::Graph_y4, n, Y4);
}

void Cls_XML_header::get_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer,
                                      int32_t& o_Color, int16_t& o_Linetype, int16_t& o_Linewidth,
                                      bool& o_Filled, int16_t& X1, int16_t& Y1, int16_t& X2,
                                      int16_t& Y2, int16_t& X3, int16_t& Y3, int16_t& X4,
                                      int16_t& Y4) const {
    const std::initializer_list<int16_t> n = {o_Number};
    // The reads keep the order of the lets in Graph_object, filled before colour, which differs
    // from the parameter order. A throw at o_Color therefore leaves type, layer and filled already
    // updated.
    o_Type = Get_Field<Value_Kind::Int16>(Header_Field::Graph_obj_type, n);
    o_Layer = Get_Field<Value_Kind::Int16>(Header_Field::Graph_layer, n);
    o_Filled = Get_Field<Value_Kind::Filled_Bool>(Header_Field::Graph_filled, n);
    o_Color = Get_Field<Value_Kind::Int32>(Header_Field::Graph_color, n);
    o_Linetype = Get_Field<Value_Kind::Int16>(Header_Field::Graph_linetype, n);
    o_Linewidth = Get_Field<Value_Kind::Int16>(Header_Field::Graph_linewidth, n);
    X1 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_x1, n);
    Y1 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_y1, n);
    X2 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_x2, n);
    Y2 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_y2, n);
    X3 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_x3, n);
    Y3 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_y3, n);
    X4 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_x4, n);
    Y4 = Get_Field<Value_Kind::Int16>(Header_Field::Graph_y4, n);
}
