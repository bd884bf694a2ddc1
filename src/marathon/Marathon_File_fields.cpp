// The fields of the marathon file by their paths, and the fill of the heat table.
#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "core/Module_canoe_globals.h"
#include "core/mTrace.h"
#include "marathon/Marathon_File.h"
#include "marathon/Marathon_Table.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace {

const char* heat_query(Marathon_File::Heat_Field field) {
    using F = Marathon_File::Heat_Field;
    switch (field) {
        case F::heat_num:
            return "//heat[@id=$heat]/heat_num";
        case F::heat_name:
            return "//heat[@id=$heat]/heat_name";
        case F::heat_start:
            return "//heat[@id=$heat]/heat_start";
        case F::heat_running:
            return "//heat[@id=$heat]/heat_running";
    }
    return "";
}

// The first element in document order that a heat field's path selects; the heat number
// goes into the query as a variable, compared as the decimal text of the id attribute.
pugi::xml_node select_heat_field(const pugi::xml_document& doc, int16_t heat,
                                 Marathon_File::Heat_Field field) {
    pugi::xpath_variable_set variables;
    variables.set("heat", std::to_string(heat).c_str());
    const pugi::xpath_query query(heat_query(field), &variables);
    return query.evaluate_node(doc).node();
}

pugi::xml_node select_event_name(const pugi::xml_document& doc) {
    return doc.select_node("//event_name").node();
}

// An element's text: the text of every text node within it, in document order.
void append_text(pugi::xml_node element, std::string& text) {
    for (pugi::xml_node node : element.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        } else if (node.type() == pugi::node_element) {
            append_text(node, text);
        }
    }
}

std::string element_text(pugi::xml_node element) {
    std::string text;
    append_text(element, text);
    return text;
}

// Replaces everything within the element by the text; an empty text leaves it empty.
void set_element_text(pugi::xml_node element, std::string_view text, const char* what) {
    if (!element) {
        platform::raise_error(platform::vb_err::Object_variable_not_set,
                              std::string("The marathon file has no element ") + what);
    }
    while (element.first_child()) element.remove_child(element.first_child());
    if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

// The length of a UTF-8 text in UTF-16 code units, as a text box counts it: one for each
// character, two for a character beyond the Basic Multilingual Plane.
std::size_t box_length(std::string_view text) {
    std::size_t units = 0;
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;
    }
    return units;
}

std::string heat_field_name(int16_t heat, Marathon_File::Heat_Field field) {
    std::string query = heat_query(field);
    return query.replace(query.find("$heat"), 5, "'" + std::to_string(heat) + "'");
}

}  // namespace

std::optional<std::string> Marathon_File::heat_field(int16_t heat, Heat_Field field) const {
    const pugi::xml_node element = select_heat_field(Marathon_File_DOM_, heat, field);
    if (!element) return std::nullopt;
    return element_text(element);
}

std::optional<std::string> Marathon_File::event_name() const {
    const pugi::xml_node element = select_event_name(Marathon_File_DOM_);
    if (!element) return std::nullopt;
    return element_text(element);
}

void Marathon_File::set_heat_field(int16_t heat, Heat_Field field, std::string_view text) {
    set_element_text(select_heat_field(Marathon_File_DOM_, heat, field), text,
                     heat_field_name(heat, field).c_str());
    unsaved_edits_ = true;
}

void Marathon_File::set_event_name(std::string_view text) {
    set_element_text(select_event_name(Marathon_File_DOM_), text, "//event_name");
    unsaved_edits_ = true;
}

void Marathon_File::Load_Form_Data() {
    if (!m_Found_Marathon_file) return;
    // Every step stands alone: one that fails is skipped and the fill goes on.
    auto step = [](auto&& body) {
        try {
            body();
        } catch (const std::exception&) {
        }
    };
    std::vector<std::pair<std::string, std::size_t>> too_long;
    std::string untold;  // the lines of the message: texts too long not told before
    // A field's text into its box; one the box cannot hold whole empties the box instead.
    auto show = [&](const std::optional<std::string>& text, std::string box, auto&& set_box) {
        if (!text) return;
        const std::size_t length = box_length(*text);
        if (length <= table_.box_capacity()) {
            set_box(*text);
            return;
        }
        set_box(std::string());
        std::pair refused{std::move(box), std::hash<std::string>{}(*text)};
        if (std::find(told_too_long_.begin(), told_too_long_.end(), refused) ==
            told_too_long_.end()) {
            untold += refused.first + " (" + std::to_string(length) + " characters)\r\n";
        }
        too_long.push_back(std::move(refused));
    };
    for (int16_t row = 0; row < Heat_Count; ++row) {
        const auto heat = static_cast<int16_t>(row + 1);
        const std::string name = "heat " + std::to_string(heat);
        step([&] {
            show(heat_field(heat, Heat_Field::heat_name), name + " name",
                 [&](const std::string& text) { table_.set_heat_name(row, text); });
        });
        step([&] {
            show(heat_field(heat, Heat_Field::heat_num), name + " number",
                 [&](const std::string& text) { table_.set_heat_number(row, text); });
        });
        step([&] {
            show(heat_field(heat, Heat_Field::heat_start), name + " start time",
                 [&](const std::string& text) { table_.set_start(row, text); });
        });
        step([&] {
            if (auto text = heat_field(heat, Heat_Field::heat_running))
                table_.set_start_italic(row, *text != "t");
        });
    }
    step([&] {
        show(event_name(), "race name",
             [&](const std::string& text) { table_.set_race_name(text); });
    });
    told_too_long_ = std::move(too_long);
    step([&] { table_.table_filled(); });
    if (untold.empty()) return;
    const std::string& path = Module_canoe::g_Marathon_File;
    mTrace::Trace_String("Load_Form_Data: texts too long for their boxes in " + path);
    platform::prompts::message_box(
        "Marathon file " + path + "\r\nThese texts are too long to show (a box holds at most " +
            std::to_string(table_.box_capacity()) + " characters):\r\n" + untold +
            "Their boxes are left empty and the file keeps the texts whole. Typing into such a "
            "box replaces its text in the file.",
        platform::prompts::Buttons::OK, platform::prompts::Icon::Exclamation);
}
