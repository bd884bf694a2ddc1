#pragma once
// Runs xmllint, the XML checker other tools use, on files the program writes.
#include <filesystem>
#include <string>

namespace test_support {

struct Xmllint_Result {
    int exit_code = -1;
    std::string output;  // standard output followed by standard error
};

// True when xmllint can be run on this machine.
bool xmllint_available();

// "xmllint --noout <file>": exit code 0 when the file is well-formed.
Xmllint_Result xmllint_check(const std::filesystem::path& file);

// "xmllint --xpath <expression> <file>": the expression's value as xmllint prints it.
Xmllint_Result xmllint_xpath(const std::filesystem::path& file, const std::string& expression);

}  // namespace test_support
