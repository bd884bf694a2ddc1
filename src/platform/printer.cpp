/*
 * Makes a QPrinter for the target last chosen and tells whether there is one to be had. The use_
 * functions write the choice into one state shared by the whole program, and printer_available and
 * default_printer read it at each call. A switch therefore affects the next printer made, not one
 * already handed out.
 */
#include "platform/printer.h"

#include <QPrinterInfo>

namespace platform::printer {
namespace {

enum class Target { System, Pdf, None };

struct State {
    Target target = Target::System;
    std::filesystem::path pdf_file;
};
State state;

// Asks Qt anew at each call, so a printer added while the program runs can be found. The result
// stays null when the list is empty.
QPrinterInfo system_printer() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const auto all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) info = all.first();
    }
    return info;
}

}  // namespace

bool printer_available() {
    switch (state.target) {
        case Target::Pdf:
            return true;
        case Target::None:
            return false;
        case Target::System:
            break;
    }
    return !system_printer().isNull();
}

std::unique_ptr<QPrinter> default_printer() {
    switch (state.target) {
        case Target::None:
            return nullptr;
        case Target::Pdf: {
            // Built without a QPrinterInfo, so this works where no printer is installed.
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(state.pdf_file.string()));
            return printer;
        }
        case Target::System:
            break;
    }
    const QPrinterInfo info = system_printer();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void use_pdf_file(const std::filesystem::path& file) {
    state.target = Target::Pdf;
    state.pdf_file = file;
}

void use_none() {
    state.target = Target::None;
    state.pdf_file.clear();
}

void use_system() {
    state.target = Target::System;
    state.pdf_file.clear();
}

}  // namespace platform::printer
