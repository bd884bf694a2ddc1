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
// The frames of an AVI recording read back and checked, at most.
constexpr int32_t Max_Frames_Checked = 64;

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

uint32_t Le32_At(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The id is that of a video stream's chunks: two digits, then "db", "dc" or "__".
bool Video_Chunk_Id(std::string_view id) {
    const std::string_view kind = id.substr(2);
    return std::isdigit(static_cast<unsigned char>(id[0])) &&
           std::isdigit(static_cast<unsigned char>(id[1])) &&
           (kind == "db" || kind == "dc" || kind == "__");
}

// The ids the readers take as the frames of stream 0 where no OpenDML index names one.
bool Stream_0_Frame_Id(std::string_view id) {
    return id == "00db" || id == "00dc" || id == "00__";
}

// A frame chunk of the file: where its header stands (from 0), its id and its data.
struct File_Chunk {
    std::size_t position = 0;
    std::string_view id;
    std::string_view data;
};

// The frame chunks of stream 0 ("00db", "00dc", "00__") that the movi lists of the file's
// RIFF lists hold whole, found by a walk of their own: RIFF lists one behind the other,
// the first "AVI ", those behind it "AVIX" (a RIFF list of another form is no part of the
// recording, as the reader's walks and OpenDML have it: the walk ends there), a size that
// runs past the end of the file taken as running to it; in a movi list, "rec " lists
// entered, the walk ending at an id of other than printable characters or at a chunk the
// file does not hold whole. From the RIFF list `first_riff` on (from 0).
std::vector<File_Chunk> Whole_Frame_Chunks(std::string_view file, std::size_t first_riff = 0) {
    std::vector<File_Chunk> chunks;
    std::size_t riff_number = 0;
    const auto end_of = [&](std::size_t at, uint32_t size) {
        return std::min<std::size_t>(file.size(), at + 8 + std::size_t{size});
    };
    for (std::size_t riff = 0; riff + 12 <= file.size();) {
        if (file.substr(riff, 4) != "RIFF" ||
            file.substr(riff + 8, 4) != (riff == 0 ? "AVI " : "AVIX")) {
            break;
        }
        const std::size_t riff_end = end_of(riff, Le32_At(file, riff + 4));
        for (std::size_t at = riff + 12; at + 12 <= riff_end;) {
            const uint32_t size = Le32_At(file, at + 4);
            if (file.substr(at, 4) == "LIST" && file.substr(at + 8, 4) == "movi") {
                const std::size_t movi_end = end_of(at, size);
                for (std::size_t p = at + 12; p + 8 <= movi_end;) {
                    const std::string_view id = file.substr(p, 4);
                    if (!std::all_of(id.begin(), id.end(),
                                     [](char c) { return c >= 0x20 && c <= 0x7E; })) {
                        break;
                    }
                    const uint32_t chunk_size = Le32_At(file, p + 4);
                    if (id == "LIST" && chunk_size >= 4) {
                        p += 12;
                        continue;
                    }
                    if (p + 8 + std::size_t{chunk_size} > file.size()) break;
                    if (Stream_0_Frame_Id(id) && riff_number >= first_riff) {
                        chunks.push_back({p, id, file.substr(p + 8, chunk_size)});
                    }
                    p += 8 + std::size_t{chunk_size} + chunk_size % 2;
                }
                break;
            }
            at += 8 + std::size_t{size} + size % 2;
        }
        if (riff_end >= file.size()) break;
        riff = riff_end + (riff_end % 2);
        ++riff_number;
    }
    return chunks;
}

// The places (chunk header positions, from 0) each video entry (stream 0) of the idx1
// index of a plain AVI names, at each of the offset bases a writer may have used (the
// movi list, the file, the movi list + 4) where the file holds the chunk: the index's own
// order is the frame order. Empty when the file holds no whole idx1 index or has an
// OpenDML index ("indx"), whose frames come first.
std::vector<std::vector<std::size_t>> Idx1_Frame_Places(std::string_view file) {
    std::vector<std::vector<std::size_t>> places;
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.find("indx") != npos) {
        return places;
    }
    std::size_t movi = npos;  // the "movi" code
    std::size_t idx1 = npos;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = Le32_At(file, at + 4);
        if (file.substr(at, 4) == "LIST" && at + 12 <= file.size() &&
            file.substr(at + 8, 4) == "movi" && movi == npos) {
            movi = at + 8;
        }
        if (file.substr(at, 4) == "idx1") idx1 = at;
        at += 8 + std::size_t{size} + size % 2;
    }
    if (movi == npos || idx1 == npos) return places;
    const std::size_t size = Le32_At(file, idx1 + 4);
    if (idx1 + 8 + size > file.size()) return places;
    for (std::size_t e = idx1 + 8; e + 16 <= idx1 + 8 + size; e += 16) {
        if (!Stream_0_Frame_Id(file.substr(e, 4))) continue;
        const std::size_t offset = Le32_At(file, e + 8);
        const std::size_t length = Le32_At(file, e + 12);
        std::vector<std::size_t>& at = places.emplace_back();
        for (const std::size_t chunk : {movi + offset, offset, movi + offset + 4}) {
            if (chunk + 8 + length <= file.size()) at.push_back(chunk);
        }
    }
    return places;
}

// The place is one an entry of the index names.
bool Named_By_An_Entry(const std::vector<std::vector<std::size_t>>& places, std::size_t place) {
    return std::ranges::any_of(places, [&](const std::vector<std::size_t>& at) {
        return std::ranges::find(at, place) != at.end();
    });
}

// Entry `entry` names what another entry names.
bool Repeats_Another_Entry(const std::vector<std::vector<std::size_t>>& places, std::size_t entry) {
    for (std::size_t other = 0; other < places.size(); ++other) {
        if (other == entry) continue;
        for (const std::size_t place : places[entry]) {
            if (std::ranges::find(places[other], place) != places[other].end()) return true;
        }
    }
    return false;
}

// Entry `entry` names no frame chunk of the file: no video stream's chunk header stands at
// any of its places.
bool Names_No_Frame_Chunk(std::string_view file,
                          const std::vector<std::vector<std::size_t>>& places, std::size_t entry) {
    return std::ranges::none_of(
        places[entry], [&](std::size_t place) { return Video_Chunk_Id(file.substr(place, 4)); });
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
// frame the camera dropped) is told. A whole frame chunk of the file that the list leaves
// out is counted among the frames the opening says are missing. Frames and chunks are
// matched by their places in the file, not by their bytes: two chunks may hold the same.
void Require_Frames_Read_Or_Told(const std::string& path, std::string_view bytes) {
    cls_AVI_handler rec;
    bool opened = false;
    g_last_message.clear();
    const int told_before_opening = g_messages_shown;
    if (!Program_Accepts([&] { opened = rec.Open_File(path); }) || !opened) return;
    const std::string said = g_messages_shown > told_before_opening ? g_last_message : "";
    const int32_t frames = std::min(rec.num_frames(), Max_Frames_Checked);
    const std::vector<std::vector<std::size_t>> places = Idx1_Frame_Places(bytes);
    // The frames behind those idx1 names: it reaches the first RIFF list only, so they are
    // the whole frame chunks of the RIFF lists behind it, in the order they stand.
    const std::vector<File_Chunk> behind_idx1 =
        places.empty() ? std::vector<File_Chunk>{} : Whole_Frame_Chunks(bytes, 1);
    std::vector<std::size_t> read_at;  // the places of the frames read
    std::vector<std::string_view> ids_read;
    int64_t told_when_read = 0;
    std::size_t placed_between = 0;  // chunks no entry names, read among the entries' frames
    for (int32_t frame = 1; frame <= frames; ++frame) {
        const int told = g_messages_shown;
        int32_t length = 0;
        std::span<const uint8_t> data;
        Require(Program_Accepts([&] { rec.Get_Frame(frame, length, data); }),
                "frame " + std::to_string(frame) + " of the recording's list cannot be read");
        if (g_messages_shown > told) {
            ++told_when_read;
            // A place kept where the file is damaged and no entry names one stands among
            // the entries' frames.
            if (std::ranges::binary_search(rec.Frames_damaged(), frame)) ++placed_between;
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
        // A frame of a plain AVI's index is the chunk its entry names, at its own place; one
        // behind them the chunk of the RIFF lists behind the first at its place. A chunk no
        // entry names stands among them at its own place: it takes that of an entry that
        // names no frame chunk, or that names a chunk another entry names too, or the frames
        // behind it move on by one.
        const std::size_t entry = static_cast<std::size_t>(frame - 1) - placed_between;
        if (!places.empty()) {
            const bool at_entry = entry < places.size() &&
                                  std::ranges::find(places[entry], place) != places[entry].end();
            const bool behind = entry >= places.size() &&
                                entry - places.size() < behind_idx1.size() &&
                                behind_idx1[entry - places.size()].position == place;
            if (!at_entry && !behind && !Named_By_An_Entry(places, place)) {
                if (entry >= places.size() || (!Repeats_Another_Entry(places, entry) &&
                                               !Names_No_Frame_Chunk(bytes, places, entry))) {
                    ++placed_between;
                }
            } else {
                Require(at_entry || behind,
                        "frame " + std::to_string(frame) + " was read from another entry's chunk");
            }
        }
        read_at.push_back(place);
        ids_read.push_back(bytes.substr(place, 4));
    }
    // A recording that lists no frame (its index names no frame chunk of the file) is
    // refused by the viewer: "No video frames in this file!" tells every chunk left out.
    if (rec.num_frames() > Max_Frames_Checked || rec.num_frames() == 0) return;
    std::ranges::sort(read_at);
    // An OpenDML index names the chunks of one id: only the chunks of the ids read are the
    // stream's frames there. Without one, every video id of stream 0 is.
    std::vector<File_Chunk> chunks = Whole_Frame_Chunks(bytes);
    if (places.empty() && bytes.find("indx") != npos && !ids_read.empty()) {
        std::erase_if(chunks, [&](const File_Chunk& chunk) {
            return std::ranges::find(ids_read, chunk.id) == ids_read.end();
        });
    }
    // A chunk left out between two chunks that are read is a frame the index skips: it
    // takes its place, or a frame told when read stands for it. Only chunks before the
    // first or behind the last that is read may be counted among the frames the opening
    // says are missing.
    std::vector<bool> is_read(chunks.size());
    std::size_t first_read = chunks.size();
    std::size_t last_read = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        is_read[i] = std::ranges::binary_search(read_at, chunks[i].position);
        if (!is_read[i]) continue;
        first_read = std::min(first_read, i);
        last_read = i;
    }
    int64_t left_out = 0;
    int64_t left_out_between = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].data.empty() || is_read[i]) continue;
        ++left_out;
        if (i > first_read && i < last_read) ++left_out_between;
    }
    // A frame told when read may stand for a chunk its entry missed.
    Require(left_out_between <= told_when_read,
            std::to_string(left_out_between) +
                " whole frame chunks of the file between frames that are read are left out of "
                "the recording's list without a word");
    Require(left_out <= Frames_Told_Missing(rec, said) + told_when_read,
            std::to_string(left_out) +
                " whole frame chunks of the file are left out of the "
                "recording's list without a word");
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
    // append leaves the file as it was.
    const std::string before = Read_Whole(path);
    bool appended = false;
    {
        cls_AVI_handler rec;
        bool opened = false;
        if (!Program_Accepts([&] { opened = rec.Open_File(path); }) || !opened) return;
        if (rec.Has_XML_header()) return;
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
