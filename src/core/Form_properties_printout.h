#pragma once
// Prints a plain text on one printer document: from the top left corner of the printable
// area, in the printer's current font, each line of the text on a line of its own; a line
// wider than the page goes on over the next lines (at a word boundary where there is one)
// rather than being cut off, and the text runs on over further pages. No heading, no page
// number.
#include <QPrinter>
#include <QString>

// Raises VbError 482 ("Printer error") when the printer cannot take the document.
void Print_Plain_Text(QPrinter& printer, const QString& text);
