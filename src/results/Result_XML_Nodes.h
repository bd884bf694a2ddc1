#pragma once
// The node steps of the result XML document (Class_Kestrova_result_XML): texts made safe
// for XML, lookups with the caller's values bound as XPath variables, text replacement,
// appending elements and line breaks, and the serialisation the file holds.
#include <pugixml.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace result_xml {

// The line break the document's own text nodes hold.
inline constexpr const char* CR_LF = "\r\n";

// One XPath variable: its name (without "$") and its text.
using Variable = std::pair<const char*, std::string_view>;

// The text as the document can hold it: invalid UTF-8 becomes U+FFFD, characters XML 1.0
// does not allow (control characters other than tab, line feed and carriage return,
// U+FFFE, U+FFFF) are left out.
std::string Xml_Text(std::string_view text);

// Every node the query matches, in document order.
pugi::xpath_node_set Select_All(const pugi::xml_document& doc, const char* query,
                                std::initializer_list<Variable> variables = {});

// The first node in document order that the query matches; Object variable not set (91)
// when none does.
pugi::xml_node Select_Node(const pugi::xml_document& doc, const char* query,
                           std::initializer_list<Variable> variables = {});

// The text below an element, all its text nodes joined.
std::string Text_Of(pugi::xml_node element);

// Replaces the whole content of an element by the text (none for an empty text).
void Set_Text(pugi::xml_node element, std::string_view text);

// Appends an element holding the text (empty for an empty text) and gives it.
pugi::xml_node Append_Element(pugi::xml_node parent, const char* name, std::string_view text);

// Appends a CR LF text node.
void Append_Line_Break(pugi::xml_node parent);

// Sets an attribute's value (made safe as above).
void Set_Attribute(pugi::xml_node element, const char* name, std::string_view value);

// The document as text: each top-level node (declaration, root, comments) unindented,
// followed by CR LF. Empty for an empty document.
std::string Serialised(const pugi::xml_document& doc);

}  // namespace result_xml
