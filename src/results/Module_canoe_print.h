#pragma once
// The canoe module's print procedures that every job shares: the job's title, the end of
// a job, and the folding of Swedish letters in titles.
#include <string>
#include <string_view>

namespace Module_canoe {

// The text with "å", "ä", "ö", "Å", "Ä", "Ö" replaced by "a", "a", "o", "A", "A", "O";
// every other character stays.
std::string Fold_Swedish_Letters(std::string_view text);

// g_Print_Title := the title folded; the application title (the printer job's name)
// becomes it.
void Set_Print_Title(std::string_view title);

// Ends the job. Preview: the preview window (loaded when needed) shows the page scaled
// and gets the focus, the page is left blank for the next job, the application title
// keeps the print title. Printer: the preview window is hidden, the document is ended and
// printed, and the application title returns to g_App_Title. A printer that fails says
// "Printer error". Trapped when the program runs as built.
void Printer_End();

// A job that stopped before its end: a started printer document is dropped, so that the
// next job starts on a fresh page.
void Printer_Abort();

}  // namespace Module_canoe
