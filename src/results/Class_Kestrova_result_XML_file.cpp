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
    // The texts are now UTF-8 whatever the file was written in, and are saved as such:
    // the declaration says so, also where the file had none or named no encoding, so that
    // the next load reads them as they were written.
    pugi::xml_node declaration;
    for (pugi::xml_node node : doc_->children()) {
        if (node.type() == pugi::node_declaration) declaration = node;
    }
    if (!declaration) {
        declaration = doc_->prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
    }
    pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (!encoding) {
        const pugi::xml_attribute version = declaration.attribute("version");
        encoding = version ? declaration.insert_attribute_after("encoding", version)
                           : declaration.prepend_attribute("encoding");
    }
    encoding = "utf-8";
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
