#pragma once
// The result XML document of a race (the file handed on to a back office): the race
// information, the heats with their names and start times, and per heat the results of
// its competitors with their times and the place in the video where each was taken. The
// object holds one document in memory; it knows nothing of lanes, recordings or windows,
// takes finished texts from its callers and saves only in Serialize and in the two
// operations that say so.
//
// Layout built by Initialize_DOM:
//   <?xml version="1.0" encoding="utf-8"?>
//   <race><raceinfo>CRLF<initiated_at/><videofile_initiated_at/><heat_started_at/>
//     <last_capture_at/>CRLF<lastfile/><event/>CRLF<racetype/><capturehost/>
//     <backofficehost/>CRLF</raceinfo><heats/><results/></race>
// then comments at document level; heats/heat(@id,@name,@start_time) each followed by a
// CRLF; results/result(@id) holding CRLF + competitor(@nbr) with elapsed_time and, when
// given, delta_time, place, video_file and video_frame.
//
// The file is UTF-8 as declared. Texts are UTF-8; a byte sequence that is not UTF-8
// becomes U+FFFD and characters XML cannot hold (control characters other than tab, line
// feed and carriage return) are left out, so the file stays well-formed whatever a caller
// passes. Identifiers and competitor numbers enter the lookups as XPath variables, so any
// text, apostrophes included, is matched as it is.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

class Class_Kestrova_result_XML {
  public:
    Class_Kestrova_result_XML();
    ~Class_Kestrova_result_XML();
    Class_Kestrova_result_XML(const Class_Kestrova_result_XML&) = delete;
    Class_Kestrova_result_XML& operator=(const Class_Kestrova_result_XML&) = delete;

    // ---- The document and its file ----
    // Replaces the document by the default tree above; the four time fields hold the date
    // and time now. Nothing is saved.
    void Initialize_DOM();
    // Replaces the document by the file's content; a file that cannot be read or parsed
    // leaves the document empty without a report. The file name stays as it was.
    void Load_Existing_XML(const std::string& path);
    // The path Serialize writes to.
    void XML_Filename(std::string_view path) { file_name_ = std::string(path); }
    // Saves the document to the file name, replacing the file through a temporary file
    // and a rename. A failure (no file name, no such folder, a write-protected file, an
    // empty document) goes to the error report as "Serialize of Class Module
    // Class_Kestrova_result_XML"; the document stays as it is and the file untouched.
    // True when the file was saved.
    bool Serialize();
    // The whole document as the file holds it.
    std::string XML() const;

    // ---- Race information: each replaces the text of one raceinfo field ----
    void Capture_Host(std::string_view text);     // capturehost
    void Video_Initiated(std::string_view text);  // videofile_initiated_at
    void Heat_Started(std::string_view text);     // heat_started_at
    void Last_Capture(std::string_view text);     // last_capture_at
    void Backoffice_Host(std::string_view text);  // backofficehost
    void RaceType(std::string_view text);         // racetype
    void lastFile(std::string_view text);         // lastfile
    void EventName(std::string_view text);        // event
    // Appends a comment at document level, after everything there.
    void Set_Comment(std::string_view text);

    // ---- Heats and results ----
    // Adds the heat unless a heat with that identifier exists (which keeps its values).
    void Create_Heat_node(std::string_view ID, std::string_view Name, std::string_view Start_Time);
    // Adds the result element of a heat unless it exists.
    void Create_Result_Node(std::string_view ID);
    // The competitor entries of the whole document; beyond 32,767 is an overflow.
    int16_t Count_Competitor_Nodes() const;

    // ---- Competitors ----
    // Adds a competitor entry to the heat's result element, which must exist. No test for
    // an entry that exists already: a second call adds a second entry.
    void Create_Competitor_Node(std::string_view HeatID, std::string_view Competitor,
                                std::string_view Elapsed_Time, std::string_view Delta_Time,
                                std::string_view Place, std::string_view Video_file,
                                std::string_view Video_frame);
    // Where the heat's first entry of that competitor was taken: its video file and frame;
    // "" and 0 when there is no entry. A missing child reads as "" or 0, as does a frame
    // text that is no whole number.
    void Read_Competitor_node(std::string_view HeatID, std::string_view Competitor,
                              std::string& Video_file, int32_t& Video_frame) const;
    // Replaces the time, video file and video frame of the entry, then saves. Any failure
    // (no such entry or child, a failed save) ends it at that step with the message
    // "Override failed!"; the steps before stay done. True when all of it succeeded.
    // Delta_Time and Place are not used.
    bool Override_Competitor_Node(std::string_view HeatID, std::string_view Competitor,
                                  std::string_view Elapsed_Time, std::string_view Delta_Time,
                                  std::string_view Place, std::string_view Video_file,
                                  std::string_view Video_frame);
    // Removes the entry (the line break before it stays) and saves; any failure shows
    // "Delete failed!".
    void Delete_Competitor_Node(std::string_view HeatID, std::string_view Competitor);

    // ---- Older entry forms ("item" elements); nothing in the program uses them ----
    // Refused with "Heat/competitor already assigned!" when the lane has an item already.
    void xCreate_lane_Node(std::string_view ID, int16_t Lane, int16_t Place,
                           std::string_view Elapsed_Time, std::string_view Delta_Time);
    void xCreate_Participant_Node(std::string_view ID, int16_t participant,
                                  std::string_view Elapsed_Time, std::string_view Delta_Time,
                                  std::string_view VideoFile, int32_t VideoFrame);

    // The document (read-only; for inspection).
    const pugi::xml_document& Document() const { return *doc_; }

  private:
    // Saves without trapping: a failure goes to the caller.
    void Save() const;

    std::unique_ptr<pugi::xml_document> doc_;
    std::string file_name_;
};
