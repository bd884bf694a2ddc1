/*
 * Checks how one error becomes a report text, and how that text then goes into a log record, a
 * mail, a mailto link and a printout. Two builders supply a fixed call and fixed facts; the report
 * they should give is spelled out once as a constant, which later tests feed in as input. Links
 * holding awkward text are decoded with Qt and compared with the message they came from. The last
 * test reads its facts from globals and a faked clock instead.
 */
#include "core/Vek_error_report.h"

#include <gtest/gtest.h>

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "support/temp_home.h"

namespace {

namespace ver = Vek_error_report;

Vek_Report_Facts facts() {
    return {"Kestrova, Full version", "3.0.25", 10, "FINISH-PC", "2013-06-09 14:39",
            "2026-03-07 09:05:04"};
}

Error_Report_Call overflow_in_attach_time() {
    // The error number comes before the line number: 6 ends up in "error description: 6, Overflow"
    // and 120 in "line: 120".
    return {"Overflow", 6, 120, "Attach_Time of Form frm_kanot_2", ""};
}

// Written out by hand, not built from the two functions above, so a change to their values must be
// repeated here.
const std::string report_lines =
    "Location of error: Attach_Time of Form frm_kanot_2 line: 120\r\n"
    "error description: 6, Overflow\r\n"
    "Kestrova, Full version Program version 3.0.25 rm10 Compile date: 2013-06-09 14:39\r\n"
    "Extra information: program name: Kestrova, Full version Caption = \r\n";

TEST(Vek_error_report, ReportHasFourLinesByteForByte) {
    EXPECT_EQ(ver::Report_Text(overflow_in_attach_time(), facts()), report_lines);
}

TEST(Vek_error_report, ExtraTextRunsStraightIntoProgramNameAndNumbersAre32Bit) {
    // Both numbers lie outside the 16-bit range of -32768 to 32767, so narrowing either one would
    // change the printed digits.
    Error_Report_Call call{"Automation error", -2147467259, 100000,
                           "Set_Video_Source of Class Module cls_Capture",
                           "VornCap5 not properly installed!"};
    const std::string text = ver::Report_Text(call, facts());
    EXPECT_NE(text.find("line: 100000\r\n"), std::string::npos);
    EXPECT_NE(text.find("error description: -2147467259, Automation error\r\n"), std::string::npos);
    EXPECT_NE(text.find("Extra information: VornCap5 not properly installed!program name: "
                        "Kestrova, Full version Caption = \r\n"),
              std::string::npos);
}

TEST(Vek_error_report, LogRecordByteForByte) {
    // The typed \n is already \r\n when Log_Record gets it; the record adds its own break after
    // the comments, before the row of stars.
    const std::string record = ver::Log_Record(
        report_lines, ver::Comments_Text("Lane 3 clicked\nthen it stopped"), facts());
    EXPECT_EQ(record,
              "Saved  at: 2026-03-07 09:05:04\r\n"
              "\r\n"
              "Kestrova, Full version version 3.0.25 rm10 Compile date: 2013-06-09 14:39\r\n"
              " Computer: FINISH-PC\r\n"
              "\r\n" +
                  report_lines +
                  "\r\n"
                  "Lane 3 clicked\r\nthen it stopped\r\n"
                  "********************************************\r\n");
    // 46 bytes are the 44 stars plus \r\n, so nothing may follow the closing row.
    EXPECT_EQ(record.substr(record.size() - 46), std::string(44, '*') + "\r\n");
}

TEST(Vek_error_report, EmptyCommentsGiveAnEmptyLine) {
    const std::string record = ver::Log_Record(report_lines, "", facts());
    // The report ends in its own break; the first \r\n here is the separating blank line, the
    // second ends the empty comment line.
    EXPECT_NE(record.find(report_lines + "\r\n\r\n" + std::string(44, '*') + "\r\n"),
              std::string::npos);
}

TEST(Vek_error_report, CommentLineBreaksBecomeCrLf) {
    // A \r\n pair counts as one break and must not be doubled, while a lone \r or \n becomes a
    // pair. Blank lines and a final break are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"one line", "one line"},
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"}, {"a\n\nb\n", "a\r\n\r\nb\r\n"},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(ver::Comments_Text(typed), expected) << typed;
    }
}

struct Decoded_Link {
    QString address;
    QUrlQuery query;
};

Decoded_Link decode(const std::string& link) {
    // Strict mode makes a wrongly escaped link invalid instead of letting Qt repair it quietly.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << link;
    EXPECT_EQ(url.scheme(), "mailto");
    // The query is split at its separators while still encoded, so an escaped & stays inside its
    // value.
    return {url.path(QUrl::FullyDecoded), QUrlQuery(url)};
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

TEST(Vek_error_report, MailTextIsTheReportWithBuildAndComments) {
    const auto m = ver::Mail_Text(report_lines, "see lane 3", facts());
    EXPECT_EQ(m.subject, " Kestrova, Full version error");
    // The report's last break puts the comments on a line of their own, after two spaces; no break
    // is added behind them.
    EXPECT_EQ(m.body,
              "Gen.at: 2026-03-07 09:05:04\r\n"
              " Kestrova, Full version Program version 3.0.25 rm10 Compile date: 2013-06-09 "
              "14:39\r\n"
              " Computer: FINISH-PC\r\n"
              "  " +
                  report_lines + "  see lane 3");
}

TEST(Vek_error_report, MailLinkDecodesBackToTheExactTextWhateverTheCommentsHold) {
    const std::string hostile[] = {
        "plain words",
        "&Subject=Hacked&Body=replaced",
        "?to=other@example.com&cc=x@example.com",
        "100% sure #1 + more = /path\\file",
        "line one\nline two\r\n",
        "Åsa Øre 漢字 🚣 kanot",
        "%0D%0ABcc: someone@example.com",
    };
    for (const std::string& comments : hostile) {
        const auto message = ver::Mail_Text(report_lines, ver::Comments_Text(comments), facts());
        const std::string link = ver::Mailto_Link("support@example.org", message);
        const auto decoded = decode(link);
        EXPECT_EQ(decoded.address, "support@example.org");
        // More than two items would mean that an & in the comments had started a field of its own.
        // The assertion ends the whole test, so later strings are not tried after a failure.
        ASSERT_EQ(decoded.query.queryItems().size(), 2) << link;
        EXPECT_EQ(decoded.query.queryItemValue("Subject", QUrl::FullyDecoded), q(message.subject));
        EXPECT_EQ(decoded.query.queryItemValue("Body", QUrl::FullyDecoded), q(message.body))
            << comments;
    }
}

TEST(Vek_error_report, AddressCannotAddHeadersEither) {
    const ver::Mail_Message message{"s", "b"};
    const auto decoded = decode(ver::Mailto_Link("help?cc=x@example.com&a=b@example.org", message));
    // The ? must be escaped in the address, or the path would end at "help" and the rest would be
    // read as query fields.
    EXPECT_EQ(decoded.address, "help?cc=x@example.com&a=b@example.org");
    EXPECT_EQ(decoded.query.queryItems().size(), 2);
}

TEST(Vek_error_report, LongBodyIsCutAtACharacterBoundaryWithinTheBound) {
    std::string comments;
    // This gives 1000 two-byte letters among 2000 "x " pairs, 6000 bytes before escaping, so a cut
    // can fall next to or inside a multi-byte letter.
    for (int i = 0; i < 3000; ++i) comments += (i % 3 == 0) ? "ø" : "x ";
    const auto message = ver::Mail_Text(report_lines, comments, facts());
    const std::string link = ver::Mailto_Link("support@example.org", message);
    EXPECT_LE(link.size(), ver::Mailto_Max_Length);
    // An escaped ø is the longest unit here, six characters as %C3%B8, so at most five may be left
    // unused.
    EXPECT_GT(link.size(), ver::Mailto_Max_Length - 6);  // cut by at most one character
    const QString body = decode(link).query.queryItemValue("Body", QUrl::FullyDecoded);
    const std::string body_bytes = body.toStdString();
    // Half of a two-byte letter would decode to the replacement character.
    EXPECT_FALSE(body.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(message.body.compare(0, body_bytes.size(), body_bytes), 0);
    // Strictly shorter, which proves that the text was really cut.
    EXPECT_LT(body_bytes.size(), message.body.size());
}

TEST(Vek_error_report, BodyThatFitsIsKeptWhole) {
    const ver::Mail_Message message{"s", "abc"};
    const std::string prefix = "mailto:a@b?Subject=s&Body=";
    // The bound counts the whole link and is inclusive: the prefix has 26 characters, so 29 holds
    // "abc" and 28 only "ab".
    EXPECT_EQ(ver::Mailto_Link("a@b", message, prefix.size() + 3), prefix + "abc");
    EXPECT_EQ(ver::Mailto_Link("a@b", message, prefix.size() + 2), prefix + "ab");
}

TEST(Vek_error_report, PrintoutLinesInOrder) {
    const Support_Contacts support{"support@example.org", {"Street 1", "Town"}, "+00 000", "", ""};
    const auto lines = ver::Printout(report_lines, "c1\r\nc2", facts(), support);
    using PL = ver::Print_Line;
    // The title and the two blank lines after it carry 24, the rest 12, and the flag is true only
    // for the question line. Report, comments and street address are each split into single lines.
    const std::vector<PL> expected = {
        {"Kestrova, Full version error report", 24, false},
        {"", 24, false},
        {"", 24, false},
        {"Printed at: 2026-03-07 09:05:04", 12, false},
        {"", 12, false},
        {"Kestrova, Full version version 3.0.25 rm10 Compile date: 2013-06-09 14:39", 12, false},
        {" Computer: FINISH-PC", 12, false},
        {"", 12, false},
        {"Location of error: Attach_Time of Form frm_kanot_2 line: 120", 12, false},
        {"error description: 6, Overflow", 12, false},
        {"Kestrova, Full version Program version 3.0.25 rm10 Compile date: 2013-06-09 14:39", 12,
         false},
        {"Extra information: program name: Kestrova, Full version Caption = ", 12, false},
        {"", 12, false},
        {"c1", 12, false},
        {"c2", 12, false},
        {"What to do with this error report?", 12, true},
        {"To help fix the error, please report it by using any of the methods listed below!", 12,
         false},
        {"", 12, false},
        {"1 Send by normal mail to:", 12, false},
        {"Street 1", 12, false},
        {"Town", 12, false},
        {"2 E-mail to:", 12, false},
        {"support@example.org", 12, false},
        {"", 12, false},
        {"3 Call", 12, false},
        {"+00 000", 12, false},
    };
    EXPECT_EQ(lines, expected);
}

using Vek_Report_Facts_Test = test_support::Temp_Home_Test;

TEST_F(Vek_Report_Facts_Test, CurrentFactsComeFromTheGlobalsAndTheClock) {
    Module_vek_Globals::g_Program_Name = "Kestrova, Full version";
    Module_vek_Globals::g_Computer_Name = "FINISH-PC";
    Module_vek_Globals::g_Run_Mode = 1;
    // The clock must be faked before the facts are taken. Single digits show the zero padding:
    // month 5, minute 0 and second 9 become "05", "00" and "09".
    platform::clock::use_fake(5, {2026, 5, 1, 14, 0, 9, 0});
    const auto f = Current_Report_Facts();
    EXPECT_EQ(f.program_name, "Kestrova, Full version");
    EXPECT_EQ(f.computer, "FINISH-PC");
    EXPECT_EQ(f.run_mode, 1);
    // Version and compile date are not set by this test, so these two expectations must follow the
    // program's own values.
    EXPECT_EQ(f.version, "3.0.25");
    EXPECT_EQ(f.compile_date, "2013-06-09 14:39");
    EXPECT_EQ(f.now, "2026-05-01 14:00:09");
}

}  // namespace
