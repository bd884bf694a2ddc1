#pragma once
// Shared pieces of the header document tests.
#include <filesystem>
#include <string>
#include <vector>

#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace header_test {

// The facts of a header built at 9:05:07 on 4 March 2013 on "FINISH-PC".
inline Header_Build_Facts fixed_facts() {
    Header_Build_Facts f;
    f.computer_name = "FINISH-PC";
    f.program_name = "Kestrova, Full version";
    f.compiled = true;
    f.major = 3;
    f.minor = 0;
    f.revision = 25;
    f.os_version = "6.016.01";
    f.creation_date = "13-03-04 09:05:07";
    return f;
}

// The run-time error number a call raises, 0 when it raises none.
template <class F>
int error_of(F&& call) {
    try {
        call();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

// Writes a header's text into a file and returns its path.
inline std::filesystem::path save(Cls_XML_header& header, const std::filesystem::path& path) {
    test_support::write_file(path, header.XML_string());
    return path;
}

// True when the bytes hold a multi-byte UTF-8 sequence.
inline bool holds_utf8_sequence(const std::string& bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        if (lead >= 0xC2 && lead <= 0xF4 && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

// "error N" for a call that raises run-time error N, otherwise what it gives.
template <class F>
std::string outcome(F&& call) {
    try {
        return call();
    } catch (const platform::VbError& e) {
        return "error " + std::to_string(e.number());
    }
}

// An element's place: its ancestors' names, each with its "id" or, without one, its
// position among the siblings of its name ("/Vek_header/kestrova/heat_record[@id=2]/
// heat_comment[1]").
std::string node_path(pugi::xml_node element);

// The elements whose own text differs between two serialised documents of the same
// shape; a difference in structure is listed as "structure at <path>".
std::vector<std::string> changed_elements(const std::string& before, const std::string& after);

}  // namespace header_test
