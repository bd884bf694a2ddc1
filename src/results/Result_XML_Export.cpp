/*
 * Writes the open heat as a course result XML file, after checking what a file of the same name
 * already holds. The earlier file is read into its own document and reduced to its race type,
 * event and heat IDs; from these Replace_Question decides whether the operator must agree. Only
 * then is a fresh document filled, in the order race information, heat, results, and saved.
 * Nothing is merged from the earlier file.
 */
#include "results/Result_XML_Export.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "platform/prompts.h"
#include "results/Class_Kestrova_result_XML.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_XML_Nodes.h"

namespace Result_XML_Export {
namespace {

// The build's compile time as "yyyy-mm-dd hh:mm", from the compiler's __DATE__
// ("Dec 15 2026") and __TIME__ ("00:52:10").
std::string Build_Stamp() {
    // The fixed positions give "2026-12-15 00:52" for the example above. The stamp is that of this
    // source file's own compilation, so it moves only when this file is compiled again.
    constexpr std::string_view date = __DATE__;
    constexpr std::string_view time = __TIME__;
    constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 1;
    for (std::size_t i = 0; i < months.size(); ++i)
        if (date.substr(0, 3) == months[i]) month = static_cast<int>(i) + 1;
    std::string day(date.substr(4, 2));
    // __DATE__ pads a day below 10 with a blank: "Jan  5 2026" gives " 5", which becomes "05".
    if (day[0] == ' ') day[0] = '0';
    std::string stamp(date.substr(7, 4));
    stamp += '-';
    if (month < 10) stamp += '0';
    stamp += std::to_string(month) + "-" + day + " " + std::string(time.substr(0, 5));
    return stamp;
}

// What an existing file of the export's name holds: whether it is a course result file,
// the event its race information names and the heats it gives results of.
struct Earlier_File {
    // Stays false when the file has no race element, which makes the export ask before replacing
    // it.
    bool course_results = false;
    std::string event;
    std::vector<std::string> heat_ids;
};

std::string Child_Text(pugi::xml_node element, const char* name) {
    // pugixml lets a null node be searched and gives a null child, so a missing parent also ends
    // in an empty text.
    const pugi::xml_node child = element.child(name);
    return child ? result_xml::Text_Of(child) : std::string();
}

// Keeps first-seen order and drops repeats, since a heat normally stands under both heats and
// results and the question should name it once.
void Add_Once(std::vector<std::string>& ids, std::string id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
}

Earlier_File Read_Earlier_File(const std::string& path) {
    Earlier_File earlier;
    Class_Kestrova_result_XML file;
    file.Load_Existing_XML(path);
    const pugi::xml_node race = file.Document().child("race");
    if (!race) return earlier;
    const pugi::xml_node raceinfo = race.child("raceinfo");
    earlier.course_results = Result_Export::Trimmed(Child_Text(raceinfo, "racetype")) == "course";
    earlier.event = Child_Text(raceinfo, "event");
    for (pugi::xml_node heat : race.child("heats").children("heat"))
        Add_Once(earlier.heat_ids, heat.attribute("id").value());
    for (pugi::xml_node result : race.child("results").children("result"))
        Add_Once(earlier.heat_ids, result.attribute("id").value());
    return earlier;
}

// The heat as the question names it: its ID and, when there is one, its event.
std::string Heat_Text(std::string_view ids, std::string_view event) {
    std::string text = "heat " + std::string(ids);
    if (!event.empty()) text += " of \"" + std::string(event) + "\"";
    return text;
}

// The question to ask before the export replaces an existing file, or none when the file
// holds nothing but an earlier export of this same heat.
std::optional<std::string> Replace_Question(const std::string& path, const Result_Export_Heat& heat,
                                            const Earlier_File& earlier) {
    if (!earlier.course_results)
        return "The file " + path + " holds no course results. Replace it?";
    // One foreign ID is enough: with heats 3 and 4 in the file and heat 3 exported, heat 4 would
    // be lost, so the operator is asked. The same ID under another event name also counts as
    // another heat.
    const bool other_heat = earlier.event != heat.event_name ||
                            std::any_of(earlier.heat_ids.begin(), earlier.heat_ids.end(),
                                        [&](const std::string& id) { return id != heat.heat_id; });
    // A course file without any heat has no results to lose and is replaced without asking, even
    // when its event differs.
    if (!other_heat || earlier.heat_ids.empty()) return std::nullopt;
    std::string ids;
    // The separator goes before every ID but the first, so IDs 3 and 4 read "3, 4".
    for (const std::string& id : earlier.heat_ids) ids += (ids.empty() ? "" : ", ") + id;
    return "The file " + path + " holds the results of " + Heat_Text(ids, earlier.event) +
           ". Replace them with " + Heat_Text(heat.heat_id, heat.event_name) + "?";
}

void Add_Heat_And_Results(Class_Kestrova_result_XML& xml, const Result_Export_Heat& heat) {
    // The same heat ID goes into the heat, its result element and every competitor; it is what
    // ties the three together.
    xml.Create_Heat_node(heat.heat_id, heat.heat_comment,
                         Result_Export::Trimmed(heat.start_time_label));
    xml.Create_Result_Node(heat.heat_id);
    for (const Result_Row_Texts& row : heat.rows) {
        if (row.rank.empty()) break;
        // A text the row does not have is written as empty: a disqualified lane 2 in place 5 gives
        // lane "2", time "DSQ", an empty gap and place "5".
        xml.Create_Competitor_Node(heat.heat_id, row.lane,
                                   Result_Export::Trimmed(row.time.value_or("")),
                                   Result_Export::Trimmed(row.delta.value_or("")),
                                   Result_Export::Trimmed(row.rank), "", "");
    }
}

}  // namespace

std::string Comment_Text() {
    return "XML file containing Kestrova result data for course race. Produced by : " +
           Module_vek_Globals::g_Program_Name + " " + Module_vek_Globals::Program_version +
           " Compiled at : " + Build_Stamp();
}

bool Export_New_XML_File(const Result_Export_Heat& heat) {
    namespace prompts = platform::prompts;
    if (!heat.recording_open) {
        prompts::message_box("Nothing to export!");
        return false;
    }
    const std::string path =
        Result_Export::XML_File_Path(Module_canoe::g_Export_Folder, heat.recording_file);
    // Set before the question and the save, so it names this path even when the operator declines
    // or the save fails. Without an open recording it keeps its earlier value.
    Module_canoe::g_Export_File = path;

    if (Module_dependant::FileExists(path)) {
        const std::optional<std::string> question =
            Replace_Question(path, heat, Read_Earlier_File(path));
        // Any answer but OK leaves before a new document is begun, so the existing file is
        // untouched. When there is no question, the message box is skipped.
        if (question && prompts::message_box({.text = *question,
                                              .buttons = prompts::Buttons::OK_Cancel,
                                              .title = "Export",
                                              .default_answer = prompts::Answer::Cancel}) !=
                            prompts::Answer::OK)
            return false;
    }

    // A new object rather than the one that read the earlier file, so no old heat or race
    // information can carry over.
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Set_Comment(Comment_Text());
    xml.XML_Filename(path);
    xml.Backoffice_Host(Module_vek_Globals::g_Computer_Name);
    xml.Capture_Host(heat.capture_host);
    xml.EventName(heat.event_name);
    xml.RaceType("course");
    xml.Video_Initiated(Result_Export::Video_Date_Text(heat.creation_date));
    xml.Heat_Started(Result_Export::Heat_Start_Text(heat.start_local_ms));
    xml.Last_Capture(heat.last_capture);
    xml.lastFile("True");
    Add_Heat_And_Results(xml, heat);
    // The file is written only here, after all parts are in the document, and the result of the
    // save is passed on as it is.
    return xml.Serialize();
}

}  // namespace Result_XML_Export
