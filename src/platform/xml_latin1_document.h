#pragma once
// A pugixml document in the stored form of the program's XML files: ISO-8859-1 bytes
// with character references for anything beyond (xml_latin1.h), read back as cp1252, the
// way the stations store their texts one byte per character.
#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whitespace text between elements belongs to the document and line ends stay as stored,
// so a file loaded and saved again keeps its CR LF layout.
inline constexpr unsigned stored_xml_parse_options =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata |
    pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;

// A version "1." followed by digits, as XML names it in a declaration.
bool valid_xml_version(std::string_view version);

// The document's bytes: the declaration (its version and standalone kept, the encoding
// always "iso-8859-1"), CR LF, then every other top-level node, each followed by CR LF,
// printed with the pugixml `format` flags.
std::string serialise_latin1_xml(const pugi::xml_document& doc, unsigned format);

// Where and why a text did not parse.
struct Xml_Parse_Failure {
    std::string description;   // pugixml's reason
    std::size_t line = 1;      // line of the failure, from 1
    std::size_t position = 1;  // character position within that line, from 1
    std::string line_text;     // that line without its line end
};

// Parses UTF-8 text into `doc`. On failure the document is left empty (never with the
// part parsed before the fault) and the failure says where.
std::optional<Xml_Parse_Failure> parse_xml_text(pugi::xml_document& doc, std::string_view utf8,
                                                unsigned options = stored_xml_parse_options);

// Stored bytes as UTF-8 text for the parser: cp1252, except a text that says it is UTF-8
// (a byte-order mark, or "utf-8" as the declared encoding), which is taken as it is
// without the mark.
std::string decode_stored_xml(std::string_view bytes);

}  // namespace platform
