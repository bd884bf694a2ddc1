#pragma once
// Prints the lines of an error report on one printer document: from 100 twips in from the
// top left corner of the printable area, each line in Arial at its own size, long lines
// wrapped to the page width, further pages when the text runs past the bottom.
#include <QPrinter>
#include <span>

#include "core/Vek_error_report.h"

// Raises VbError 482 ("Printer error") when the printer cannot take the document.
void Print_Report_Lines(QPrinter& printer, std::span<const Vek_error_report::Print_Line> lines);
