/*
 * Moves text in and out of a pugixml tree and finds nodes in it by XPath. Element text, attribute
 * values and query variables pass through Xml_Text on the way in, so a lookup compares against the
 * same filtered form that was stored. Select_All and Select_Node share Compile and differ on no
 * match: the first gives an empty set, the second raises an error. Serialised turns the finished
 * tree into UTF-8 text.
 */
#include "results/Result_XML_Nodes.h"

#include "header/Header_Field_Access.h"
#include "platform/utf8.h"
#include "platform/vb_error.h"

namespace result_xml {
namespace {

bool Allowed_In_XML(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Lets Xml_Text copy the common case unchanged, without decoding; an empty text counts as plain.
bool Plain_Ascii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D))
            return false;
    }
    return true;
}

class String_Writer final : public pugi::xml_writer {
  public:
    explicit String_Writer(std::string& out) : out_(out) {}
    // pugixml hands its output over in pieces, so a call appends and must not replace.
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

  private:
    std::string& out_;
};

// The compiled query refers to `bound`, so the caller owns the set and keeps it alive until the
// query has been evaluated.
pugi::xpath_query Compile(const char* query, pugi::xpath_variable_set& bound,
                          std::initializer_list<Variable> variables) {
    // Bound before compiling, because pugixml rejects a query that names an unknown variable. As
    // bound values, quotes in a text cannot end a literal in the query.
    for (const auto& [name, value] : variables) bound.set(name, Xml_Text(value).c_str());
    return pugi::xpath_query(query, &bound);
}

}  // namespace

std::string Xml_Text(std::string_view text) {
    if (Plain_Ascii(text)) return std::string(text);
    std::string safe;
    safe.reserve(text.size());
    // The loop has no step of its own: next_code_point moves `pos` past what it read.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = platform::utf8::next_code_point(text, pos);
        if (Allowed_In_XML(c)) platform::utf8::append(safe, c);
    }
    return safe;
}

pugi::xpath_node_set Select_All(const pugi::xml_document& doc, const char* query,
                                std::initializer_list<Variable> variables) {
    pugi::xpath_variable_set bound;
    pugi::xpath_node_set nodes = Compile(query, bound, variables).evaluate_node_set(doc);
    // An evaluated set may be unordered; without the sort, document order would not be certain.
    nodes.sort();
    return nodes;
}

pugi::xml_node Select_Node(const pugi::xml_document& doc, const char* query,
                           std::initializer_list<Variable> variables) {
    pugi::xpath_variable_set bound;
    const pugi::xml_node node = Compile(query, bound, variables).evaluate_node(doc).node();
    // Also raised when the query matches an attribute, since node() is null then.
    if (!node) platform::raise_error(platform::vb_err::Object_variable_not_set);
    return node;
}

std::string Text_Of(pugi::xml_node element) {
    return header_fields::Text_Content(element);
}

void Set_Text(pugi::xml_node element, std::string_view text) {
    header_fields::Replace_Text(element, Xml_Text(text));
}

pugi::xml_node Append_Element(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node element = parent.append_child(name);
    Set_Text(element, text);
    return element;
}

void Append_Line_Break(pugi::xml_node parent) {
    parent.append_child(pugi::node_pcdata).set_value(CR_LF);
}

void Set_Attribute(pugi::xml_node element, const char* name, std::string_view value) {
    pugi::xml_attribute attribute = element.attribute(name);
    // An existing attribute is reused; appending regardless would give the element two of the same
    // name.
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(Xml_Text(value).c_str());
}

std::string Serialised(const pugi::xml_document& doc) {
    std::string text;
    String_Writer writer(text);
    for (pugi::xml_node node : doc.children()) {
        // Raw format adds no indentation or breaks, so text nodes keep their own spacing.
        node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        text += CR_LF;
    }
    return text;
}

}  // namespace result_xml
