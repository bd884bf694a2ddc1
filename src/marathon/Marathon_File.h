#pragma once
// The marathon file "marathon.xml" in the data folder (g_Marathon_File): the start list of
// a marathon race, its name and 30 heats, each with a heat number, a name, a running mark
// and a start time of day. The marathon window holds one object of this class for as long
// as it exists: the document it reads and edits, the flag that a marathon file is present,
// and the operations that build, save, load and check the file and fill the window's heat
// table from it.
//
// The file is ISO-8859-1 with character references for anything beyond; it is read as
// cp1252 (or as UTF-8 when it says so). A save replaces the whole file through a temporary
// file, so the file on disk is always either the old or the new start list.
//
// Every field is found by its path, anew at each access, as the first match in document
// order: "//heat[@id=<heat>]/<field>" and "//event_name". No node is held across a call,
// since an edit of a start box saves the document and loads it again.
//
// Only the operator's edits (and starts) write the file: filling the table from it, at the
// window's load and after a save or a front-office copy, writes nothing.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Marathon_Table;

class Marathon_File {
  public:
    static constexpr int16_t Heat_Count = 30;

    // The fields of a heat that the window reads and writes.
    enum class Heat_Field { heat_num, heat_name, heat_start, heat_running };

    explicit Marathon_File(Marathon_Table& table);
    Marathon_File(const Marathon_File&) = delete;
    Marathon_File& operator=(const Marathon_File&) = delete;

    // True once the file was found at the window's load, created, or copied from the front
    // office; saves, table fills, edits and starts do nothing while it is False. Nothing
    // sets it back to False.
    bool m_Found_Marathon_file = false;

    // The document (read-only; the fields below change it).
    const pugi::xml_document& Marathon_File_DOM() const { return Marathon_File_DOM_; }

    // Appends the default start list to the document (the caller empties it first).
    void Create_Kestrova_Marathon_File();
    // "Create marathon file": a new start list named after the race-name box, saved over
    // any existing file, loaded again and shown in the table.
    void Create_Marathon_file();
    // Writes the document to g_Marathon_File. Without a marathon file it says "No Marathon
    // file! (smf)"; a document whose text is under 10 characters (an empty one, as a
    // failed load leaves) is not written, so it never overwrites the file.
    void Save_Marathon_File();
    // Replaces the document with the content of g_Marathon_File. A missing, unreadable or
    // damaged file leaves the document empty, is named in a message and stays on disk as
    // it is.
    void Load_Marathon_file();
    // Sets m_Found_Marathon_file from the file's existence; a missing file is reported.
    void Check_Marathon();
    // Fills the table's 30 rows and the race-name box from the document; nothing is
    // written. A field the document lacks leaves its box as it is. A text too long for its
    // box is not shown cut: the box is emptied, the document and the file keep the text
    // whole, and a message names it. The same text in the same box is told once, not
    // again at each later fill (a start fills the table again).
    void Load_Form_Data();
    // The debug dump: the document saved as "marathon.xml" in the application-data folder.
    // Failures pass to the caller.
    void Dump_XML() const;

    // The document's stored text; empty for an empty document.
    std::string XML_text() const;

    // True while a field was written into the document and the document has not been
    // saved (or loaded again) since.
    bool Has_Unsaved_Edits() const { return unsaved_edits_; }

    // A heat's field (heat 1 to 30) or the race name; empty when the document has no such
    // element.
    std::optional<std::string> heat_field(int16_t heat, Heat_Field field) const;
    std::optional<std::string> event_name() const;
    // Replace the element's text; VbError 91 when the document has no such element.
    void set_heat_field(int16_t heat, Heat_Field field, std::string_view text);
    void set_event_name(std::string_view text);

  private:
    pugi::xml_document Marathon_File_DOM_;
    Marathon_Table& table_;
    bool unsaved_edits_ = false;
    // The texts too long for their boxes told at the last fill: the box's name and the
    // text's hash.
    std::vector<std::pair<std::string, std::size_t>> told_too_long_;
};
