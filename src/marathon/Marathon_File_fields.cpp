// The fields of the marathon file by their paths, and the fill of the heat table.
#include <exception>
#include <string>

#include "marathon/Marathon_File.h"
#include "marathon/Marathon_Table.h"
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
}

void Marathon_File::set_event_name(std::string_view text) {
    set_element_text(select_event_name(Marathon_File_DOM_), text, "//event_name");
}

void Marathon_File::Load_Form_Data() {
    if (!m_Found_Marathon_file) return;
    // Every step stands alone: one that fails is skipped and the fill goes on. A box's
    // change handler may reload the document, so each value is looked up anew.
    auto step = [](auto&& body) {
        try {
            body();
        } catch (const std::exception&) {
        }
    };
    for (int16_t row = 0; row < Heat_Count; ++row) {
        const auto heat = static_cast<int16_t>(row + 1);
        step([&] {
            if (auto text = heat_field(heat, Heat_Field::heat_name))
                table_.set_heat_name(row, *text);
        });
        step([&] {
            if (auto text = heat_field(heat, Heat_Field::heat_num))
                table_.set_heat_number(row, *text);
        });
        step([&] {
            if (auto text = heat_field(heat, Heat_Field::heat_start)) table_.set_start(row, *text);
        });
        step([&] {
            if (auto text = heat_field(heat, Heat_Field::heat_running))
                table_.set_start_italic(row, *text != "t");
        });
    }
    step([&] {
        if (auto text = event_name()) table_.set_race_name(*text);
    });
}
