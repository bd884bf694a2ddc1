/*
 * Moves a pugixml document to and from stored bytes. Writing checks the whole tree first, prints
 * it as UTF-8 into a string behind a rebuilt declaration and hands that to utf8_xml_to_latin1().
 * Reading takes two calls: decode_stored_xml() turns the bytes into UTF-8, and parse_xml_text()
 * parses that and, on a fault, works out the line and position. What cannot be written is raised
 * as an error through refuse_unwritable().
 */
#include "platform/xml_latin1_document.h"

#include <algorithm>
#include <cctype>

#include "platform/ansi_code_page.h"
#include "platform/utf8.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1.h"

namespace platform {
namespace {

struct String_Writer : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

[[noreturn]] void refuse_unwritable(const std::string& what) {
    raise_error(vb_err::Invalid_procedure_call,
                "The XML document cannot be written: " + what + ". Nothing was written.");
}

std::string declaration_text(pugi::xml_node declaration) {
    std::string version = "1.0";
    std::string standalone;
    // Without a declaration the node is a null handle, which tests false, and the defaults stand:
    // version 1.0 and no standalone.
    if (declaration) {
        if (auto v = declaration.attribute("version")) version = v.value();
        if (auto s = declaration.attribute("standalone")) standalone = s.value();
    }
    // The values go between quotes unescaped: only what XML allows there is written.
    if (!valid_xml_version(version))
        refuse_unwritable("the declaration's version \"" + version + "\"");
    if (!standalone.empty() && standalone != "yes" && standalone != "no") {
        refuse_unwritable("the declaration's standalone value \"" + standalone + "\"");
    }
    std::string text = "<?xml version=\"" + version + "\" encoding=\"iso-8859-1\"";
    if (!standalone.empty()) text += " standalone=\"" + standalone + "\"";
    return text + "?>";
}

// True when a text holds a character that ISO-8859-1 cannot carry as itself and that no
// character reference can stand for where the text stands (names, comments, processing
// instructions, CDATA sections, the document type).
bool beyond_latin1(std::string_view utf8_text) {
    for (std::size_t pos = 0; pos < utf8_text.size();) {
        if (static_cast<unsigned char>(utf8_text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // next_code_point() moves `pos` on by at least one byte, so the loop ends; a malformed
        // byte gives U+FFFD and counts as beyond Latin-1.
        if (latin1_needs_reference(utf8::next_code_point(utf8_text, pos))) return true;
    }
    return false;
}

// Refuses, before anything is written, a node whose name or markup text cannot be
// written in ISO-8859-1.
void check_writable(pugi::xml_node node) {
    const auto check = [](std::string_view kind, std::string_view text) {
        if (beyond_latin1(text)) {
            refuse_unwritable(std::string(kind) + " \"" + std::string(text) +
                              "\" holds a character beyond ISO-8859-1");
        }
    };
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_declaration:
            check("the name", node.name());
            // Only names are checked; attribute values, like text nodes in the default case, can
            // hold character references.
            for (pugi::xml_attribute attribute : node.attributes())
                check("the attribute name", attribute.name());
            break;
        case pugi::node_pi:
            check("the processing instruction", std::string(node.name()) + " " + node.value());
            break;
        case pugi::node_comment:
            check("the comment", node.value());
            break;
        case pugi::node_cdata:
            check("the CDATA section", node.value());
            break;
        case pugi::node_doctype:
            check("the document type", node.value());
            break;
        default:
            break;
    }
    for (pugi::xml_node child : node.children()) check_writable(child);
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding named by the XML declaration at the start of `bytes`, lower case; empty
// when there is no declaration or it names none. The declaration is read attribute by
// attribute (name, "=", a quoted value), so only an attribute named "encoding" counts;
// one that does not read so ends the search.
std::string declared_encoding(std::string_view bytes) {
    // The space after "xml" tells a declaration from other instructions whose name merely starts
    // so, such as xml-stylesheet.
    if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 || !xml_space(bytes[5])) return {};
    const std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return {};
    const std::string_view declaration = bytes.substr(0, end);
    std::size_t pos = 5;
    const auto skip_space = [&] {
        while (pos < declaration.size() && xml_space(declaration[pos])) ++pos;
    };
    // In version="1.0" encoding="UTF-8" the first turn steps over the version value and the second
    // returns "utf-8". A turn either returns or moves `pos` beyond a closing quote, so the loop
    // ends.
    for (;;) {
        skip_space();
        const std::size_t name_start = pos;
        while (pos < declaration.size() && !xml_space(declaration[pos]) && declaration[pos] != '=')
            ++pos;
        const std::string_view name = declaration.substr(name_start, pos - name_start);
        skip_space();
        // An empty name is also the normal end: the attributes are read and none was the encoding.
        if (name.empty() || pos >= declaration.size() || declaration[pos] != '=') return {};
        ++pos;
        skip_space();
        if (pos >= declaration.size()) return {};
        const char quote = declaration[pos];
        if (quote != '"' && quote != '\'') return {};
        const std::size_t close = declaration.find(quote, pos + 1);
        if (close == std::string_view::npos) return {};
        if (name == "encoding") return lower(declaration.substr(pos + 1, close - pos - 1));
        pos = close + 1;
    }
}

}  // namespace

bool valid_xml_version(std::string_view version) {
    // "1.0" and "1.10" pass; "1." is too short and "2.0" has the wrong start.
    if (version.size() < 3 || version.substr(0, 2) != "1.") return false;
    return std::all_of(version.begin() + 2, version.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string serialise_latin1_xml(const pugi::xml_document& doc, unsigned format) {
    // The converter would refuse such characters later too, but without naming the text that holds
    // them.
    for (pugi::xml_node node : doc.children()) check_writable(node);
    String_Writer out;
    pugi::xml_node declaration;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_declaration) declaration = node;
    }
    out.text = declaration_text(declaration) + "\r\n";
    for (pugi::xml_node node : doc.children()) {
        // Its text already stands at the front, rebuilt with the fixed encoding.
        if (node.type() == pugi::node_declaration) continue;
        node.print(out, "", format, pugi::encoding_utf8);
        out.text += "\r\n";
    }
    return utf8_xml_to_latin1(out.text);
}

std::optional<Xml_Parse_Failure> parse_xml_text(pugi::xml_document& doc, std::string_view utf8,
                                                unsigned options) {
    const pugi::xml_parse_result result =
        doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    if (result) return std::nullopt;
    // pugixml keeps what it parsed before the fault; none of it may be taken for the file.
    doc.reset();

    Xml_Parse_Failure failure;
    // `result` is a separate copy, so its reason and offset outlive the reset of the document.
    failure.description = result.description();
    // Held between 0 and the text's size so that the loops below stay within it.
    const std::size_t offset =
        std::min(static_cast<std::size_t>(std::max<ptrdiff_t>(result.offset, 0)), utf8.size());
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (utf8[i] == '\n') {
            ++failure.line;
            line_start = i + 1;
        }
    }
    std::size_t pos = line_start;
    while (pos < offset) {
        // Steps by whole characters, so "é" counts once although it takes two bytes. Before "::"
        // the lookup ignores the parameter `utf8` and finds the namespace.
        utf8::next_code_point(utf8, pos);
        ++failure.position;
    }
    std::size_t line_end = utf8.find('\n', offset);
    if (line_end == std::string_view::npos) line_end = utf8.size();
    failure.line_text = std::string(utf8.substr(line_start, line_end - line_start));
    // With CR LF line ends the search for the line feed leaves the carriage return on the line.
    if (!failure.line_text.empty() && failure.line_text.back() == '\r')
        failure.line_text.pop_back();
    return failure;
}

std::string decode_stored_xml(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark is tested first and outweighs whatever encoding the declaration names.
    if (bytes.substr(0, bom.size()) == bom) return std::string(bytes.substr(bom.size()));
    const std::string encoding = declared_encoding(bytes);
    // `encoding` is already lower case, so a declared "UTF-8" matches. Other encodings, and texts
    // that declare none, go through ansi::from_ansi().
    if (encoding == "utf-8" || encoding == "utf8") return std::string(bytes);
    return ansi::from_ansi(bytes);
}

}  // namespace platform
