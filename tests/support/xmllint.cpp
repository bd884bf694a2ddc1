#include "support/xmllint.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace test_support {
namespace {

// Quotes one argument for the shell.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

Tool_Result run(const std::string& command) {
    Tool_Result result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

bool xmllint_available() {
    return run("xmllint --version").exit_code == 0;
}

Tool_Result xmllint_check(const std::filesystem::path& file) {
    return run("xmllint --noout " + quoted(file.string()));
}

Tool_Result xmllint_xpath(const std::filesystem::path& file, const std::string& expression) {
    return run("xmllint --xpath " + quoted(expression) + " " + quoted(file.string()));
}

}  // namespace test_support
