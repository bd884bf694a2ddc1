#include "header/Cls_XML_header.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/Error_Trap.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "platform/ansi_code_page.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/utf8.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1.h"

namespace {

using platform::raise_error;
namespace err = platform::vb_err;

constexpr const char* owner = "Cls_XML_header";
constexpr const char* owner_kind = "Class Module";

// Whitespace text between elements is part of the document; line ends stay as stored, so
// a header rewritten after loading keeps its CR LF layout.
constexpr unsigned parse_options =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata |
    pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;

// Control characters other than tab, CR and LF cannot stand in XML 1.0; they are left out.
constexpr unsigned format_options = pugi::format_raw | pugi::format_skip_control_chars;

struct String_Writer : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// The declaration as written: the version kept, the encoding always the one of the bytes.
std::string declaration_text(pugi::xml_node declaration) {
    std::string version = "1.0";
    std::string standalone;
    if (declaration) {
        if (auto v = declaration.attribute("version")) version = v.value();
        if (auto s = declaration.attribute("standalone")) standalone = s.value();
    }
    std::string text = "<?xml version=\"" + version + "\" encoding=\"iso-8859-1\"";
    if (!standalone.empty()) text += " standalone=\"" + standalone + "\"";
    return text + "?>";
}

// The document as ISO-8859-1 bytes: the declaration, then every top-level node, each on a
// line of its own ended by CR LF.
std::string serialise(const pugi::xml_document& doc) {
    if (!doc.document_element()) {
        raise_error(err::Object_variable_not_set, "The header document holds no root element");
    }
    String_Writer out;
    pugi::xml_node declaration;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_declaration) declaration = node;
    }
    out.text = declaration_text(declaration) + "\r\n";
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_declaration) continue;
        node.print(out, "", format_options, pugi::encoding_utf8);
        out.text += "\r\n";
    }
    return platform::utf8_xml_to_latin1(out.text);
}

// Line, position within the line (1-based, in characters) and text of the line holding
// the byte at `offset`.
struct Parse_Place {
    std::size_t line_position = 1;
    std::string line_text;
};

Parse_Place place_of(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line_start = 0;
    if (offset > 0) {
        const std::size_t newline = text.rfind('\n', offset - 1);
        if (newline != std::string_view::npos) line_start = newline + 1;
    }
    std::size_t line_end = text.find('\n', offset);
    if (line_end == std::string_view::npos) line_end = text.size();
    Parse_Place place;
    std::size_t pos = line_start;
    while (pos < offset) {
        platform::utf8::next_code_point(text, pos);
        ++place.line_position;
    }
    place.line_text = std::string(text.substr(line_start, line_end - line_start));
    if (!place.line_text.empty() && place.line_text.back() == '\r') place.line_text.pop_back();
    return place;
}

}  // namespace

Cls_XML_header::Cls_XML_header() : XML_doc(std::make_unique<pugi::xml_document>()) {}

Cls_XML_header::~Cls_XML_header() {
    try {
        mTrace::Trace("Cls_XML_header_Terminate");
    } catch (...) {
    }
}

std::string Cls_XML_header::XML_string() {
    DOM_serialize();
    return Cached_XML;
}

void Cls_XML_header::XML_string(std::string_view text) {
    Error_Trap trap("XML_string", owner_kind, owner);
    trap.run([&] {
        Loaded_XML = std::string(text);
        const std::string utf8 = platform::ansi::from_ansi(text);
        const pugi::xml_parse_result result =
            XML_doc->load_buffer(utf8.data(), utf8.size(), parse_options, pugi::encoding_utf8);
        if (result) {
            b_Parsed = true;
            return;
        }
        b_Parsed = false;
        XML_doc->reset();
        if (!Module_vek_Globals::b_Compiled) {
            const Parse_Place place = place_of(utf8, static_cast<std::size_t>(result.offset));
            platform::prompts::message_box(
                std::string("XML parse failed! reason = ") + result.description() +
                " line = " + std::to_string(place.line_position) + " srctext = " + place.line_text);
        }
    });
}

int16_t Cls_XML_header::XML_len() const {
    if (Cached_XML.size() > static_cast<std::size_t>(std::numeric_limits<int16_t>::max())) {
        raise_error(err::Overflow);
    }
    return static_cast<int16_t>(Cached_XML.size());
}

void Cls_XML_header::DOM_serialize() {
    Cached_XML.clear();
    Cached_XML = serialise(*XML_doc);
}

std::string Cls_XML_header::Get_DOM_string() const {
    return serialise(*XML_doc);
}

bool Cls_XML_header::is_Kestrova() const {
    return b_Parsed && (Loaded_XML.find("Kestrova") != std::string::npos ||
                        Loaded_XML.find("kestrova") != std::string::npos);
}

bool Cls_XML_header::is_Golf() const {
    return b_Parsed && Loaded_XML.find("<golf>") != std::string::npos;
}

bool Cls_XML_header::is_Equestrian() const {
    return is_Kestrova();
}

std::string Cls_XML_header::Bool_to_XML_string(bool value) {
    return value ? "t" : "f";
}

bool Cls_XML_header::XML_string_to_Bool(std::string_view text) {
    return text == "t";
}

void Cls_XML_header::Dump_XML_to_file(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target =
        path.empty() ? platform::paths::app_data_folder() / "xmldump.xml" : fs::path(path);
    Module_dependant::Delete_File(target.string(), true);
    const std::string bytes = serialise(*XML_doc);
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            raise_error(err::Path_file_access_error,
                        "Cannot write the header dump to " + target.string());
        }
    }
    platform::prompts::message_box("XML header dumped to: " + target.string());
}

void Cls_XML_header::Use_Build_Facts(std::function<Header_Build_Facts()> source) {
    facts_source_ = std::move(source);
}

void Cls_XML_header::Create_Header() {
    // The previous document goes first: whatever happens below, nothing of it is left to
    // be written into the new recording.
    XML_doc = std::make_unique<pugi::xml_document>();
    Cached_XML.clear();
    Error_Trap trap("Create_Header", owner_kind, owner);
    trap.run([&] {
        auto doc = std::make_unique<pugi::xml_document>();
        const Header_Build_Facts facts = facts_source_ ? facts_source_() : Current_Build_Facts();
        Build_Document(*doc, facts);
        std::string text = serialise(*doc);
        XML_doc = std::move(doc);
        Cached_XML = std::move(text);
    });
}
