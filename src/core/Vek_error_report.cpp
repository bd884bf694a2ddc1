/*
 * Turns one failure and one set of facts into the texts that are shown, logged, mailed and
 * printed. Current_Report_Facts alone reads the program's state; the other functions work from
 * their arguments, so the same input gives the same bytes. Log_Record, Mail_Text and Printout take
 * the report and comments as finished CR LF text, the form Report_Text and Comments_Text return.
 * Mail_Text leaves its message unencoded, and Mailto_Link encodes it and limits its length.
 */
#include "core/Vek_error_report.h"

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/Program_Version.h"
#include "version.h"

// The values are matched to the struct's members by position, and five of the six are strings, so
// a swapped pair would still compile.
Vek_Report_Facts Current_Report_Facts() {
    using namespace Module_vek_Globals;
    // The moment in the system's general date text: the fixed form Now_Stamp gives.
    return Vek_Report_Facts{
        g_Program_Name,  Program_Version_Text(),         g_Run_Mode,
        g_Computer_Name, kestrova_version::compile_date, Non_dependant::Now_Stamp()};
}

namespace Vek_error_report {
namespace {

std::string crlf(std::string_view text) {
    return std::string(text) + std::string(CRLF);
}

// Length in bytes of the UTF-8 character that starts at text[i]; a byte that does not
// start a well-formed character counts alone.
std::size_t character_length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A character cut off by the end of the text counts as one byte, which also keeps the loop
    // below from reading past the end.
    if (i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// The ranges are spelled out so that the result does not depend on the locale, as isalnum would.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void append_encoded(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    if (unreserved(c)) {
        out += static_cast<char>(c);
    } else {
        out += '%';
        // The high four bits come first: a carriage return, 0x0D, gives "%0D".
        out += hex[c >> 4];
        out += hex[c & 0x0F];
    }
}

std::string encode_address(std::string_view address) {
    std::string out;
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        // These two stay readable in the address, while "?" and "&" are encoded and so cannot
        // begin the link's header fields early.
        if (c == '@' || c == '+') {
            out += ch;
        } else {
            append_encoded(out, c);
        }
    }
    return out;
}

// The lines one print statement gives: its text split at CR LF, the statement's own line
// end closing the last one.
void print_statement(std::vector<Print_Line>& lines, std::string_view text, int size,
                     bool italic = false) {
    std::size_t start = 0;
    while (true) {
        // Text that ends in CR LF gives a last empty line: "a", CR LF, "b", CR LF becomes "a", "b"
        // and "". Empty text gives one empty line.
        const std::size_t end = text.find(CRLF, start);
        // Without a further CR LF, end is npos and the count is at least what remains, so substr
        // takes the rest.
        lines.push_back({std::string(text.substr(start, end - start)), size, italic});
        if (end == std::string_view::npos) break;
        start = end + CRLF.size();
    }
}

}  // namespace

std::string Build_Text(const Vek_Report_Facts& f) {
    return f.program_name + " version " + f.version + " rm" + std::to_string(f.run_mode) + " " +
           "Compile date: " + f.compile_date;
}

std::string Report_Text(const Error_Report_Call& call, const Vek_Report_Facts& f) {
    return crlf("Location of error: " + call.errproc + " line: " + std::to_string(call.errline)) +
           crlf("error description: " + std::to_string(call.errnum) + ", " + call.errdesc) +
           crlf(f.program_name + " Program version " + f.version + " rm" +
                std::to_string(f.run_mode) + " " + "Compile date: " + f.compile_date) +
           crlf("Extra information: " + call.err_extra + "program name: " + f.program_name +
                " Caption = ");
}

// A CR LF pair, a lone CR and a lone LF each count as one break, so text that already has CR LF
// comes back unchanged.
std::string Comments_Text(std::string_view typed) {
    std::string out;
    out.reserve(typed.size() + 16);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\r') {
            out += CRLF;
            // Steps over the LF of a pair, which would otherwise add a second line break.
            if (i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += CRLF;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Log_Record(std::string_view report_text, std::string_view comments_crlf,
                       const Vek_Report_Facts& f) {
    std::string record;
    record += crlf("Saved  at: " + f.now);
    record += CRLF;
    record += crlf(Build_Text(f));
    record += crlf(" Computer: " + f.computer);
    record += CRLF;
    record += report_text;
    // The report ends its own last line, so this adds an empty line before the comments.
    record += CRLF;
    record += crlf(comments_crlf);
    record += crlf(std::string(44, '*'));
    return record;
}

Mail_Message Mail_Text(std::string_view report_text, std::string_view comments_crlf,
                       const Vek_Report_Facts& f) {
    Mail_Message m;
    m.subject = " " + f.program_name + " error";
    m.body = "Gen.at: " + f.now + std::string(CRLF) + " " + f.program_name + " Program version " +
             f.version + " rm" + std::to_string(f.run_mode) + " " +
             "Compile date: " + f.compile_date + std::string(CRLF) + " Computer: " + f.computer +
             std::string(CRLF) + "  " + std::string(report_text) + "  " +
             std::string(comments_crlf);
    return m;
}

std::string Percent_Encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) append_encoded(out, static_cast<unsigned char>(c));
    return out;
}

// Encodes the body one character at a time, so a cut never falls inside a "%XX" group or between
// the bytes of a well-formed UTF-8 character. An "é" is the single piece "%C3%A9": with five
// places left it is dropped whole.
std::string Mailto_Link(std::string_view address, const Mail_Message& message,
                        std::size_t max_length) {
    std::string link = "mailto:" + encode_address(address) +
                       "?Subject=" + Percent_Encode(message.subject) + "&Body=";
    std::string_view body = message.body;
    for (std::size_t i = 0; i < body.size();) {
        const std::size_t n = character_length(body, i);
        const std::string piece = Percent_Encode(body.substr(i, n));
        // Stops at the first piece that does not fit instead of trying shorter ones after it, so
        // the body sent is an unbroken beginning of the message.
        if (link.size() + piece.size() > max_length) break;
        link += piece;
        i += n;
    }
    return link;
}

// Spacing comes from the CR LFs inside each statement: the heading's two give the heading and two
// empty lines, and a text wrapped in crlf is followed by one empty line.
std::vector<Print_Line> Printout(std::string_view report_text, std::string_view comments_crlf,
                                 const Vek_Report_Facts& f, const Support_Contacts& support) {
    std::vector<Print_Line> lines;
    print_statement(lines, f.program_name + " error report" + std::string(CRLF) + std::string(CRLF),
                    24);
    print_statement(lines, crlf("Printed at: " + f.now), 12);
    print_statement(lines, Build_Text(f), 12);
    print_statement(lines, crlf(" Computer: " + f.computer), 12);
    print_statement(lines, report_text, 12);
    print_statement(lines, comments_crlf, 12);
    print_statement(lines, "What to do with this error report?", 12, true);
    print_statement(
        lines,
        crlf("To help fix the error, please report it by using any of the methods listed below!"),
        12);
    print_statement(lines, "1 Send by normal mail to:", 12);
    for (const std::string& line : support.postal_lines) print_statement(lines, line, 12);
    print_statement(lines, "2 E-mail to:", 12);
    print_statement(lines, crlf(support.email), 12);
    print_statement(lines, "3 Call", 12);
    print_statement(lines, support.telephone, 12);
    return lines;
}

}  // namespace Vek_error_report
