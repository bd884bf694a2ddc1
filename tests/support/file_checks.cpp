/*
 * Checks output files by running outside readers through run_tool() and handing back what they
 * print. A reader that fails is reported as a non-fatal test failure, so the caller still gets
 * whatever text there was.
 */
#include "support/file_checks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/run_tool.h"

namespace test_support {

std::string python_csv_cells(const std::filesystem::path& file) {
    const auto result =
        run_tool({"python3", "-c",
                  "import csv, json, sys\n"
                  "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                  "    print(json.dumps(list(csv.reader(f, delimiter=';')), ensure_ascii=True))\n",
                  file.string()});
    EXPECT_TRUE(result.ok()) << result.err;
    return result.out;
}

std::string pdf_text(const std::filesystem::path& file) {
    const auto out = run_tool({"pdftotext", "-layout", file.string(), "-"});
    EXPECT_TRUE(out.ok()) << out.err;
    return out.out;
}

std::string pdf_title(const std::filesystem::path& file) {
    const auto out = run_tool({"pdfinfo", file.string()});
    EXPECT_TRUE(out.ok()) << out.err;
    const auto at = out.out.find("Title:");
    if (at == std::string::npos) return {};
    const auto end = out.out.find('\n', at);
    // For "Title:  Report" at the start of the output, at is 0 and end is 14, so 8 characters are
    // cut out and become "Report" once the blanks go. A title of blanks alone is erased whole.
    std::string title = out.out.substr(at + 6, end - at - 6);
    title.erase(0, title.find_first_not_of(' '));
    return title;
}

bool has_line(const std::string& text, const std::vector<std::string>& words) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> found;
        for (std::string word; in >> word;) found.push_back(word);
        // The whole line must match: "Total" and "12" fit "  Total   12" but not "Total 12 EUR".
        if (found == words) return true;
    }
    return false;
}

}  // namespace test_support
