#pragma once
// The header document of one recording: an XML document that describes the recording
// (file data, two stream headers, the race section with its heats and lanes, the trace
// channels, and the sections of the two sibling applications that share the format).
//
// The text form is bytes: ISO-8859-1 as the declaration says, with character references
// for characters beyond it, and loaded as cp1252 (the stations store the text one byte
// per character). Accessor values are UTF-8 texts like every other text of the program.
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

    // get: serialises the document and returns the text (bytes). VbError 91 when the
    // document holds no root element (never built, failed to build or to parse).
    std::string XML_string();
    // let: loads a stored text (cp1252 bytes). A text that does not parse leaves the
    // document empty and unparsed; in a development run it also says why.
    void XML_string(std::string_view text);
    // The byte count of the text last serialised; VbError 6 beyond 32,767.
    int16_t XML_len() const;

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

  private:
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
