#include "fuzz_targets/Fuzz_Seeds.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string_view>

#include "core/Module_canoe_globals.h"
#include "fuzz_targets/Quiet_Marathon_Table.h"
#include "header/Cls_XML_header.h"
#include "marathon/Marathon_File.h"
#include "platform/ini_file.h"
#include "recording/cls_AVI_handler.h"
#include "recording/opendml_avi.h"
#include "results/Class_Kestrova_result_XML.h"

namespace fuzz_targets {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t Pal_Frame_Size = 144'000;
constexpr std::size_t Ntsc_Frame_Size = 120'000;

// Names with characters of ISO-8859-1 and beyond it, as a regatta abroad has them.
constexpr const char* Event = "Regatta Gy\xC5\x91r \xE2\x80\x93 Kan\xC3\xA1l \xC3\x98";

void Require(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error("cannot make the seed corpus: " + what);
}

std::string Read_Whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Require(in.good(), "cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write_Whole(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(out.good(), "cannot write " + file.string());
}

// The first `count` frames of a raw DV file.
std::vector<std::string> First_Frames(const fs::path& file, std::size_t frame_size,
                                      std::size_t count) {
    const std::string bytes = Read_Whole(file);
    Require(bytes.size() >= frame_size * count,
            file.string() + " holds fewer than " + std::to_string(count) + " frames");
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < count; ++i)
        frames.push_back(bytes.substr(i * frame_size, frame_size));
    return frames;
}

std::string Joined(const std::vector<std::string>& frames) {
    std::string bytes;
    for (const std::string& frame : frames) bytes += frame;
    return bytes;
}

std::span<const uint8_t> Bytes_Of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Where the seeds go: one folder per target, and a scratch folder for the files the
// program writes before they are copied in (its writers leave temporary files and
// journals beside them).
class Seed_Folders {
  public:
    explicit Seed_Folders(const fs::path& folder) : folder_(folder) {
        fs::remove_all(folder_);
        for (const std::string& name : Target_Names()) fs::create_directories(folder_ / name);
        fs::create_directories(scratch());
    }
    ~Seed_Folders() {
        std::error_code ignored;
        fs::remove_all(scratch(), ignored);
    }
    Seed_Folders(const Seed_Folders&) = delete;
    Seed_Folders& operator=(const Seed_Folders&) = delete;

    fs::path scratch() const { return folder_ / "scratch"; }
    std::string scratch_file(const std::string& name) const { return (scratch() / name).string(); }

    void Put(const std::string& target, const std::string& name, std::string_view bytes) const {
        Write_Whole(folder_ / target / name, bytes);
    }
    void Put_Copy(const std::string& target, const std::string& name, const fs::path& from) const {
        Put(target, name, Read_Whole(from));
    }

  private:
    fs::path folder_;
};

// A heat as the capture window makes one: initiated with its lanes, goal line, event and
// heat number (that file is the first seed); then started, one frame appended, and the
// finish of three lanes entered as the result window does. Its header text seeds the
// header loader.
void Heat_Seeds(const Seed_Folders& seeds, const std::string& frame) {
    constexpr int16_t Lanes = 4;
    const std::string path = seeds.scratch_file("heat.ve2");
    {
        cls_AVI_handler rec;
        rec.File_name(path);
        rec.Create_File();
        Require(rec.File_num() > 0, "cannot create " + path);
        rec.Initiate_file();
        rec.Start_Lane_Zero(false);
        rec.Event_name(Event);
        rec.Show_goalline(true);
        rec.Set_Goal_Line(380, 0, 372, 575);
        rec.Lanes_flipped(false);
        rec.Num_Lanes(Lanes);
        rec.Lanes_locked(true);
        rec.Lanes_Visible(true);
        for (int16_t lane = 1; lane <= Lanes; ++lane) rec.File_Lane_Pos(lane, 380, 90 + 120 * lane);
        rec.Heat_ID(1, "12");
        rec.Clear_Heats();
        rec.Write_XML_header();
        rec.Close_File();
    }
    seeds.Put_Copy("ve2_opener", "heat-initiated.ve2", path);
    {
        cls_AVI_handler rec;
        Require(rec.Open_File(path), "the initiated heat does not open");
        rec.Start_local_mill(1, 36'000'000);  // 10:00:00
        rec.Start_PC_mill(1, 5'000'000);
        rec.Write_XML_header();
        rec.Close_File();
        rec.File_name(path);
        rec.Append_DV_frame(Bytes_Of(frame));
        rec.Close_File();
    }
    std::string header;
    {
        cls_AVI_handler rec;
        Require(rec.Open_File(path), "the started heat does not open");
        for (int16_t lane = 1; lane <= 3; ++lane) {
            rec.Heat_time(1, lane, 41'230 + 870 * lane);
            rec.Heat_Clicktime(1, lane, 36'041'230 + 870 * lane);
            rec.Heat_Goalfield(1, lane, 1);
        }
        rec.Write_XML_header();
        header = rec.XML_Header_string();
        rec.Close_File();
    }
    seeds.Put_Copy("ve2_opener", "heat-one-frame.ve2", path);
    seeds.Put("header_loader", "heat-header.xml", header);
}

// New headers as a recording gets them: this program's, and one with the sections of the
// two sibling applications too.
void New_Header_Seeds(const Seed_Folders& seeds) {
    Cls_XML_header plain;
    plain.Create_Header();
    seeds.Put("header_loader", "new-header.xml", plain.XML_string());
    Cls_XML_header every_section;
    every_section.Golfing(true);
    every_section.Pelumbra(true);
    every_section.Create_Header();
    seeds.Put("header_loader", "every-section-header.xml", every_section.XML_string());
}

void Raw_Dv_Seeds(const Seed_Folders& seeds, const std::vector<std::string>& pal,
                  const std::vector<std::string>& ntsc) {
    seeds.Put("raw_dv_opener", "pal-2-frames.dv", Joined(pal));
    seeds.Put("raw_dv_opener", "pal-1-frame.dv", pal.front());
    seeds.Put("raw_dv_opener", "ntsc-2-frames.dv", Joined(ntsc));
}

// FFmpeg's DV AVI as it is; one with this program's header chunk appended as the viewer
// does; OpenDML files (as FFmpeg writes past 1 GB, laid out small) with a DV frame in each
// RIFF list, and with small chunks and no idx1 index; a DV capture never closed, and
// FFmpeg's DV AVI cut short inside its index.
void Avi_Seeds(const Seed_Folders& seeds, const Seed_Material& material,
               const std::vector<std::string>& pal) {
    seeds.Put_Copy("avi_walker", "pal-dv.avi", material.pal_avi);

    const std::string with_header = seeds.scratch_file("ntsc-dv.avi");
    Write_Whole(with_header, Read_Whole(material.ntsc_avi));
    {
        cls_AVI_handler rec;
        Require(rec.Open_File(with_header), "FFmpeg's NTSC DV AVI does not open");
        rec.Append_XML_header();
        Require(rec.Has_XML_header(), "the header chunk was not appended to the NTSC DV AVI");
        rec.Close_File();
    }
    seeds.Put_Copy("avi_walker", "ntsc-dv-header.avi", with_header);

    using recording_test::OpenDML_Avi;
    seeds.Put("avi_walker", "opendml-dv.avi",
              recording_test::opendml_avi(OpenDML_Avi{.frames = pal, .in_first = 1}));
    OpenDML_Avi small{.frames = {}, .in_first = 2, .with_idx1 = false};
    for (int i = 1; i <= 5; ++i) small.frames.push_back("frame " + std::to_string(i));
    seeds.Put("avi_walker", "opendml-small.avi", recording_test::opendml_avi(small));

    // A capture whose writer never closed it: its second RIFF list without sizes or index.
    seeds.Put("avi_walker", "opendml-dv-unclosed.avi",
              recording_test::opendml_avi(
                  OpenDML_Avi{.frames = pal, .in_first = 1, .second_unclosed = true}));
    // FFmpeg's DV AVI cut short inside its idx1 index, after the entry of the first frame.
    const std::string whole = Read_Whole(material.pal_avi);
    const std::size_t idx1 = whole.rfind("idx1");
    if (idx1 == std::string::npos) throw std::runtime_error("FFmpeg's DV AVI has no idx1 index");
    seeds.Put("avi_walker", "pal-dv-index-cut.avi", whole.substr(0, idx1 + 8 + 16 + 5));
}

// The settings the program keeps, written by its own settings writer: into a new file
// (line feeds), and into one that begins with a CR LF line (CR LF throughout).
void Settings_Seeds(const Seed_Folders& seeds) {
    struct Value {
        const char* section;
        const char* key;
        std::string value;
    };
    const Value values[] = {{"Canoe", "last_dir", "/home/timing/heats"},
                            {"Canoe", "capture_type", "multiple"},
                            {"Canoe", "event_name", Event},
                            {"Canoe", "expformat", "1"},
                            {"Canoe", "fo_data_folder", "/media/front office/data"},
                            {"Settings", "timingcorrection", "-40"}};
    for (const auto& [name, first_line] : {std::pair<std::string, std::string>{"settings.ini", ""},
                                           {"settings-crlf.ini", "[Canoe]\r\n"}}) {
        const std::string path = seeds.scratch_file(name);
        if (!first_line.empty()) Write_Whole(path, first_line);
        for (const Value& v : values) {
            const std::error_code failure =
                platform::ini_file::write(path, v.section, v.key, v.value);
            Require(!failure,
                    "the settings writer refused " + std::string(v.key) + ": " + failure.message());
        }
        seeds.Put_Copy("settings_file", name, path);
    }
}

// A start list as the marathon window saves it: the race name and three heats filled in.
void Marathon_Seed(const Seed_Folders& seeds) {
    const std::string path = seeds.scratch_file("marathon.xml");
    const std::string kept = Module_canoe::g_Marathon_File;
    Module_canoe::g_Marathon_File = path;
    try {
        Quiet_Marathon_Table table;
        Marathon_File file(table);
        file.Create_Kestrova_Marathon_File();
        file.set_event_name(Event);
        using Field = Marathon_File::Heat_Field;
        const std::string names[] = {"K1 Men 5000 m", "C1 Women 5000 m",
                                     std::string("K2 \xC5\xA0") + "amor\xC3\xADn Cup"};
        for (int16_t heat = 1; heat <= 3; ++heat) {
            file.set_heat_field(heat, Field::heat_num, std::to_string(heat));
            file.set_heat_field(heat, Field::heat_name, names[heat - 1]);
            file.set_heat_field(heat, Field::heat_start, "10:" + std::to_string(heat) + "5:00");
        }
        file.m_Found_Marathon_file = true;
        file.Save_Marathon_File();
    } catch (...) {
        Module_canoe::g_Marathon_File = kept;
        throw;
    }
    Module_canoe::g_Marathon_File = kept;
    seeds.Put_Copy("marathon_file_loader", "marathon.xml", path);
}

// A result document as the result window exports it: the race information, one heat and
// the three competitors of its finish.
void Result_Seed(const Seed_Folders& seeds) {
    const std::string path = seeds.scratch_file("result.xml");
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.EventName(Event);
    xml.RaceType("canoe");
    xml.Capture_Host("finish-tower");
    xml.Backoffice_Host("front-office");
    xml.lastFile("Heat12.ve2");
    xml.Create_Heat_node("12", "K1 Men 200 m", "10:00:00");
    xml.Create_Result_Node("12");
    xml.Create_Competitor_Node("12", "3", "41.23", "", "1", "Heat12.ve2", "1031");
    xml.Create_Competitor_Node("12", "1", "42.10", "0.87", "2", "Heat12.ve2", "1053");
    xml.Create_Competitor_Node("12", "4", "DNF", "", "", "", "");
    xml.Set_Comment("exported by the finish tower");
    xml.XML_Filename(path);
    Require(xml.Serialize(), "the result document was not saved");
    seeds.Put_Copy("result_xml_loader", "result.xml", path);
}

}  // namespace

const std::vector<std::string>& Target_Names() {
    static const std::vector<std::string> names = {
        "header_loader", "ve2_opener",           "avi_walker",       "raw_dv_opener",
        "settings_file", "marathon_file_loader", "result_xml_loader"};
    return names;
}

void Write_Seeds(const fs::path& folder, const Seed_Material& material) {
    const Seed_Folders seeds(folder);
    const std::vector<std::string> pal = First_Frames(material.pal_dv, Pal_Frame_Size, 2);
    const std::vector<std::string> ntsc = First_Frames(material.ntsc_dv, Ntsc_Frame_Size, 2);
    Heat_Seeds(seeds, pal.front());
    New_Header_Seeds(seeds);
    Raw_Dv_Seeds(seeds, pal, ntsc);
    Avi_Seeds(seeds, material, pal);
    Settings_Seeds(seeds);
    Marathon_Seed(seeds);
    Result_Seed(seeds);
}

}  // namespace fuzz_targets
