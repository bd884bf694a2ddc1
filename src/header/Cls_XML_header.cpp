/*
 * Holds one recording's header as an XML tree and turns it into bytes and back. Loading a text
 * sets the tree, Loaded_XML and b_Parsed; serialising fills Cached_XML, which XML_len counts, so
 * the length is current only after a serialisation. The product tests search the loaded text, not
 * the tree, so later edits do not change their answers. Create_Header swaps in a tree made by
 * Build_Document.
 */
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
#include "platform/vb_error.h"
#include "platform/xml_latin1_document.h"

namespace {

using platform::raise_error;
namespace err = platform::vb_err;

constexpr const char* owner = "Cls_XML_header";
constexpr const char* owner_kind = "Class Module";

// Control characters other than tab, CR and LF cannot stand in XML 1.0; they are left out.
constexpr unsigned format_options = pugi::format_raw | pugi::format_skip_control_chars;

// The document as ISO-8859-1 bytes: the declaration, then every top-level node, each on a
// line of its own ended by CR LF.
std::string serialise(const pugi::xml_document& doc) {
    if (!doc.document_element()) {
        raise_error(err::Object_variable_not_set, "The header document holds no root element");
    }
    return platform::serialise_latin1_xml(doc, format_options);
}

}  // namespace

Cls_XML_header::Cls_XML_header() : XML_doc(std::make_unique<pugi::xml_document>()) {}

Cls_XML_header::~Cls_XML_header() {
    // An exception leaving a destructor would end the program, so a failing trace is dropped here.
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
        // Loaded_XML keeps the bytes as given, even when they do not parse; b_Parsed is what stops
        // the product tests from using such a text.
        Loaded_XML = std::string(text);
        const std::string utf8 = platform::ansi::from_ansi(text);
        const auto failure = platform::parse_xml_text(*XML_doc, utf8);
        b_Parsed = !failure;
        if (failure && !Module_vek_Globals::b_Compiled) {
            platform::prompts::message_box("XML parse failed! reason = " + failure->description +
                                           " line = " + std::to_string(failure->position) +
                                           " srctext = " + failure->line_text);
        }
    });
}

int32_t Cls_XML_header::XML_len() const {
    // The size is compared before the cast, since a larger count would not survive the narrowing
    // to int32_t.
    if (Cached_XML.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        raise_error(err::Overflow);
    }
    return static_cast<int32_t>(Cached_XML.size());
}

void Cls_XML_header::DOM_serialize() {
    // Cleared first because serialise can throw: XML_len then gives 0 instead of the length of an
    // older text.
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
    // The search is for the exact tag, in lower case and without attributes, as Build_Golf creates
    // it.
    return b_Parsed && Loaded_XML.find("<golf>") != std::string::npos;
}

bool Cls_XML_header::is_Equestrian() const {
    return is_Kestrova();
}

std::string Cls_XML_header::Bool_to_XML_string(bool value) {
    return value ? "t" : "f";
}

bool Cls_XML_header::XML_string_to_Bool(std::string_view text) {
    // Anything but a lone lower-case "t" reads as false, "T", "true" and an empty text included.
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
        // Closing flushes the buffered bytes, so the test below also catches a write that fails
        // only at that point.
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
        // The build works on a local document. Members are assigned only after both building and
        // serialising have succeeded, so a failure at either step leaves the empty document and
        // empty cache set above.
        auto doc = std::make_unique<pugi::xml_document>();
        const Header_Build_Facts facts = facts_source_ ? facts_source_() : Current_Build_Facts();
        Build_Document(*doc, facts);
        std::string text = serialise(*doc);
        XML_doc = std::move(doc);
        Cached_XML = std::move(text);
    });
}
