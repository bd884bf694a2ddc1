#pragma once
// The texts of the error report window, built apart from the window so they can be
// checked byte for byte: the four report lines, the log record, the printed page's lines
// and the e-mail link. Lines end in CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Support_Contacts.h"

// What a report says about the program and the moment.
struct Vek_Report_Facts {
    std::string program_name;  // g_Program_Name
    std::string version;       // major.minor.revision
    int32_t run_mode = 0;      // g_Run_Mode
    std::string computer;      // g_Computer_Name
    std::string compile_date;  // the build's fixed compile date text
    std::string now;           // the moment, "yyyy-mm-dd hh:nn:ss"
};

// The facts as the program holds them now.
Vek_Report_Facts Current_Report_Facts();

namespace Vek_error_report {

inline constexpr std::string_view CRLF = "\r\n";
// Longest e-mail link handed to the desktop; longer bodies are cut. Common mail
// programs and the shell take links of this length.
inline constexpr std::size_t Mailto_Max_Length = 2000;

// "Location of error: ...", "error description: ...", the build line, "Extra information:
// ..."; each ended by CR LF.
std::string Report_Text(const Error_Report_Call& call, const Vek_Report_Facts& facts);

// "<program> version <version> rm<mode> Compile date: <date>".
std::string Build_Text(const Vek_Report_Facts& facts);

// The comments as typed, with every line break written as CR LF.
std::string Comments_Text(std::string_view typed);

// One record of "errlog.txt": saved-at line, build, computer, report, comments, 44 "*".
std::string Log_Record(std::string_view report_text, std::string_view comments_crlf,
                       const Vek_Report_Facts& facts);

struct Mail_Message {
    std::string subject;
    std::string body;
};
Mail_Message Mail_Text(std::string_view report_text, std::string_view comments_crlf,
                       const Vek_Report_Facts& facts);

// Percent-encodes every byte except the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string Percent_Encode(std::string_view text);

// "mailto:<address>?Subject=<subject>&Body=<body>" with subject and body percent-encoded
// (so no text of the report can add or change a header), at most max_length characters:
// the body is cut at a character boundary when the whole would be longer.
std::string Mailto_Link(std::string_view address, const Mail_Message& message,
                        std::size_t max_length = Mailto_Max_Length);

// One printed line: its text, font size in points, italics.
struct Print_Line {
    std::string text;
    int point_size = 12;
    bool italic = false;
    friend bool operator==(const Print_Line&, const Print_Line&) = default;
};

// The lines of the printed report, in order (empty texts are empty lines).
std::vector<Print_Line> Printout(std::string_view report_text, std::string_view comments_crlf,
                                 const Vek_Report_Facts& facts, const Support_Contacts& support);

}  // namespace Vek_error_report
