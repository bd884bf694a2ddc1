#pragma once
// The header document of one recording: an XML document that describes the recording
// (file data, two stream headers, the race section with its heats and lanes, the trace
// channels, and the sections of the two sibling applications that share the format).
//
// The text form is bytes: ISO-8859-1 as the declaration says, with character references
// for characters beyond it, and loaded as cp1252 (the stations store the text one byte
// per character). Accessor values are UTF-8 texts like every other text of the program.
//
// Every typed accessor selects the first element its query matches and reads or replaces
// that element's text (the table of Header_Fields.h). Failures are run-time errors
// (VbError): 91 for a missing element, 13 for a text that does not convert, 6 for a
// number beyond its width; they pass to the caller unless the field's row says otherwise.
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "header/Header_Fields.h"

// Facts of the running program that a new header records.
struct Header_Build_Facts {
    std::string computer_name;  // comp_name
    std::string program_name;   // prog_id
    bool compiled = false;      // prog_version: "Compiled" or "IDE"
    int major = 0;              // prog_major, prog_minor, prog_revision
    int minor = 0;
    int revision = 0;
    std::string os_version;     // os_version: the two version texts joined
    std::string creation_date;  // creation_date: "yy-mm-dd hh:mm:ss"
};

// The facts of this program now: globals, build version, system version, local time.
Header_Build_Facts Current_Build_Facts();

class Cls_XML_header {
  public:
    Cls_XML_header();
    ~Cls_XML_header();
    Cls_XML_header(const Cls_XML_header&) = delete;
    Cls_XML_header& operator=(const Cls_XML_header&) = delete;

    // Section switches; they take effect at the next Create_Header.
    void Golfing(bool value) { b_Golfing = value; }
    void Kestrova(bool value) { b_Kestrova = value; }
    void Pelumbra(bool value) { b_Pelumbra = value; }
    bool Golfing() const { return b_Golfing; }
    bool Kestrova() const { return b_Kestrova; }
    bool Pelumbra() const { return b_Pelumbra; }

    // get: serialises the document and returns the text (bytes). VbError 91 when the
    // document holds no root element (never built, failed to build or to parse).
    std::string XML_string();
    // let: loads a stored text (cp1252 bytes). A text that does not parse leaves the
    // document empty and unparsed; in a development run it also says why.
    void XML_string(std::string_view text);
    // The byte count of the text last serialised, as the recordings' 32-bit length field
    // takes it; VbError 6 beyond that field. How long a text a recording has room for is
    // the recording's own limit, checked before it writes.
    int32_t XML_len() const;

    // Serialises the document into the cached text that XML_len counts.
    void DOM_serialize();
    // The serialised text, leaving the cached text as it was.
    std::string Get_DOM_string() const;

    // Product tests of the text last loaded; they hold only when that text parsed.
    bool is_Kestrova() const;
    bool is_Golf() const;
    bool is_Equestrian() const;

    // The "t"/"f" Boolean texts of the document's own flags.
    static std::string Bool_to_XML_string(bool value);
    static bool XML_string_to_Bool(std::string_view text);

    // Saves the document to `path` (empty: "xmldump.xml" in the application-data folder),
    // replacing an existing file, and says so in a message box.
    void Dump_XML_to_file(const std::string& path);

    // Builds the default document of a new recording and serialises it. When the build
    // fails the failure is reported and the document is left empty, so that nothing can
    // store a half-built header or the previous one.
    void Create_Header();

    // The source of the facts a new header records (empty: Current_Build_Facts).
    void Use_Build_Facts(std::function<Header_Build_Facts()> source);

    // True after a text given to XML_string parsed without error.
    bool Parsed() const { return b_Parsed; }
    // The document (read-only; for inspection).
    const pugi::xml_document& Document() const { return *XML_doc; }

    // The typed members of the field table.
    KESTROVA_HEADER_FIELDS(KESTROVA_HDR_DECLARE)

    // The special-application mark: a let on a header without "specapp1" first adds the
    // element to the file data (Insert_Specapp).
    void SpecApp(std::string_view value);
    void Insert_Specapp();

    // One side of a stream's selection rectangle: "t", "b", "l" or "r" (exact case); any
    // other side selects nothing and fails with VbError 91.
    int16_t Selection_Rectangle(int16_t stream, std::string_view side) const;
    void Selection_Rectangle(int16_t stream, std::string_view side, int16_t value);
    void Let_Selection_rectangle(int16_t stream, std::string_view side, int16_t value);

    // Writes a lane mark's x, then its y.
    void Lane_pos(int16_t lane, int32_t x, int32_t y);
    // Reads nothing and writes nothing (no caller needs more of it).
    void Lane_result(int16_t heat, int16_t lane, int32_t time, int32_t click_time,
                     int32_t goal_field);

    // The goal line's end points, read and written in the order x1, y1, x2, y2; a failure
    // stops there and keeps what was done before it.
    void Get_Goalline(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    void Set_Goalline(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // A dog's heat time, or its split time when `split` is True.
    int32_t Pelu_Heat_time(int16_t box, bool split) const;
    void Pelu_Heat_time(int16_t box, bool split, int32_t value);

    // A drawing object of the golf section, written and read element by element in the
    // order type, layer, filled, colour, line type, line width, x1 ... y4; a failure
    // stops there (outputs not yet read keep what the caller passed in).
    void Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer, int32_t o_Color,
                      int16_t o_Linetype, int16_t o_Linewidth, bool o_Filled, int16_t X1,
                      int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t X4,
                      int16_t Y4);
    void get_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer, int32_t& o_Color,
                          int16_t& o_Linetype, int16_t& o_Linewidth, bool& o_Filled, int16_t& X1,
                          int16_t& Y1, int16_t& X2, int16_t& Y2, int16_t& X3, int16_t& Y3,
                          int16_t& X4, int16_t& Y4) const;

  private:
    using Header_Field = header_fields::Header_Field;
    using Value_Kind = header_fields::Value_Kind;

    // The generic get and let of one row of the field table.
    template <Value_Kind K>
    auto Get_Field(Header_Field field, std::initializer_list<int16_t> numbers) const;
    template <Value_Kind K, class V>
    void Let_Field(Header_Field field, std::initializer_list<int16_t> numbers, V value);

    std::string Read_Text(std::string_view query, header_fields::Shape shape,
                          std::initializer_list<int16_t> numbers) const;
    header_fields::Header_Field Selection_Side(std::string_view side) const;

    void Build_Document(pugi::xml_document& doc, const Header_Build_Facts& facts) const;

    std::unique_ptr<pugi::xml_document> XML_doc;
    std::string Cached_XML;
    std::string Loaded_XML;
    bool b_Golfing = false;
    bool b_Kestrova = true;
    bool b_Pelumbra = false;
    bool b_Parsed = false;
    std::function<Header_Build_Facts()> facts_source_;
};
