/*
 * Each function here builds a finished string from values held elsewhere (version, contacts,
 * clock, globals) and keeps no state of its own. The two service messages end their heading lines
 * with CR LF, while the application-data caption uses a bare line feed. App_Data_Caption and
 * Folder_Of_Caption form a pair: the second takes apart what the first puts together, so the
 * separator must change in both.
 */
#include "core/About_Texts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/Program_Version.h"
#include "core/Support_Contacts.h"
#include "platform/clock.h"
#include "version.h"

namespace About_Texts {
namespace {

constexpr std::string_view Crlf = "\r\n";

// The system's time form with seconds, without the time zone that the long form adds.
QString system_time_text(const QTime& time) {
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A form such as "HH:mm:ss t" becomes "HH:mm:ss " here; the trim on the next line drops the
    // space left behind.
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

}  // namespace

std::string Version_Line() {
    return "Version " + Program_Version_Text() +
           ", Compile date: " + kestrova_version::compile_date;
}

std::string Disclaimer_Line() {
    const Support_Contacts contacts = Get_Support_Contacts();
    return contacts.rights_notice + " " + contacts.maker_web_address;
}

std::string App_Data_Caption(std::string_view folder) {
    return "User appdata at: \n" + std::string(folder);
}

std::string Folder_Of_Caption(std::string_view caption) {
    // For "User appdata at: \n/data" the break is at index 17, so the folder starts at 18. Only
    // the first break counts; later ones stay part of the folder.
    const auto line_break = caption.find('\n');
    if (line_break == std::string_view::npos) return {};
    return std::string(caption.substr(line_break + 1));
}

std::string Date_Formats_Message() {
    // One clock reading feeds the first three lines, so they agree with each other. The two ISO
    // lines come from separate calls and do not use this value.
    const platform::clock::Date_Time now = platform::clock::now();
    const QDate date(now.year, now.month, now.day);
    const QTime time(now.hour, now.minute, now.second);
    const QLocale locale = QLocale::system();
    const std::string date_text = locale.toString(date, QLocale::ShortFormat).toStdString();
    const std::string time_text = system_time_text(time).toStdString();
    std::string text;
    text += "date = " + date_text + std::string(Crlf);
    text += "time = " + time_text + std::string(Crlf);
    text += "now = " + date_text + " " + time_text + std::string(Crlf);
    text += "ISODate = " + Non_dependant::Date_Stamp() + std::string(Crlf);
    text += "ISOnow = " + Non_dependant::Now_Stamp() + std::string(Crlf);
    return text;
}

std::string Video_Sources_Message() {
    return "Video sources at: " + Non_dependant::Now_Stamp() + std::string(Crlf) +
           Module_vek_Globals::g_Computer_Name + std::string(Crlf) +
           Module_canoe::g_Video_Sources_Text;
}

}  // namespace About_Texts
