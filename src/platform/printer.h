#pragma once
// The printer the program prints on. By default it is the system's default printer (the
// first printer when none is marked default); tests, and anything that prints to a file,
// switch it to a PDF file, and tests can also take every printer away.
#include <QPrinter>
#include <filesystem>
#include <memory>

namespace platform::printer {

// True when there is something to print on.
bool printer_available();

// A printer set up for the target, or null when there is none.
std::unique_ptr<QPrinter> default_printer();

// Every print goes into this PDF file (an existing file is replaced).
void use_pdf_file(const std::filesystem::path& file);
// As if the system had no printer installed.
void use_none();
// Back to the system's printers.
void use_system();

}  // namespace platform::printer
