#pragma once
// The set-time window's older result writers, which nothing in the program calls any more:
// a CSV line per entry in "marathon_results.csv" and an element per entry in
// "marathon_results.xml", both in the data folder. Unlike the window's own "Set time" they
// take the heat from the marathon table's row selected last, and the field from the play
// slider.
#include <pugixml.hpp>

#include <string>

namespace Marathon_Older_Writers {

// One entry's values, as the older writers take them.
struct Entry {
    std::string heat_ID, heat_name;  // the marathon row's heat-number and heat-name boxes
    std::string competitor, elapsed_time, video_file;
    int32_t video_frame = 0;  // the play slider's value
    std::string set_time;     // the time of day, "hh:mm:ss"
};

// The CSV line of an entry: its fields joined by "," in the order above.
std::string Marathon_CSV_Line(const Entry& entry);

// Appends the line and CR LF to g_Marathon_Results_CSV (cp1252), creating the file when it
// is missing.
void Append_Marathon_CSV_Line(const std::string& line);

// The older XML result document: built with its root `Marathon_results` when its file does
// not exist yet, otherwise continued from the file; each entry becomes a
// `Marathon_result` element and the file is saved at once (replaced whole).
class Marathon_Results_XML {
  public:
    void Add_Marathon_Result(const Entry& entry);
    const pugi::xml_document& Document() const { return doc_; }

  private:
    void Initiate_Marathon_DOM();
    void Serialize_Marathon_DOM() const;
    pugi::xml_document doc_;
};

}  // namespace Marathon_Older_Writers
