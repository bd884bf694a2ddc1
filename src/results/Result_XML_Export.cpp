#include "results/Result_XML_Export.h"

#include <pugixml.hpp>

#include <array>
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
    constexpr std::string_view date = __DATE__;
    constexpr std::string_view time = __TIME__;
    constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 1;
    for (std::size_t i = 0; i < months.size(); ++i)
        if (date.substr(0, 3) == months[i]) month = static_cast<int>(i) + 1;
    std::string day(date.substr(4, 2));
    if (day[0] == ' ') day[0] = '0';
    std::string stamp(date.substr(7, 4));
    stamp += '-';
    if (month < 10) stamp += '0';
    stamp += std::to_string(month) + "-" + day + " " + std::string(time.substr(0, 5));
    return stamp;
}

struct Kept_Heat {
    std::string id, name, start_time;
};

struct Kept_Competitor {
    std::string nbr, elapsed_time, delta_time, place, video_file, video_frame;
};

struct Kept_Result {
    std::string id;
    std::vector<Kept_Competitor> competitors;
};

// What an existing course result file holds of its heats.
struct Earlier_File {
    bool course_results = false;
    std::vector<Kept_Heat> heats;
    std::vector<Kept_Result> results;
};

std::string Child_Text(pugi::xml_node element, const char* name) {
    const pugi::xml_node child = element.child(name);
    return child ? result_xml::Text_Of(child) : std::string();
}

Earlier_File Read_Earlier_File(const std::string& path) {
    Earlier_File earlier;
    Class_Kestrova_result_XML file;
    file.Load_Existing_XML(path);
    const pugi::xml_node race = file.Document().child("race");
    if (!race) return earlier;
    earlier.course_results =
        Result_Export::Trimmed(Child_Text(race.child("raceinfo"), "racetype")) == "course";
    for (pugi::xml_node heat : race.child("heats").children("heat"))
        earlier.heats.push_back({heat.attribute("id").value(), heat.attribute("name").value(),
                                 heat.attribute("start_time").value()});
    for (pugi::xml_node result : race.child("results").children("result")) {
        Kept_Result kept{result.attribute("id").value(), {}};
        for (pugi::xml_node entry : result.children("competitor"))
            kept.competitors.push_back(
                {entry.attribute("nbr").value(), Child_Text(entry, "elapsed_time"),
                 Child_Text(entry, "delta_time"), Child_Text(entry, "place"),
                 Child_Text(entry, "video_file"), Child_Text(entry, "video_frame")});
        earlier.results.push_back(std::move(kept));
    }
    return earlier;
}

void Add_Heat(Class_Kestrova_result_XML& xml, const Result_Export_Heat& heat) {
    xml.Create_Heat_node(heat.heat_id, heat.heat_comment,
                         Result_Export::Trimmed(heat.start_time_label));
}

void Add_Results(Class_Kestrova_result_XML& xml, const Result_Export_Heat& heat) {
    xml.Create_Result_Node(heat.heat_id);
    for (const Result_Row_Texts& row : heat.rows) {
        if (row.rank.empty()) break;
        xml.Create_Competitor_Node(heat.heat_id, row.lane,
                                   Result_Export::Trimmed(row.time.value_or("")),
                                   Result_Export::Trimmed(row.delta.value_or("")),
                                   Result_Export::Trimmed(row.rank), "", "");
    }
}

// The heats and results of the earlier file in their order, the exported heat in place
// of its own earlier entries or after all of them.
void Add_Heats_And_Results(Class_Kestrova_result_XML& xml, const Result_Export_Heat& heat,
                           const Earlier_File& earlier) {
    bool heat_added = false;
    for (const Kept_Heat& kept : earlier.heats) {
        if (kept.id == heat.heat_id) {
            if (!heat_added) Add_Heat(xml, heat);
            heat_added = true;
        } else {
            xml.Create_Heat_node(kept.id, kept.name, kept.start_time);
        }
    }
    if (!heat_added) Add_Heat(xml, heat);

    bool results_added = false;
    for (const Kept_Result& kept : earlier.results) {
        if (kept.id == heat.heat_id) {
            if (!results_added) Add_Results(xml, heat);
            results_added = true;
            continue;
        }
        xml.Create_Result_Node(kept.id);
        for (const Kept_Competitor& c : kept.competitors)
            xml.Create_Competitor_Node(kept.id, c.nbr, c.elapsed_time, c.delta_time, c.place,
                                       c.video_file, c.video_frame);
    }
    if (!results_added) Add_Results(xml, heat);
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
    Module_canoe::g_Export_File = path;

    Earlier_File earlier;
    if (Module_dependant::FileExists(path)) {
        earlier = Read_Earlier_File(path);
        if (!earlier.course_results &&
            prompts::message_box(
                {.text = "The file " + path + " holds no course results. Replace it?",
                 .buttons = prompts::Buttons::OK_Cancel,
                 .title = "Export",
                 .default_answer = prompts::Answer::Cancel}) != prompts::Answer::OK)
            return false;
    }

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
    Add_Heats_And_Results(xml, heat, earlier);
    return xml.Serialize();
}

}  // namespace Result_XML_Export
