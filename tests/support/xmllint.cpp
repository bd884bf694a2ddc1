/*
 * Builds xmllint command lines and runs them through run_tool(), joining both outputs so that
 * results and complaints arrive in one text.
 */
#include "support/xmllint.h"

#include "support/run_tool.h"

namespace test_support {
namespace {

Xmllint_Result run_xmllint(std::vector<std::string> args) {
    // run_tool() takes the program name from the first entry.
    args.insert(args.begin(), "xmllint");
    const Tool_Result r = run_tool(args);
    return {r.exit_code, r.out + r.err};
}

}  // namespace

bool xmllint_available() {
    return tool_available("xmllint");
}

Xmllint_Result xmllint_check(const std::filesystem::path& file) {
    // Without --noout, the document itself would fill the output.
    return run_xmllint({"--noout", file.string()});
}

Xmllint_Result xmllint_xpath(const std::filesystem::path& file, const std::string& expression) {
    return run_xmllint({"--xpath", expression, file.string()});
}

}  // namespace test_support
