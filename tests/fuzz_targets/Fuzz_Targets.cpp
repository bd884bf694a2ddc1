#include "fuzz_targets/Fuzz_Targets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "fuzz_targets/Avi_Frame_Places.h"
#include "fuzz_targets/Avi_Layout.h"
#include "fuzz_targets/Quiet_Marathon_Table.h"
#include "header/Cls_XML_header.h"
#include "marathon/Marathon_File.h"
#include "platform/ini_file.h"
#include "platform/prompts.h"
#include "platform/utf8.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "results/Class_Kestrova_result_XML.h"

namespace fuzz_targets {
namespace {

namespace fs = std::filesystem;

fs::path g_scratch;
// The message boxes the program has shown (all answered by Answer_All_Prompts), and the
// text of the last.
int g_messages_shown = 0;
std::string g_last_message;
// The frames of an AVI recording read back and checked, at most: more than an input of the
// fuzz programs' largest size holds frames of a camera's size (so that a damage behind any
// of them is judged), bounded for inputs of thousands of chunks of a few bytes.
constexpr int32_t Max_Frames_Checked = 1024;

void Require(bool condition, const std::string& what) {
    if (!condition) throw Fuzz_Failure(what);
}

std::string Write_Input(const std::string& name, std::span<const uint8_t> bytes) {
    const fs::path file = g_scratch / name;
    fs::remove(file);
    fs::remove(file.string() + ".header-journal");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string Read_Whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::size_t npos = std::string_view::npos;

// Where the text from `from` on first holds `close`, counted past it; npos when it does not.
std::size_t Past(std::string_view xml, std::size_t from, std::string_view close) {
    const std::size_t at = xml.find(close, from);
    return at == npos ? npos : at + close.size();
}

// Where the markup that begins with "<!" at `at` ends: a comment, a CDATA section (or,
// in a document type, a conditional section, which may hold more of its kind), or a
// declaration such as the document type, which may hold quoted texts, comments,
// processing instructions and declarations of its own. npos when it runs to the end.
std::size_t Declaration_End(std::string_view xml, std::size_t at) {
    if (xml.substr(at, 4) == "<!--") return Past(xml, at + 4, "-->");
    if (xml.substr(at, 3) == "<![") {
        int depth = 1;
        for (std::size_t pos = at + 3; pos < xml.size(); ++pos) {
            if (xml.substr(pos, 3) == "<![") ++depth;
            if (xml.substr(pos, 3) == "]]>" && --depth == 0) return pos + 3;
        }
        return npos;
    }
    for (std::size_t pos = at + 2; pos < xml.size();) {
        const char c = xml[pos];
        if (c == '>') return pos + 1;
        if (c == '"' || c == '\'') {
            pos = Past(xml, pos + 1, std::string_view(&c, 1));
        } else if (xml.substr(pos, 2) == "<?") {
            pos = Past(xml, pos + 2, "?>");
        } else if (xml.substr(pos, 2) == "<!") {
            pos = Declaration_End(xml, pos);
        } else {
            ++pos;
        }
        if (pos == npos) return npos;
    }
    return npos;
}

// Where the start tag at `at` ends, past its '>'; npos when it runs to the end. An
// attribute's value may hold a '>'.
std::size_t Start_Tag_End(std::string_view xml, std::size_t at) {
    for (std::size_t pos = at + 1; pos < xml.size();) {
        const char c = xml[pos];
        if (c == '>') return pos + 1;
        if (c == '"' || c == '\'') {
            pos = Past(xml, pos + 1, std::string_view(&c, 1));
            if (pos == npos) return npos;
        } else {
            ++pos;
        }
    }
    return npos;
}

// The saved text with every element that holds nothing in its short form: the form a save
// gives it after a reload (<a></a> becomes <a/>). Only elements are rewritten: comments,
// processing instructions, the XML declaration, CDATA sections and the document type keep
// their text as it stands, as a save keeps it.
std::string Empty_Elements_Shortened(std::string_view xml) {
    std::string out;
    std::size_t done = 0;
    for (std::size_t at = xml.find('<'); at != npos; at = xml.find('<', at)) {
        std::size_t end = npos;
        if (xml.substr(at, 2) == "<?") {
            end = Past(xml, at + 2, "?>");
        } else if (xml.substr(at, 2) == "<!") {
            end = Declaration_End(xml, at);
        } else if (xml.substr(at, 2) == "</") {
            end = Past(xml, at + 2, ">");
        } else {
            end = Start_Tag_End(xml, at);
            if (end == npos) break;
            const std::size_t name_end = xml.find_first_of(" \t\r\n/>", at + 1);
            const std::string_view name = xml.substr(at + 1, name_end - at - 1);
            const std::string end_tag = "</" + std::string(name) + ">";
            if (!name.empty() && xml[end - 2] != '/' &&
                xml.substr(end, end_tag.size()) == end_tag) {
                out.append(xml.substr(done, end - 1 - done)).append("/>");
                end += end_tag.size();
                done = end;
            }
        }
        if (end == npos) break;
        at = end;
    }
    return out.append(xml.substr(done));
}

// The header text as a save gives it after a load.
std::string Saved_Again(const std::string& text) {
    Cls_XML_header header;
    header.XML_string(text);
    return header.XML_string();
}

// A document saved, loaded and saved again is the same; or, where an element's text held
// only control characters (which are not written, so the element is saved empty and
// then, after a reload, in its short form), it changes this once and then is a fixed
// point of save and reload.
void Require_Settled(const std::string& saved, const std::string& again, const std::string& what) {
    if (again == saved) return;
    Require(again == Empty_Elements_Shortened(saved), what);
    Require(Saved_Again(again) == again, what + " (more than once)");
}

// A text or attribute value as a save writes it: control characters other than tab, CR and
// LF cannot stand in XML 1.0 and are left out; then a byte that begins no UTF-8 character
// (a file marked UTF-8 that holds other bytes) is written as U+FFFD. Bytes on either side
// of a control character left out may join into one character.
std::string Written_Text(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n') kept += c;
    }
    std::string out;
    for (std::size_t pos = 0; pos < kept.size();) {
        platform::utf8::append(out, platform::utf8::next_code_point(kept, pos));
    }
    return out;
}

// A comment as a save writes it: a comment cannot hold "--" nor end in '-', so each '-'
// before another or at the end is followed by a space.
std::string Written_Comment(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '-' && (i + 1 == text.size() || text[i + 1] == '-')) out += ' ';
    }
    return out;
}

// The content of the nodes under `parent`, a line per node in document order, indented by
// its depth. A text that is nothing once written (only control characters) has no line, so
// "<a></a>", "<a/>" and "<a>\x01</a>" hold the same.
void Content_Lines(pugi::xml_node parent, std::size_t depth, std::vector<std::string>& lines) {
    for (const pugi::xml_node node : parent.children()) {
        std::string line(depth * 2, ' ');
        switch (node.type()) {
            case pugi::node_declaration:
                continue;  // given for the whole document
            case pugi::node_element:
                line += "element <" + std::string(node.name()) + ">";
                for (const pugi::xml_attribute attribute : node.attributes()) {
                    line += " " + std::string(attribute.name()) + "=\"" +
                            Written_Text(attribute.value()) + "\"";
                }
                break;
            case pugi::node_pcdata:
                if (Written_Text(node.value()).empty()) continue;
                line += "text \"" + Written_Text(node.value()) + "\"";
                break;
            case pugi::node_cdata:
                line += "CDATA \"" + std::string(node.value()) + "\"";
                break;
            case pugi::node_comment:
                line += "comment \"" + Written_Comment(node.value()) + "\"";
                break;
            case pugi::node_pi:
                line += "instruction " + std::string(node.name()) + " \"" + node.value() + "\"";
                break;
            case pugi::node_doctype:
                line += "document type \"" + std::string(node.value()) + "\"";
                break;
            default:
                line += "node of kind " + std::to_string(node.type());
                break;
        }
        lines.push_back(std::move(line));
        Content_Lines(node, depth + 1, lines);
    }
}

// The content of a document as a save keeps it: first its declaration as a save writes it
// (the version and standalone of the last declaration, the version 1.0 where it has none;
// the encoding is the save's own), also for a document without one, then every other node.
std::vector<std::string> Content_Lines(const pugi::xml_document& doc) {
    std::string version = "1.0";
    std::string standalone;
    for (const pugi::xml_node declaration : doc.children()) {
        if (declaration.type() != pugi::node_declaration) continue;
        version = declaration.attribute("version").as_string("1.0");
        standalone = declaration.attribute("standalone").value();
    }
    std::vector<std::string> lines = {"declaration version=\"" + version + "\" standalone=\"" +
                                      standalone + "\""};
    Content_Lines(doc, 0, lines);
    return lines;
}

// The header text without its creation stamp: the default header a recording without one
// gets at each opening is stamped with the time of that opening.
std::string Without_Creation_Stamp(std::string text) {
    const std::string open = "<creation_date>";
    const std::size_t from = text.find(open);
    if (from == std::string::npos) return text;
    const std::size_t to = text.find("</creation_date>", from);
    if (to != std::string::npos) text.erase(from + open.size(), to - from - open.size());
    return text;
}

// Runs a step of the program: a run-time error it raises is one of its refusals.
template <class Step>
bool Program_Accepts(Step step) {
    try {
        step();
        return true;
    } catch (const platform::VbError&) {
        return false;
    }
}

// Reads a few frames in scrambled order: every read is either served or refused.
void Read_Some_Frames(cls_AVI_handler& rec) {
    const int32_t frames = rec.num_frames();
    for (const int32_t frame : {frames, 1, frames / 2 + 1, 2}) {
        if (frame >= 1 && frame <= frames) Program_Accepts([&] { rec.Read_Frame(frame, 1); });
    }
}

// The frames the opening said it cannot show: those missing from a file cut short, or
// those beyond an index's reach ("The index of this AVI file reaches R of its T frames").
int64_t Frames_Told_Missing(const cls_AVI_handler& rec, const std::string& said) {
    int64_t told = rec.Frames_missing();
    const std::string reaches = "The index of this AVI file reaches ";
    if (said.starts_with(reaches)) {
        long long reached = 0;
        long long total = 0;
        if (std::sscanf(said.c_str() + reaches.size(), "%lld of its %lld", &reached, &total) == 2)
            told += std::max<long long>(0, total - reached);
    }
    return told;
}

// Every frame an AVI recording lists, read back, is the data of a frame chunk of the file
// at the place it was read from, or is told with a message (the frame read before then
// stays); none is read as nothing, or as another frame, without a word. An empty chunk (a
// frame the camera dropped) is told. The places are then judged against the file: each
// frame shown is the whole frame chunk standing at its place, a place is told only where
// none stands, and no more places are listed than the counts and the whole chunks give.
// Frames and chunks are matched by their places in the file, not by their bytes: two
// chunks may hold the same.
void Require_Frames_Read_Or_Told(const std::string& path, std::string_view bytes) {
    cls_AVI_handler rec;
    bool opened = false;
    g_last_message.clear();
    const int told_before_opening = g_messages_shown;
    if (!Program_Accepts([&] { opened = rec.Open_File(path); }) || !opened) return;
    const std::string said = g_messages_shown > told_before_opening ? g_last_message : "";
    Recording_Places recording;
    recording.frames = rec.num_frames();
    recording.told_missing = Frames_Told_Missing(rec, said);
    const int32_t frames = std::min(rec.num_frames(), Max_Frames_Checked);
    recording.unreadable_unread = static_cast<std::size_t>(
        std::ranges::count_if(rec.Frames_unreadable(), [&](int32_t at) { return at > frames; }));
    for (int32_t frame = 1; frame <= frames; ++frame) {
        const int told = g_messages_shown;
        int32_t length = 0;
        std::span<const uint8_t> data;
        Require(Program_Accepts([&] { rec.Get_Frame(frame, length, data); }),
                "frame " + std::to_string(frame) + " of the recording's list cannot be read");
        Place_Read& read = recording.read.emplace_back();
        if (g_messages_shown > told) {
            read.damaged = std::ranges::binary_search(rec.Frames_damaged(), frame);
            read.dropped = g_last_message.find("the camera dropped it") != std::string::npos;
            continue;
        }
        Require(length > 0,
                "frame " + std::to_string(frame) + " was read as nothing without a word");
        Require(rec.Frame_in_store() == frame,
                "frame " + std::to_string(frame) + " was read as another one without a word");
        const std::string_view got(reinterpret_cast<const char*>(data.data()), data.size());
        const int64_t chunk_at = rec.Chunk_File_Pos() - 1;
        const auto place = static_cast<std::size_t>(std::max<int64_t>(0, chunk_at));
        Require(data.size() == static_cast<std::size_t>(length) && chunk_at >= 0 &&
                    place + 8 + got.size() <= bytes.size() &&
                    Video_Chunk_Id(bytes.substr(place, 4)) &&
                    bytes.substr(place + 8, got.size()) == got,
                "frame " + std::to_string(frame) + " was read from no frame chunk without a word");
        read.chunk = place;
        read.length = got.size();
    }
    Require_Frames_At_Their_Places(bytes, recording);
}

// Opens a recording written from the bytes; reads frames; rewrites its header where it
// has one; the file then opens again with the same frames and header.
void Open_Rewrite_Reopen(const std::string& path) {
    int32_t frames = 0;
    std::string header;
    bool has_header = false;
    {
        cls_AVI_handler rec;
        bool opened = false;
        if (!Program_Accepts([&] { opened = rec.Open_File(path); }) || !opened) return;
        Read_Some_Frames(rec);
        has_header = rec.Has_XML_header();
        bool rewritten = true;
        if (has_header) rewritten = Program_Accepts([&] { rec.Write_XML_header(); });
        if (!rewritten) return;
        frames = rec.num_frames();
        header = rec.XML_Header_string();
        if (!Program_Accepts([&] { rec.Close_File(); })) return;
    }
    cls_AVI_handler again;
    bool opened = false;
    Require(Program_Accepts([&] { opened = again.Open_File(path); }) && opened,
            "a recording that opened does not open after its header was rewritten");
    Require(again.num_frames() == frames, "the frame count changed with the header rewrite");
    Require(again.Has_XML_header() == has_header, "the header chunk came or went");
    if (has_header) {
        Require_Settled(header, again.XML_Header_string(), "the header changed with its rewrite");
    } else {
        Require(Without_Creation_Stamp(again.XML_Header_string()) == Without_Creation_Stamp(header),
                "the default header changed between two openings");
    }
}

}  // namespace

void Fuzz_Setup(const fs::path& scratch) {
    g_scratch = scratch;
    fs::create_directories(scratch);
    Module_vek_Globals::b_Compiled = false;
}

std::unique_ptr<platform::prompts::Backend> Answer_All_Prompts() {
    return std::make_unique<platform::prompts::Unattended_Backend>(
        [](const platform::prompts::Message& message) {
            ++g_messages_shown;
            g_last_message = message.text;
        });
}

void Require_Same_Content(const pugi::xml_document& loaded, const pugi::xml_document& reloaded,
                          const std::string& what) {
    const std::vector<std::string> before = Content_Lines(loaded);
    const std::vector<std::string> after = Content_Lines(reloaded);
    const auto [first, second] = std::ranges::mismatch(before, after);
    if (first == before.end() && second == after.end()) return;
    const auto shown = [](const std::vector<std::string>& lines, auto at) {
        return at == lines.end() ? std::string("(nothing)") : *at;
    };
    throw Fuzz_Failure(what + ": " + shown(before, first) + " became " + shown(after, second));
}

void Header_Loader(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Cls_XML_header header;
    if (!Program_Accepts([&] { header.XML_string(text); }) || !header.Parsed()) return;
    std::string saved;
    // A name or instruction that cannot be written is refused: nothing to reload.
    if (!Program_Accepts([&] { saved = header.XML_string(); })) return;
    Cls_XML_header reloaded;
    Require(Program_Accepts([&] { reloaded.XML_string(saved); }) && reloaded.Parsed(),
            "the saved header does not load again");
    Require_Settled(saved, reloaded.XML_string(), "the header changed with a save and reload");
}

void Ve2_Opener(std::span<const uint8_t> bytes) {
    Open_Rewrite_Reopen(Write_Input("fuzz.ve2", bytes));
}

void Raw_Dv_Opener(std::span<const uint8_t> bytes) {
    Open_Rewrite_Reopen(Write_Input("fuzz.dv", bytes));
}

void Avi_Walker(std::span<const uint8_t> bytes) {
    const std::string path = Write_Input("fuzz.avi", bytes);
    Require_Frames_Read_Or_Told(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    Open_Rewrite_Reopen(path);
    // The header chunk appended, where the file allows it, is found again; a refused
    // append leaves the file as it was. A recording that lists no frame gets none: the
    // viewer closes it at opening ("No video frames in this file!"), before anything can
    // be written to it.
    const std::string before = Read_Whole(path);
    bool appended = false;
    {
        cls_AVI_handler rec;
        bool opened = false;
        if (!Program_Accepts([&] { opened = rec.Open_File(path); }) || !opened) return;
        if (rec.Has_XML_header() || rec.num_frames() == 0) return;
        if (!Program_Accepts([&] { rec.Append_XML_header(); })) return;
        appended = rec.Has_XML_header();
        Program_Accepts([&] { rec.Close_File(); });
    }
    const std::string after = Read_Whole(path);
    if (!appended) {
        Require(after == before, "a refused append changed the file");
        return;
    }
    Require(after.size() > before.size(), "the append wrote no chunk");
    cls_AVI_handler again;
    bool opened = false;
    Require(Program_Accepts([&] { opened = again.Open_File(path); }) && opened,
            "the file does not open after the append");
    Require(again.Has_XML_header() && again.is_Kestrova(), "the appended header is not found");
}

void Settings_File(std::span<const uint8_t> bytes) {
    const std::string path = Write_Input("fuzz.ini", bytes);
    namespace ini = platform::ini_file;
    const std::string other_before = ini::read(path, "Canoe", "last_dir");
    if (ini::write(path, "Fuzz", "key", "value")) return;  // refused: the file stays
    Require(ini::read(path, "Fuzz", "key") == "value", "a written value does not read back");
    Require(ini::read(path, "Canoe", "last_dir") == other_before,
            "writing one key changed another");
    const std::string once = Read_Whole(path);
    Require(!ini::write(path, "Fuzz", "key", "value") && Read_Whole(path) == once,
            "writing the same value again changed the file");
}

void Marathon_File_Loader(std::span<const uint8_t> bytes) {
    Quiet_Marathon_Table table;
    Module_canoe::g_Marathon_File = Write_Input("fuzz-marathon.xml", bytes);
    Marathon_File file(table);
    if (!Program_Accepts([&] { file.Load_Marathon_file(); })) return;
    std::string loaded;
    // A document whose names cannot be written is refused: there is nothing to save.
    if (!Program_Accepts([&] { loaded = file.XML_text(); }) || loaded.empty()) return;
    file.m_Found_Marathon_file = true;
    if (!Program_Accepts([&] { file.Save_Marathon_File(); })) return;
    Marathon_File again(table);
    Require(Program_Accepts([&] { again.Load_Marathon_file(); }), "the saved file does not load");
    const std::string what = "the marathon file changed with a save and reload";
    Require_Same_Content(file.Marathon_File_DOM(), again.Marathon_File_DOM(), what);
    // Its text changes at most once (an element saved empty is written in its short form
    // after a reload), then save and reload keep it as it is.
    const std::string reloaded = again.XML_text();
    if (reloaded == loaded) return;
    again.m_Found_Marathon_file = true;
    Require(Program_Accepts([&] { again.Save_Marathon_File(); }),
            "a saved marathon file cannot be saved again");
    Marathon_File third(table);
    Require(Program_Accepts([&] { third.Load_Marathon_file(); }),
            "the file saved again does not load");
    Require(third.XML_text() == reloaded, what + " (more than once)");
}

void Result_XML_Loader(std::span<const uint8_t> bytes) {
    const std::string path = Write_Input("fuzz-result.xml", bytes);
    Class_Kestrova_result_XML xml;
    xml.Load_Existing_XML(path);
    if (!xml.Document().document_element()) return;
    const std::string saved_path = (g_scratch / "fuzz-result-saved.xml").string();
    xml.XML_Filename(saved_path);
    fs::remove(saved_path);
    if (!Program_Accepts([&] { xml.Serialize(); })) return;
    Class_Kestrova_result_XML again;
    again.Load_Existing_XML(saved_path);
    Require(again.XML() == xml.XML(), "the result document changed with a save and reload");
}

}  // namespace fuzz_targets
