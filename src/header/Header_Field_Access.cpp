/*
 * Turns an XPath query plus record numbers into one element of the header document, and that
 * element's text into a typed value or back. Select binds the numbers under the names listed for
 * the shape and returns a handle into the caller's document, so Replace_Text on it changes that
 * document directly. Text_Content gathers the text that the Read_ functions then convert. No query
 * or result is kept between calls, and failed lookups and conversions surface as VbError numbers.
 */
#include "header/Header_Field_Access.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "core/vb_conversions.h"
#include "platform/vb_error.h"

namespace header_fields {
namespace {

using platform::raise_error;
namespace err = platform::vb_err;

// Each name must equal the $variable used in the queries. Static storage keeps the spans from
// Index_Names valid after it returns.
constexpr std::array<std::string_view, 1> stream_names = {"stream"};
constexpr std::array<std::string_view, 1> heat_names = {"heat"};
// Order matters: numbers {3, 5} bind $heat to 3 and $lane to 5.
constexpr std::array<std::string_view, 2> heat_lane_names = {"heat", "lane"};
constexpr std::array<std::string_view, 1> lane_names = {"lane"};
constexpr std::array<std::string_view, 1> number_names = {"number"};
constexpr std::array<std::string_view, 1> class_names = {"class"};
constexpr std::array<std::string_view, 1> box_names = {"box"};
constexpr std::array<std::string_view, 1> channel_names = {"channel"};
constexpr std::array<std::string_view, 1> line_names = {"line"};
constexpr std::array<std::string_view, 1> object_names = {"object"};

void append_text_below(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            // Recursing in place keeps document order: a<b>c</b>d gives "acd". Comments and
            // processing instructions add nothing.
            append_text_below(child, out);
        }
    }
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's text. Line breaks are not stripped.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::span<const std::string_view> Index_Names(Shape shape) {
    switch (shape) {
        case Shape::Fixed:
            return {};
        case Shape::Stream:
            return stream_names;
        case Shape::Heat:
            return heat_names;
        case Shape::Heat_Lane:
            return heat_lane_names;
        case Shape::Lane:
            return lane_names;
        case Shape::Number:
            return number_names;
        case Shape::Class:
            return class_names;
        case Shape::Box:
            return box_names;
        case Shape::Channel:
            return channel_names;
        case Shape::Line:
            return line_names;
        case Shape::Object:
            return object_names;
    }
    return {};
}

pugi::xml_node Select(const pugi::xml_document& doc, std::string_view query, Shape shape,
                      std::span<const int16_t> numbers) {
    const auto names = Index_Names(shape);
    // The loop below indexes numbers by the count of names, so a shorter span would be read past
    // its end.
    if (names.size() != numbers.size()) raise_error(err::Internal_error);
    pugi::xpath_variable_set variables;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Bound as a string, so @id=$stream compares text: stream 1 matches id "1" but not "01".
        variables.set(std::string(names[i]).c_str(), std::to_string(numbers[i]).c_str());
    }
    pugi::xpath_node found;
    try {
        const pugi::xpath_query compiled(std::string(query).c_str(), &variables);
        found = compiled.evaluate_node(doc);
    } catch (const pugi::xpath_exception& e) {
        raise_error(err::Internal_error, std::string("Header query failed: ") + e.what());
    }
    // An attribute match has a null node() and a text match is no element; both end like no match.
    if (!found.node() || found.node().type() != pugi::node_element) {
        raise_error(err::Object_variable_not_set);
    }
    return found.node();
}

std::string Text_Content(pugi::xml_node element) {
    std::string text;
    append_text_below(element, text);
    return text;
}

void Replace_Text(pugi::xml_node element, std::string_view text) {
    // Child elements go too, while attributes stay.
    element.remove_children();
    if (!text.empty()) {
        element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    }
}

int16_t Read_Int16(std::string_view text) {
    return vb::CInt(text);
}

int32_t Read_Int32(std::string_view text) {
    return vb::CLng(text);
}

// Takes the longest plain decimal prefix: " 12.7 m" yields "12.7" and so 13. Exponents are not
// consumed, so "1e3" gives 1.
int16_t Read_Leading_Int16(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // Catches a lone sign or point as well as empty text.
    if (digits == 0) return 0;
    // strtod needs a terminated string, which a view does not guarantee.
    const std::string number(text.substr(start, i - start));
    return vb::CInt(std::strtod(number.c_str(), nullptr));
}

bool Is_Numeric(std::string_view text) {
    try {
        vb::CDbl(text);
        return true;
    } catch (const platform::VbError&) {
        return false;
    }
}

bool Read_Filled(std::string_view text) {
    // Tested before trimming and case-sensitively, so only the exact text "f" takes this path.
    if (text == "f") return false;
    const std::string_view t = trimmed(text);
    if (equals_ignoring_case(t, "True")) return true;
    if (equals_ignoring_case(t, "False")) return false;
    // Checking first turns every VbError of the conversion, overflow included, into a type
    // mismatch.
    if (!Is_Numeric(t)) raise_error(err::Type_mismatch);
    return vb::CDbl(t) != 0.0;
}

}  // namespace header_fields
