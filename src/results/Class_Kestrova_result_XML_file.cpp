// Loading the result document from its file, and saving it.
#include <pugixml.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Error_Trap.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1_document.h"
#include "recording/Binary_File.h"
#include "results/Class_Kestrova_result_XML.h"
#include "results/Result_XML_Nodes.h"

namespace {

namespace err = platform::vb_err;

[[noreturn]] void Raise_Save_Failure(int32_t number, const std::string& path,
                                     const std::string& why) {
    std::string description = platform::vb_error_description(number) + ": " + path;
    if (!why.empty()) description += " (" + why + ")";
    platform::raise_error(number, description);
}

int32_t Error_Number_Of(const std::error_code& ec) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return err::Path_not_found;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        return err::Permission_denied;
    return err::Path_file_access_error;
}

}  // namespace

void Class_Kestrova_result_XML::Load_Existing_XML(const std::string& path) {
    doc_ = std::make_unique<pugi::xml_document>();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return;
    // Read as the program reads its stored XML: UTF-8 when the file says so, else cp1252.
    // Everything a saved document holds comes back: the declaration, comments, and the
    // line breaks between elements exactly as written. A file that does not parse leaves
    // the document empty.
    const auto failure = platform::parse_xml_text(*doc_, platform::decode_stored_xml(bytes));
    if (failure) return;
    // The texts are now UTF-8 whatever the file was written in, and are saved as such.
    // The document keeps one declaration, at its start, where the next load looks for the
    // encoding (a file may hold it behind a comment, or hold more than one). It names the
    // file's version and standalone where XML allows their values, and UTF-8, so that the
    // save writes a declaration every XML reader accepts and the next load reads the
    // texts as they were written.
    std::string version = "1.0";
    std::string standalone;
    bool first = true;
    for (pugi::xml_node node = doc_->first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration) {
            const std::string v = node.attribute("version").value();
            const std::string s = node.attribute("standalone").value();
            if (first && platform::valid_xml_version(v)) version = v;
            if (first && (s == "yes" || s == "no")) standalone = s;
            first = false;
            doc_->remove_child(node);
        }
        node = next;
    }
    pugi::xml_node declaration = doc_->prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = version.c_str();
    declaration.append_attribute("encoding") = "utf-8";
    if (!standalone.empty()) declaration.append_attribute("standalone") = standalone.c_str();
}

void Class_Kestrova_result_XML::Save() const {
    if (file_name_.empty()) Raise_Save_Failure(err::Path_file_access_error, "(no file name)", {});
    // An empty document (nothing built, or a file that did not load) never replaces a file.
    if (!doc_->document_element())
        Raise_Save_Failure(err::Object_variable_not_set, file_name_, "the document is empty");
    // A rename would replace a write-protected file; such a file is refused, as writing
    // into it would be.
    if (Binary_File::read_only_attribute(file_name_))
        Raise_Save_Failure(err::Permission_denied, file_name_, "the file is write-protected");
    const std::error_code ec =
        platform::replace_file(std::filesystem::path(file_name_), result_xml::Serialised(*doc_));
    if (ec) Raise_Save_Failure(Error_Number_Of(ec), file_name_, ec.message());
}

bool Class_Kestrova_result_XML::Serialize() {
    Error_Trap trap("Serialize", "Class Module", "Class_Kestrova_result_XML");
    return trap.run([&] { Save(); });
}

std::string Class_Kestrova_result_XML::XML() const {
    return result_xml::Serialised(*doc_);
}
