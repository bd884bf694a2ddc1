#pragma once
// Reading back files the program wrote with the tools others read them with: Python's csv
// module for CSV files, pdftotext and pdfinfo for PDF files.
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The rows Python's csv module reads from a ";"-separated Windows-1252 file, as a JSON
// list of lists (non-ASCII characters escaped).
std::string python_csv_cells(const std::filesystem::path& file);

// The PDF's text as "pdftotext -layout" gives it.
std::string pdf_text(const std::filesystem::path& file);

// The PDF's title as pdfinfo gives it; empty when it has none.
std::string pdf_title(const std::filesystem::path& file);

// True when a line of the text holds exactly these words, whatever the blanks between.
bool has_line(const std::string& text, const std::vector<std::string>& words);

}  // namespace test_support
