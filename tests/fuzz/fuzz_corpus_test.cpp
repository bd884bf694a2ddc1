// The fuzz targets' entry functions over a small corpus made at test time: well-formed
// files of each kind, and the inputs that once lost, damaged or refused a file (headers
// with characters beyond Latin-1 in names, a comment with an apostrophe in the document
// type, elements of headers and marathon files whose text is only a control character, also
// beside comments, processing instructions, CDATA sections and a document type that hold
// element-like text such as "</heat><//heat>", AVI files whose RIFF size is 0, beyond the file
// or followed by an OpenDML continuation, AVI files whose last chunk runs past the end of its
// list, whose index points at no frame or is lost, OpenDML files cut short in one of several
// standard indexes, OpenDML files whose header list is damaged (also with a frame chunk's
// size or the second RIFF list's form damaged), whose super index names its standard
// indexes beyond the end of the file or whose super index's id or chunk id is damaged or
// whose standard index gives a frame a larger or smaller size than its chunk's, or whose
// indexes skip a frame chunk (an entry lost, under another id or a copy of another, also
// where that chunk is damaged; a super index's last entry at offset 0 or beyond the end of
// the file), AVI files
// whose video stream type is damaged (also with idx1 cut short, or before a RIFF list no index
// names), AVI files with the remains of another file behind the RIFF list or a movi list
// inside the header list, recordings cut short or with frames beyond their count, a
// camera's NTSC frame without packs, settings files with lone CRs, result files without a
// declared encoding, with the declaration behind a comment or with an attribute whose name
// begins with "encoding"). Each input must pass its target's save-and-reload check.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_targets/Avi_Frame_Places.h"
#include "fuzz_targets/Fuzz_Targets.h"
#include "platform/xml_latin1_document.h"
#include "recording/avi_edits.h"
#include "recording/opendml_avi.h"
#include "recording/recording_test_support.h"
#include "recording/small_avi.h"
#include "support/temp_home.h"

namespace {

using namespace recording_test;
namespace dv = test_support::dv_fixtures;
using Target = std::function<void(std::span<const uint8_t>)>;

class Fuzz_Corpus_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        fuzz_targets::Fuzz_Setup(home() / "fuzz");
        // Messages are the program's refusals here, answered as the fuzz programs do.
        scripted_ = platform::prompts::set_backend(fuzz_targets::Answer_All_Prompts());
    }
    void TearDown() override {
        platform::prompts::set_backend(std::move(scripted_));
        Temp_Home_Test::TearDown();
    }

    std::unique_ptr<platform::prompts::Backend> scripted_;

    void replay(const Target& target, const std::vector<std::string>& corpus) {
        for (std::size_t i = 0; i < corpus.size(); ++i) {
            const std::string& input = corpus[i];
            try {
                target({reinterpret_cast<const uint8_t*>(input.data()), input.size()});
            } catch (const fuzz_targets::Fuzz_Failure& failure) {
                ADD_FAILURE() << "input " << i << ": " << failure.what();
            }
        }
    }

    // The inputs a fuzz run stopped on (kept in found/<folder>), as it wrote them.
    // The inputs a fuzz run stopped on, as it wrote them, each told by its name.
    void replay_found(const Target& target, const std::string& folder) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(KESTROVA_FOUND_INPUTS) / folder)) {
            found.push_back(entry.path());
        }
        ASSERT_FALSE(found.empty());
        std::ranges::sort(found);
        for (const std::filesystem::path& input : found) {
            SCOPED_TRACE(input.filename().string());
            replay(target, {test_support::read_file(input)});
        }
    }
};

std::string frames_bytes(const std::vector<Frame>& frames) {
    std::string bytes;
    for (const Frame& f : frames) bytes.append(f.begin(), f.end());
    return bytes;
}

// A header with an element whose text is only a control character, which is not written.
std::string control_character_header() {
    std::string text = header_text([](Cls_XML_header& h) { h.Frames_no(2); });
    text.insert(text.find("<num_frames>"), "<note>\x01</note><mark a=\"\x02\">\x1F</mark>");
    return text;
}

// Documents whose element <h> holds only a control character (so that a save and reload
// shorten it once) beside markup that holds element-like text a save keeps as it stands: a
// processing instruction, a comment, a CDATA section and a document type.
std::vector<std::string> markup_beside_shortened(const std::string& root) {
    const std::string open = "<" + root + "><h>\x02</h>", close = "</" + root + ">";
    return {
        open + "<?heats </heat><//heat>?>" + close,
        open + "<!-- </heat><//heat> <a></a> -->" + close,
        open + "<![CDATA[<a></a></heat><//heat>]]>" + close,
        "<!DOCTYPE " + root + " [<!ENTITY e \"<a></a>\"><!-- <b></b> -->]>" + open + close,
        "<?xml version=\"1.0\"?><?heats <a></a>?>" + open + "<b></b>" + close,
    };
}

std::vector<std::string> header_corpus() {
    const std::string good = header_text();
    std::string name_beyond = good;
    name_beyond.insert(name_beyond.find("<num_frames>"), "<caf\x80>x</caf\x80>");
    std::vector<std::string> corpus = {
        control_character_header(),
        "<kestrova><a>\x01</a><b><c>\x02</c></b></kestrova>",
        good,
        header_text([](Cls_XML_header& h) { h.Heat_ID(1, "R\xC3\xA9gate \xE2\x82\xAC \xC5\xA0"); }),
        name_beyond,
        "<!DOCTYPE k [<!-- it's -->]><kestrova><e>\xE9 \x80</e></kestrova>",
        "<?xml version=\"1.0\" standalone=\"no\"?><kestrova a=\"&quot;\"/>",
        "<?app \x80?><kestrova/>",
        good.substr(0, good.size() / 2),
        "",
    };
    for (const std::string& input : markup_beside_shortened("kestrova")) corpus.push_back(input);
    return corpus;
}

std::vector<std::string> ve2_corpus() {
    const auto& f = pattern_frames();
    const std::string header = header_text([](Cls_XML_header& h) { h.Frames_no(2); });
    const std::string good = container_bytes(header, {f[0], f[1]});
    return {
        good,
        container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(0); }), {f[0], f[1], f[2]}),
        container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(9); }), {f[0]}) +
            std::string(1000, '\x01'),
        good.substr(0, 100'100),
        container_bytes(control_character_header(), {f[0], f[1]}),
        std::string(200'000, '\0'),
        "VEK1" + std::string(300, '\xFF'),
    };
}

std::vector<std::string> avi_corpus() {
    using namespace riff_builder;
    const std::string small = small_avi(Small_Avi{});
    std::string size_zero = small;
    size_zero.replace(4, 4, le32(0));
    std::string size_beyond = small;
    size_beyond.replace(4, 4, le32(0x7FFFFFF0));
    std::string other_form = small;
    other_form.replace(8, 4, "AVIX");
    OpenDML_Avi shape;
    for (int i = 1; i <= 5; ++i) shape.frames.push_back("frame " + std::to_string(i));
    shape.in_first = 2;
    std::string zeros = small + std::string(4096, '\0');
    zeros.replace(4, 4, le32(static_cast<uint32_t>(zeros.size() - 8)));
    // The last chunk of the RIFF list runs past its end: an index of odd size cut short,
    // a header list longer than the file.
    std::string index_cut = small;
    const std::size_t idx1 = index_cut.rfind("idx1");
    index_cut.replace(idx1 + 4, 4, le32(static_cast<uint32_t>(index_cut.size() - idx1 - 8 + 1)));
    std::string header_list_beyond = small;
    header_list_beyond.replace(16, 4, le32(static_cast<uint32_t>(small.size())));
    // An index whose first entry points at no frame; a file cut short before its index;
    // an OpenDML file with a standard index every two frames, cut short in the second.
    const Avi_Layout layout = avi_layout(small);
    const std::string entry_off = avi_entry_moved(small, 1, avi_entry_offset(small, 1) + 2);
    OpenDML_Avi several;
    for (int i = 1; i <= 4; ++i) several.frames.push_back("frame " + std::to_string(i));
    several.in_first = 4;
    several.per_index = 2;
    const std::string several_whole = opendml_avi(several);
    const std::string several_cut =
        several_whole.substr(0, several_whole.find("ix00", several_whole.find("ix00") + 1) + 40);
    // An entry beyond the end of the file with sound ones behind it; an empty first entry
    // (a frame the camera dropped); entries in another order than their chunks; an index
    // cut short inside its entries; an OpenDML capture whose writer never closed it.
    Small_Avi five;
    five.frames = {"frame one", "frame two", "frame three", "frame four", "frame five"};
    const std::string five_frames = small_avi(five);
    const Avi_Layout five_layout = avi_layout(five_frames);
    std::string first_empty = five_frames;
    first_empty.replace(five_layout.video_entries.at(0) + 12, 4, le32(0));
    std::string swapped = five_frames;
    swapped.replace(five_layout.video_entries.at(1), 16,
                    five_frames.substr(five_layout.video_entries.at(3), 16));
    swapped.replace(five_layout.video_entries.at(3), 16,
                    five_frames.substr(five_layout.video_entries.at(1), 16));
    OpenDML_Avi unclosed = shape;
    unclosed.second_unclosed = true;
    // An OpenDML file without idx1 whose main header's size runs past its header list (no
    // OpenDML index found: the movi lists of both RIFF lists are walked); then also the
    // chunk size of its frame 2 (the last of the first list) damaged; then, in place of
    // that, the form of its second RIFF list damaged (no part of the recording then).
    OpenDML_Avi without_idx1 = shape;
    without_idx1.with_idx1 = false;
    std::string no_header_list = opendml_avi(without_idx1);
    no_header_list.replace(28, 4, le32(0x0002'0038));
    std::string frame_size_damaged = no_header_list;
    frame_size_damaged.replace(no_header_list.find("movi") + 4 + 16 + 4, 4, le32(0x0400'0007));
    // The header list whole, the super index's place of its first standard index damaged
    // and its size cut inside its second entry: it names one index, beyond the end of the
    // file, of as many frames as the file counts and fewer than it holds.
    OpenDML_Avi counts_two = without_idx1;
    counts_two.total_frames = 2;
    std::string index_places_damaged = opendml_avi(counts_two);
    const std::size_t indx = index_places_damaged.find("indx");
    index_places_damaged.replace(indx + 4, 4, le32(24 + 16 + 15));
    index_places_damaged.replace(indx + 8 + 24 + 4, 4, le32(0xDE00'0000));
    // An OpenDML capture never closed (no total count) with idx1 whose video stream type
    // is damaged: idx1 names the frames of the first RIFF list only.
    std::string odml_type_damaged = opendml_avi(unclosed);
    odml_type_damaged.replace(odml_type_damaged.find("vids"), 4, "visv");
    // The same capture whose super index's chunk id is damaged: the frames behind those
    // idx1 names are those of the second RIFF list, in the order they stand.
    std::string super_index_renamed = opendml_avi(unclosed);
    super_index_renamed.replace(super_index_renamed.find("indx"), 4, "idsd");
    // The chunk id of the super index damaged, its size cut inside its second entry.
    std::string super_id_damaged = opendml_avi(counts_two);
    super_id_damaged.replace(super_id_damaged.find("indx") + 4, 4, le32(24 + 16 + 15));
    super_id_damaged.replace(super_id_damaged.find("indx") + 8 + 8, 4, "ISTc");
    // The first standard index gives frame 1 a size larger than its chunk's (the frame is
    // read at its chunk's place, running into the next chunk), or a smaller one.
    std::string entry_larger = opendml_avi(without_idx1);
    entry_larger.replace(entry_larger.find("ix00") + 8 + 24 + 4, 4,
                         le32(static_cast<uint32_t>(shape.frames[0].size() + 16)));
    std::string entry_smaller = entry_larger;
    entry_smaller.replace(entry_larger.find("ix00") + 8 + 24 + 4, 4, le32(3));
    std::string form_damaged = no_header_list;
    form_damaged.replace(no_header_list.rfind("AVIX"), 4, "A\x1CIX");
    // A plain AVI whose video stream type is damaged (its header counts no frame), also with
    // its idx1 cut short; the remains of another file behind the RIFF list, with a movi
    // list of frames of the same sizes; a header list that holds a movi list and then a
    // chunk whose size runs past its end.
    std::string no_video_stream = five_frames;
    no_video_stream.replace(five_frames.find("vids"), 4, "visv");
    const std::string remains =
        list("movi", chunk("00dc", "other one") + chunk("00dc", "other two"));
    const auto hdrl_size = static_cast<std::size_t>(le32(five_frames, 16));
    const std::string movi_in_header =
        riff_avi(list("hdrl", five_frames.substr(24, hdrl_size - 4) +
                                  list("movi", chunk("00dc", "frame six")) +
                                  raw_chunk("JUNK", 0x0001'0000, "12345678")) +
                 five_frames.substr(20 + hdrl_size));
    std::vector<std::string> corpus = {avi_entry_moved(five_frames, 2, 1'000'000),
                                       first_empty,
                                       swapped,
                                       five_frames.substr(0, five_layout.idx1 + 8 + 16 * 2 + 7),
                                       opendml_avi(unclosed),
                                       no_header_list,
                                       frame_size_damaged,
                                       form_damaged,
                                       no_video_stream,
                                       no_video_stream.substr(0, five_layout.idx1 + 8 + 16 + 5),
                                       small_avi(five) + remains,
                                       movi_in_header,
                                       index_places_damaged,
                                       odml_type_damaged,
                                       super_index_renamed,
                                       super_id_damaged,
                                       entry_larger};
    // The same header list with a chunk whose size runs beyond 2 GB.
    std::string movi_in_header_beyond = movi_in_header;
    movi_in_header_beyond.replace(movi_in_header.find("JUNK") + 4, 4, le32(0xF000'0000u));
    corpus.push_back(movi_in_header_beyond);
    corpus.push_back(entry_smaller);
    // Three RIFF lists whose super index lost the entry of the second's standard index, or
    // places it beyond the end of the file; two indexes in one RIFF list, the second
    // placed beyond the end; and the capture above whose idx1 names its last frame beyond
    // the end of the file, with the second RIFF list's frames behind.
    OpenDML_Avi three_riffs = without_idx1;
    three_riffs.frames.push_back("frame three");
    three_riffs.frames.push_back("frame four");
    three_riffs.in_first = 2;
    three_riffs.more_riffs = {3};
    const std::string three = opendml_avi(three_riffs);
    const std::size_t super_entries = three.find("indx") + 8 + 24;
    std::string super_entry_lost = three;
    super_entry_lost.replace(super_entries + 16, 32,
                             three.substr(super_entries + 32, 16) + std::string(16, '\0'));
    super_entry_lost.replace(three.find("indx") + 8 + 4, 4, le32(2));
    std::string super_entry_beyond = three;
    super_entry_beyond.replace(super_entries + 16 + 4, 4, le32(0x7F));
    OpenDML_Avi per_index = three_riffs;
    per_index.more_riffs = {};
    per_index.in_first = 2;
    per_index.per_index = 1;
    std::string per_index_beyond = opendml_avi(per_index);
    per_index_beyond.replace(per_index_beyond.find("indx") + 8 + 24 + 16 + 4, 4, le32(0x7F));
    // A header that counts no frame (its video stream list damaged) and an idx1 whose one
    // video entry points at no frame chunk: no frame is listed, and the viewer refuses it.
    std::string names_no_frame = no_video_stream;
    const Avi_Layout no_video_layout = avi_layout(no_video_stream);
    names_no_frame.replace(no_video_layout.video_entries.at(0) + 8, 8, le32(7) + le32(0));
    names_no_frame.replace(no_video_layout.idx1 + 4, 4, le32(16));
    for (std::string& more : std::vector<std::string>{
             super_entry_lost, super_entry_beyond, per_index_beyond, names_no_frame,
             avi_entry_moved(odml_type_damaged, 2, 0x00FF'0000)}) {
        corpus.push_back(std::move(more));
    }
    // Indexes that skip a frame chunk: an idx1 entry under another id, lost, or a copy of
    // another; a standard index of two in one RIFF list that lost an entry or repeats one;
    // a super index whose last entry stands at offset 0 or beyond the end of the file.
    OpenDML_Avi two_indexes = without_idx1;
    two_indexes.in_first = two_indexes.frames.size();
    two_indexes.per_index = 3;
    const std::string one_riff = opendml_avi(two_indexes);
    std::string last_at_0 = opendml_avi(without_idx1);
    last_at_0.replace(last_at_0.find("indx") + 8 + 24 + 16, 8, le64(0));
    std::string last_beyond = opendml_avi(without_idx1);
    last_beyond.replace(last_beyond.find("indx") + 8 + 24 + 16, 8, le64(0x7F'0000'0000));
    for (std::string& more : std::vector<std::string>{
             avi_entry_id(five_frames, 3, "01wb"), avi_entry_id(five_frames, 3, "JUNK"),
             avi_entry_removed(five_frames, 3), avi_entry_copied(five_frames, 3, 2),
             opendml_entry_removed(one_riff, 1, 1), opendml_entry_copied(one_riff, 1, 1, 0),
             last_at_0, last_beyond,
             avi_chunk_id(avi_entry_removed(five_frames, 3), 3, std::string(4, '\0'))}) {
        corpus.push_back(std::move(more));
    }
    for (std::string& more : std::vector<std::string>{
             small, index_cut, header_list_beyond, size_zero, size_beyond, other_form,
             opendml_avi(shape), zeros, small + "trailing bytes",
             small.substr(0, small.size() - 20), entry_off, small.substr(0, layout.idx1),
             several_cut, test_support::read_file(dv_avi("pal", 2))}) {
        corpus.push_back(std::move(more));
    }
    return corpus;
}

// Six frames, each with a sound chunk behind it; the frames of a camera's size at least,
// whose damaged stretches the AVI check measures.
Small_Avi Six_Frames_With_Sound() {
    Small_Avi six;
    six.with_audio = true;
    six.frames.clear();
    for (int i = 1; i <= 6; ++i) {
        std::string frame = "frame " + std::to_string(i) + " of six ";
        frame.resize(1200, static_cast<char>('a' + i));
        six.frames.push_back(frame);
    }
    return six;
}

// Small AVIs with a sound chunk behind every frame whose index does not name every whole
// frame chunk where it stands, as the reader's own tables have them: each frame takes its
// own place, so the check passes them.
std::vector<std::string> skipped_chunk_corpus() {
    const Small_Avi six = Six_Frames_With_Sound();
    const std::string whole = small_avi(six);
    const auto beyond = static_cast<uint32_t>(2 * whole.size());
    Small_Avi dropped = six;
    dropped.frames[1].clear();
    Small_Avi five = six;
    five.frames.pop_back();
    Small_Avi unpadded = six;
    unpadded.audio_unpadded = true;
    Small_Avi padded = six;
    padded.junk_after = true;
    Small_Avi in_lists = six;
    in_lists.rec_lists = true;
    std::string main_counts_none = avi_entry_removed(whole, 3);
    main_counts_none.replace(48, 4, riff_builder::le32(0));
    return {
        avi_frame_counts(avi_entry_removed(whole, 3), 5),
        main_counts_none,
        avi_frame_counts(avi_entry_id(whole, 3, "01wb"), 5),
        avi_entry_removed(whole, 6),
        avi_entry_moved(avi_entry_moved(whole, 5, beyond), 6, beyond),
        avi_entry_moved(whole, 3, avi_entry_offset(whole, 3) + 8),
        // Frame 2 dropped (an empty chunk), chunk 4 damaged and its entry lost, 8 counted.
        avi_frame_counts(
            avi_chunk_id(avi_entry_removed(small_avi(dropped), 4), 4, std::string(4, '\0')), 8),
        // A writer's repeat of frame 2 beside the lost entry of chunk 3, 6 counted.
        avi_frame_counts(avi_entry_copied(small_avi(five), 3, 2), 6),
        avi_entry_removed(small_avi(unpadded), 3),
        small_avi(padded),
        avi_entry_removed(small_avi(padded), 3),
        avi_entry_removed(small_avi(padded), 6),
        avi_entry_removed(small_avi(in_lists), 3),
        avi_entry_copied(small_avi(in_lists), 3, 2),
    };
}

std::vector<std::string> dv_corpus() {
    std::vector<std::string> corpus = {
        frames_bytes({pattern_frames()[0], pattern_frames()[1]}),
        test_support::read_file(dv::ntsc_test_pattern()).substr(0, 240'000),
        std::string(150'000, '\0'), std::string(144'000, '\x1F')};
    for (const char* sample : {"sony_drop_frame.dv", "exiftool_DV_pal_partial.dv"}) {
        const auto path = dv::camera_sample(sample);
        if (!path.empty()) corpus.push_back(test_support::read_file(path));
    }
    return corpus;
}

TEST_F(Fuzz_Corpus_Test, HeaderLoader) {
    replay(fuzz_targets::Header_Loader, header_corpus());
}

TEST_F(Fuzz_Corpus_Test, Ve2Opener) {
    replay(fuzz_targets::Ve2_Opener, ve2_corpus());
}

TEST_F(Fuzz_Corpus_Test, AviWalker) {
    replay(fuzz_targets::Avi_Walker, avi_corpus());
    replay(fuzz_targets::Avi_Walker, skipped_chunk_corpus());
    replay_found(fuzz_targets::Avi_Walker, "avi_walker");
}

TEST_F(Fuzz_Corpus_Test, RawDvOpener) {
    replay(fuzz_targets::Raw_Dv_Opener, dv_corpus());
}

TEST_F(Fuzz_Corpus_Test, SettingsFile) {
    replay(fuzz_targets::Settings_File,
           {"[Canoe]\rlast_dir=/a\r", "[Canoe]\r\nlast_dir=/b\r\n[Fuzz]\r\nkey=old\r\n",
            "\xEF\xBB\xBF[Fuzz]\nkey\t=\tvalue\n", "key=value\n[", std::string("[Fuzz]\0key=1", 12),
            "", "[Canoe]\nlast_dir=" + std::string(600, 'x') + "\r"});
}

TEST_F(Fuzz_Corpus_Test, MarathonFile) {
    const std::string heats =
        "<marathon><race_name>Vintercup \xE9</race_name><heat_record "
        "id=\"1\"><heat_num>1</heat_num>"
        "<heat_name>K1 \x80</heat_name><heat_start>10:00:00</heat_start></heat_record></marathon>";
    std::vector<std::string> corpus = {
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n" + heats,
        "<!DOCTYPE marathon [<!-- the operator's -->]>" + heats,
        "<mar\x80thon/>",
        "<?xml version=\"1.0\"?><marathon><!-- \x80 --></marathon>",
        "<h>\x02</h>",
        "<marathon><heat_name>K1\x01</heat_name><heat_num>\x1F</heat_num></marathon>",
        "not xml",
        ""};
    for (const std::string& input : markup_beside_shortened("marathon")) corpus.push_back(input);
    replay(fuzz_targets::Marathon_File_Loader, corpus);
    replay_found(fuzz_targets::Marathon_File_Loader, "marathon_file_loader");
}

// The marathon check passes what a save and reload give and stops on anything lost or
// altered: pairs of the document loaded and the one loaded from its save.
TEST(Fuzz_Marathon_Check, StopsOnlyOnAChangeOfContent) {
    const auto heats = [](const std::string& running, const std::string& name) {
        return "<marathon><event_name>Vintercup</event_name><heat id=\"1\"><heat_num>1</heat_num>" +
               name + "<heat_start>10:00:00</heat_start>" + running + "</heat></marathon>";
    };
    const std::string name = "<heat_name>K1 \xE9</heat_name>";
    const std::string saved = heats("<heat_running/>", name);
    const std::string declared = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    struct Case {
        const char* change;
        std::string loaded;
        std::string reloaded;
        bool stops;
    };
    const Case cases[] = {
        // What a save and reload may change.
        {"none", saved, saved, false},
        {"a control character left out", heats("<heat_running>\x08</heat_running>", name), saved,
         false},
        {"an empty element in its long form", heats("<heat_running></heat_running>", name), saved,
         false},
        {"the declaration a save writes",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + saved, declared + saved, false},
        {"a byte of no UTF-8 character written as U+FFFD",
         "\xEF\xBB\xBF" + heats("<heat_running/>", "<heat_name>K\xE1</heat_name>"),
         heats("<heat_running/>", "<heat_name>K&#65533;</heat_name>"), false},
        {"a character whose bytes a control character parted",
         "\xEF\xBB\xBF" + heats("<heat_running/>", "<heat_name>K\xC3\x01\xA9</heat_name>"),
         heats("<heat_running/>", "<heat_name>K&#233;</heat_name>"), false},
        {"the last of two declarations written",
         "<?xml version=\"1.1\"?>" + saved + "<?xml a=\"b\"?>", declared + saved, false},
        {"a comment's dashes spaced", "<!--a--b-->" + saved, "<!--a- -b-->" + saved, false},
        // What they must not.
        {"a heat's name lost", saved, heats("<heat_running/>", "<heat_name/>"), true},
        {"a heat's name element lost", saved, heats("<heat_running/>", ""), true},
        {"a heat's name altered", saved, heats("<heat_running/>", "<heat_name>K1 e</heat_name>"),
         true},
        {"a start time altered", saved,
         heats("<heat_running/>", name).replace(saved.find("10:00:00"), 8, "10:00:01"), true},
        {"a heat's id altered", saved,
         heats("<heat_running/>", name).replace(saved.find("id=\"1\""), 6, "id=\"2\""), true},
        {"a heat lost", saved, "<marathon><event_name>Vintercup</event_name></marathon>", true},
        {"the running mark written", saved, heats("<heat_running>t</heat_running>", name), true},
        {"a comment lost", "<!--c-->" + saved, saved, true},
        {"the standalone mark lost", "<?xml version=\"1.0\" standalone=\"yes\"?>" + saved,
         declared + saved, true},
        {"nothing loaded again", saved, "", true},
    };
    for (const Case& c : cases) {
        pugi::xml_document loaded;
        pugi::xml_document reloaded;
        ASSERT_FALSE(platform::parse_xml_text(loaded, platform::decode_stored_xml(c.loaded)));
        platform::parse_xml_text(reloaded, platform::decode_stored_xml(c.reloaded));
        bool stopped = false;
        try {
            fuzz_targets::Require_Same_Content(loaded, reloaded, "changed");
        } catch (const fuzz_targets::Fuzz_Failure&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops) << c.change;
    }
}

TEST_F(Fuzz_Corpus_Test, ResultXML) {
    const std::string body =
        "<race><raceinfo><event>R\xE9gate \x80</event></raceinfo><heats/><results/></race>";
    replay(fuzz_targets::Result_XML_Loader,
           {body, "<?xml version=\"1.0\"?>" + body,
            "\xEF\xBB\xBF<race><event>R\xC3\xA9gate</event></race>",
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><race/><!--c-->", "<race",
            "", "<!--c--><?xml version=\"1.0\"?><race><event>\xFF</event></race>",
            "<?xml version=\"1.0\"?><!--c--><?xml version=\"1.0\"?>" + body,
            "<?xml version=\"1.0\" encodingx=\"a\" encoding=\"utf-8\"?><race>\xC3\xBF</race>"});
}

}  // namespace

// The AVI check judges each place of a recording against the file: it passes the places a
// reader that shows every whole frame chunk at its own place gives, and stops where a frame
// is one place off, a place is told where a whole frame chunk stands, a damaged stretch
// keeps more places than its bytes hold frame chunks, or more places are listed than the
// counts and the whole chunks give. Small AVIs of six frames with a sound chunk behind each;
// a place is given as the frame chunk it shows (from 1) or how it is told.
constexpr int Told_Damaged = 0;
constexpr int Told_Dropped = -1;
constexpr int Told_No_Frame = -2;

TEST(Fuzz_Avi_Check, StopsOnlyOnAPlaceTheFileDoesNotGive) {
    const Small_Avi six = Six_Frames_With_Sound();
    const std::string whole = small_avi(six);
    // Every frame chunk stands where it does in the intact file: the damage below changes
    // ids, entries and counts, never where a chunk stands.
    const std::vector<std::size_t> at = avi_layout(whole).video_chunks;
    Small_Avi dropped = six;
    dropped.frames[1].clear();
    const std::vector<std::size_t> dropped_at = avi_layout(small_avi(dropped)).video_chunks;
    const std::string dropped_and_damaged = avi_frame_counts(
        avi_chunk_id(avi_entry_removed(small_avi(dropped), 4), 4, std::string(4, '\0')), 8);
    // Sound chunk 3 damaged (its id unreadable): bytes too few for a frame chunk.
    std::string sound_damaged = avi_entry_removed(whole, 4);
    sound_damaged.replace(at[2] + 8 + 16, 4, std::string(4, '\x01'));
    // A writer that repeats frame 2 for a frame it did not get: five chunks, six entries.
    Small_Avi five = six;
    five.frames.pop_back();
    std::string writers_repeat = small_avi(five);
    const Avi_Layout five_layout = avi_layout(writers_repeat);
    writers_repeat.insert(five_layout.video_entries[1] + 16,
                          writers_repeat.substr(five_layout.video_entries[1], 16));
    writers_repeat.replace(five_layout.idx1 + 4, 4,
                           riff_builder::le32(avi_u32(writers_repeat, five_layout.idx1 + 4) + 16));
    writers_repeat.replace(4, 4, riff_builder::le32(avi_u32(writers_repeat, 4) + 16));
    const std::vector<std::size_t> five_at = five_layout.video_chunks;
    // Entries 2 and 4 swapped: the index's order is the frame order.
    std::string swapped = whole;
    const Avi_Layout layout = avi_layout(whole);
    swapped.replace(layout.video_entries[1], 16, whole.substr(layout.video_entries[3], 16));
    swapped.replace(layout.video_entries[3], 16, whole.substr(layout.video_entries[1], 16));
    // A header list that holds a movi list of two frames of its own: not recovered, a
    // reader may take it for the recording's and leave the frames of the other out.
    const auto header_size = static_cast<std::size_t>(avi_u32(whole, 16));
    const std::string inner_movi = riff_builder::riff_avi(
        riff_builder::list(
            "hdrl", whole.substr(24, header_size - 4) +
                        riff_builder::list("movi", riff_builder::chunk("00dc", "inner one") +
                                                       riff_builder::chunk("00dc", "inner two"))) +
        whole.substr(20 + header_size));
    const std::vector<std::size_t> inner_at = {inner_movi.find("inner one") - 8,
                                               inner_movi.find("inner two") - 8};
    // Chunk 3 damaged (its id unreadable) and its entry lost, the counts as before.
    const std::string third_damaged =
        avi_chunk_id(avi_entry_removed(whole, 3), 3, riff_builder::Unprintable);
    // Entry 3 a copy of entry 2 (chunk 3 named by none), chunk 5 damaged and its entry lost.
    const std::string repeat_beside_damaged = avi_chunk_id(
        avi_entry_removed(avi_entry_copied(whole, 3, 2), 5), 5, riff_builder::Unprintable);
    // Bytes no chunk covers between frames 2 and 3, a frame chunk's worth, with 7 frames
    // counted; then the same bytes split in two by a whole sound chunk, neither half
    // room for a frame chunk.
    const std::string garbage(700, '\x01');
    const std::string sound_between = riff_builder::chunk("01wb", "sound between");
    const std::string unread_between =
        avi_frame_counts(avi_movi_spliced(whole, at[2], 0, garbage + garbage), 7);
    const std::string split_by_sound =
        avi_frame_counts(avi_movi_spliced(whole, at[2], 0, garbage + sound_between + garbage), 7);
    const auto moved_on = [&](std::size_t inserted) {
        std::vector<std::size_t> moved = at;
        for (std::size_t i = 2; i < moved.size(); ++i) moved[i] += inserted;
        return moved;
    };
    // A whole chunk of a few bytes under the video id, which no entry names, before frame
    // 3: no picture in a recording of frames of a camera's size. Then a whole frame chunk
    // so.
    const std::string few_bytes = riff_builder::chunk("00dc", "7 bytes");
    const std::string few_bytes_unnamed = avi_chunks_inserted(whole, 3, few_bytes);
    const std::string frame_unnamed =
        avi_chunks_inserted(whole, 3, riff_builder::chunk("00dc", six.frames[2]));
    // Damaged bytes between frames 2 and 3 with room for two chunks of a smaller frame that
    // stands behind damage before frame 6, where no walk of the file reaches it and no
    // place read shows it (the check reads the first places of a long recording only).
    const std::string smaller_frame = riff_builder::chunk("00dc", std::string(1100, 's'));
    const std::string two_smaller(2 * smaller_frame.size(), '\x01');
    const std::string smaller_behind_damage = avi_frame_counts(
        avi_movi_spliced(avi_movi_spliced(whole, at[5], 0, std::string(20, '\x01') + smaller_frame),
                         at[2], 0, two_smaller),
        9);
    // A frame chunk of a smaller size (a picture all the same) before frame 3, and between
    // frames 3 and 4 damaged bytes with room for one such chunk but none of the others, 8
    // counted: the file does not tell which frame they lost, so keeping no place there
    // passes; bytes with room for two of the larger chunks keep a place.
    const std::string with_smaller = avi_chunks_inserted(whole, 3, smaller_frame);
    const std::string room_for_smaller(smaller_frame.size() + 40, '\x01');
    const std::string room_for_two(2 * (8 + six.frames[0].size()) + 40, '\x01');
    const auto two_sizes = [&](const std::string& damage) {
        return avi_frame_counts(
            avi_movi_spliced(with_smaller, at[3] + smaller_frame.size(), 0, damage), 8);
    };
    const auto two_sizes_at = [&](const std::string& damage) {
        std::vector<std::size_t> chunks = {at[0], at[1], at[2]};
        for (std::size_t i = 2; i < at.size(); ++i)
            chunks.push_back(at[i] + smaller_frame.size() + (i >= 3 ? damage.size() : 0));
        return chunks;
    };
    // The same with a chunk of a few bytes behind the damage, which a place not read may
    // show, and damaged bytes with room for four such chunks between frames 2 and 3.
    const std::string few_behind_damage = avi_frame_counts(
        avi_movi_spliced(avi_movi_spliced(whole, at[5], 0, std::string(20, '\x01') + few_bytes),
                         at[2], 0, std::string(4 * few_bytes.size(), '\x01')),
        11);
    // An OpenDML file whose frame chunk 2 is damaged (id and size unreadable) and whose
    // frame chunk 3 has its id overwritten by another printable one ("x0dc"), the standard
    // index's entries still naming both: the bytes of both are damaged, and room for two
    // frame chunks.
    OpenDML_Avi odml_six;
    for (int i = 1; i <= 6; ++i) odml_six.frames.push_back("frame " + std::to_string(i));
    odml_six.in_first = 6;
    odml_six.with_idx1 = false;
    odml_six.damaged = {{.frame = 1, .size = true}};
    std::string odml_id_overwritten = opendml_avi(odml_six);
    std::vector<std::size_t> odml_at;
    for (int i = 1; i <= 6; ++i)
        odml_at.push_back(odml_id_overwritten.find("frame " + std::to_string(i)) - 8);
    odml_id_overwritten.replace(odml_at[2], 4, "x0dc");
    // An OpenDML file whose frame 1 holds in its data what looks like a frame chunk header
    // of 56 bytes, reaching over frame chunks 3 and 4; frame chunk 2 damaged (id and size
    // unreadable), and entry 3 naming that header in place of its chunk, with its own 7
    // bytes: the entry is damaged, and nothing the file holds stands where it points.
    OpenDML_Avi odml_look_alike = odml_six;
    odml_look_alike.frames[0] = "00dc" + riff_builder::le32(56) + "frame 1";
    std::string look_alike_named = opendml_avi(odml_look_alike);
    std::vector<std::size_t> look_alike_at;
    for (int i = 1; i <= 6; ++i)
        look_alike_at.push_back(look_alike_named.find("frame " + std::to_string(i)) - 8);
    look_alike_at[0] -= 8;
    look_alike_named = opendml_entry_moved(
        look_alike_named, 0, 2,
        static_cast<int32_t>(look_alike_at[0] + 8) - static_cast<int32_t>(look_alike_at[2]));
    // An OpenDML file of two RIFF lists whose header list's size and first movi list's size
    // run past the end of the file (the header list holds the movi list by its size), frame
    // chunk 3 (the AVIX list's first) damaged, its entry kept: the first movi list ends
    // where the AVIX list begins, and frame 3's bytes are damaged bytes.
    OpenDML_Avi odml_header_over = odml_six;
    odml_header_over.in_first = 2;
    odml_header_over.damaged = {{.frame = 2}};
    std::string header_over_movi = opendml_avi(odml_header_over);
    header_over_movi.replace(16, 4, riff_builder::le32(0x0100'0000));
    header_over_movi.replace(header_over_movi.find("movi") - 4, 4, riff_builder::le32(0x1000'0000));
    std::vector<std::size_t> header_over_at;
    for (int i = 1; i <= 6; ++i)
        header_over_at.push_back(header_over_movi.find("frame " + std::to_string(i)) - 8);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> chunks;  // where the frame chunks stand
        std::vector<int> places;
        bool stops;
        std::size_t unread = 0;  // places listed behind those read
    };
    const std::vector<int> every{1, 2, 3, 4, 5, 6};
    const std::vector<Case> cases = {
        {"intact", whole, at, every, false},
        {"intact, frame 3 repeated and the last left out", whole, at, {1, 2, 2, 3, 4, 5}, true},
        {"intact, a place more", whole, at, {1, 2, 3, 4, 5, 6, Told_Damaged}, true},
        {"entry 3 lost, the counts one less", avi_frame_counts(avi_entry_removed(whole, 3), 5), at,
         every, false},
        {"entry 3 lost, its chunk left out",
         avi_entry_removed(whole, 3),
         at,
         {1, 2, 4, 5, 6},
         true},
        {"entry 3 lost, its chunk told as damaged",
         avi_entry_removed(whole, 3),
         at,
         {1, 2, Told_Damaged, 4, 5, 6},
         true},
        {"entry 3 some bytes off", avi_entry_moved(whole, 3, avi_entry_offset(whole, 3) + 8), at,
         every, false},
        {"entry 3 some bytes off, told",
         avi_entry_moved(whole, 3, avi_entry_offset(whole, 3) + 8),
         at,
         {1, 2, Told_No_Frame, 4, 5, 6},
         true},
        {"entries 4 and 5 name chunk 3", avi_entry_copied(avi_entry_copied(whole, 4, 3), 5, 3), at,
         every, false},
        {"entries 4 and 5 name chunk 3, shown twice more",
         avi_entry_copied(avi_entry_copied(whole, 4, 3), 5, 3),
         at,
         {1, 2, 3, 3, 4, 5, 6},
         true},
        {"a writer's repeat", writers_repeat, five_at, {1, 2, 2, 3, 4, 5}, false},
        {"a writer's repeat, the counts one less",
         avi_frame_counts(writers_repeat, 5),
         five_at,
         {1, 2, 2, 3, 4, 5},
         false},
        {"a writer's repeat beside a lost entry, 6 counted",
         avi_frame_counts(avi_entry_copied(small_avi(five), 3, 2), 6),
         five_at,
         {1, 2, 2, 3, 4, 5},
         false},
        {"frame 2 dropped, chunk 4 damaged",
         dropped_and_damaged,
         dropped_at,
         {1, Told_Dropped, 3, Told_Damaged, 5, 6},
         false},
        {"frame 2 dropped, chunk 4 damaged, told twice",
         dropped_and_damaged,
         dropped_at,
         {1, Told_Dropped, 3, Told_Damaged, Told_Damaged, 5, 6},
         true},
        {"frame 2 dropped and left out, chunk 4 damaged",
         dropped_and_damaged,
         dropped_at,
         {1, 3, Told_Damaged, 5, 6},
         true},
        {"sound chunk 3 damaged, entry 4 lost", sound_damaged, at, every, false},
        {"sound chunk 3 damaged, entry 4 lost, a damaged place there",
         sound_damaged,
         at,
         {1, 2, 3, Told_Damaged, 4, 5},
         true},
        {"intact, the last frame shown twice", whole, at, {1, 2, 3, 4, 5, 6, 6}, true},
        {"chunk 3 damaged, its place told",
         third_damaged,
         at,
         {1, 2, Told_Damaged, 4, 5, 6},
         false},
        {"chunk 3 damaged, its place left out", third_damaged, at, {1, 2, 4, 5, 6}, true},
        // Its entry kept and the header counting one frame fewer: the entry keeps its place,
        // told as damaged, on top of what the counts give.
        {"chunk 3 damaged, its entry kept, the counts one less, its place told",
         avi_frame_counts(avi_chunk_id(whole, 3, riff_builder::Unprintable), 5),
         at,
         {1, 2, Told_Damaged, 4, 5, 6},
         false},
        {"chunk 3 damaged, its entry kept, the counts one less, a damaged place more",
         avi_frame_counts(avi_chunk_id(whole, 3, riff_builder::Unprintable), 5),
         at,
         {1, 2, Told_Damaged, 4, 5, 6, Told_Damaged},
         true},
        {"a repeat beside a damaged chunk, each at its place",
         repeat_beside_damaged,
         at,
         {1, 2, 3, 4, Told_Damaged, 6},
         false},
        {"a repeat beside a damaged chunk, the repeat shown",
         repeat_beside_damaged,
         at,
         {1, 2, 2, 3, 4, 6},
         true},
        {"a frame chunk's room of damaged bytes, its place told",
         unread_between,
         moved_on(2 * garbage.size()),
         {1, 2, Told_Damaged, 3, 4, 5, 6},
         false},
        {"a frame chunk's room of damaged bytes, no place kept", unread_between,
         moved_on(2 * garbage.size()), every, true},
        {"a chunk of a few bytes no entry names, shown at no place", few_bytes_unnamed,
         moved_on(few_bytes.size()), every, false},
        {"a frame chunk no entry names, shown at no place", frame_unnamed,
         moved_on(8 + six.frames[2].size()), every, true},
        {"damaged bytes split by a whole sound chunk, no place kept", split_by_sound,
         moved_on(2 * garbage.size() + sound_between.size()), every, false},
        {"damaged bytes told by a smaller frame chunk behind damage, unread",
         smaller_behind_damage,
         moved_on(two_smaller.size()),
         {1, 2, Told_Damaged, Told_Damaged, 3, 4},
         false,
         3},
        {"damaged bytes told past the room of a smaller frame chunk behind damage",
         smaller_behind_damage,
         moved_on(two_smaller.size()),
         {1, 2, Told_Damaged, Told_Damaged, Told_Damaged, 3, 4},
         true,
         3},
        {"damaged bytes told by a chunk of a few bytes behind damage, unread",
         few_behind_damage,
         moved_on(4 * few_bytes.size()),
         {1, 2, Told_Damaged, Told_Damaged, Told_Damaged, Told_Damaged, 3, 4},
         false,
         3},
        {"frames of two sizes, damaged bytes with room for a smaller one only, no place kept",
         two_sizes(room_for_smaller),
         two_sizes_at(room_for_smaller),
         {1, 2, 3, 4, 5, 6, 7},
         false},
        {"frames of two sizes, damaged bytes with room for two larger ones, no place kept",
         two_sizes(room_for_two),
         two_sizes_at(room_for_two),
         {1, 2, 3, 4, 5, 6, 7},
         true},
        // Entry 3 a copy of entry 2, so that the smaller chunk stands unnamed beside the
        // repeat: the chunks account for the 8 counted only by the smaller chunk's measure
        // of the damaged bytes, so the file does not say the repeat stands for no frame.
        {"frames of two sizes, a repeat beside an unnamed chunk, damaged bytes with room for a "
         "smaller one only, the repeat shown",
         avi_entry_copied(two_sizes(room_for_smaller), 3, 2),
         two_sizes_at(room_for_smaller),
         {1, 2, 2, 3, 4, 5, 6, 7},
         false},
        {"frames of two sizes, a repeat beside an unnamed chunk, damaged bytes with room for two "
         "larger ones, the repeat shown",
         avi_entry_copied(two_sizes(room_for_two), 3, 2),
         two_sizes_at(room_for_two),
         {1, 2, 2, 3, 4, 5, 6, 7},
         true},
        {"OpenDML: chunk 2 damaged, chunk 3's id overwritten, both entries kept, both told",
         odml_id_overwritten,
         odml_at,
         {1, Told_Damaged, Told_Damaged, 4, 5, 6},
         false},
        {"OpenDML: an entry naming a look-alike header in frame 1's data, each whole chunk at "
         "its place",
         look_alike_named,
         look_alike_at,
         {1, Told_Damaged, 3, 4, 5, 6},
         false},
        {"OpenDML: an entry naming a look-alike header in frame 1's data, shown as a frame",
         look_alike_named,
         {look_alike_at[0], look_alike_at[2], look_alike_at[0] + 8, look_alike_at[3],
          look_alike_at[4], look_alike_at[5]},
         {1, Told_No_Frame, 2, 3, 4, 5, 6},
         true},
        {"OpenDML: the header list reaching over the first movi list, chunk 3 damaged, its place "
         "told",
         header_over_movi,
         header_over_at,
         {1, 2, Told_Damaged, 4, 5, 6},
         false},
        {"OpenDML: the header list reaching over the first movi list, chunk 3 damaged, told twice",
         header_over_movi,
         header_over_at,
         {1, 2, Told_Damaged, Told_Damaged, 4, 5, 6},
         true},
        {"OpenDML: chunk 2 damaged, chunk 3's id overwritten, a damaged place more",
         odml_id_overwritten,
         odml_at,
         {1, Told_Damaged, Told_Damaged, Told_Damaged, 4, 5, 6},
         true},
    };
    for (const Case& c : cases) {
        fuzz_targets::Recording_Places recording;
        recording.frames = static_cast<int32_t>(c.places.size() + c.unread);
        for (const int place : c.places) {
            fuzz_targets::Place_Read& read = recording.read.emplace_back();
            if (place > 0) read.chunk = c.chunks.at(static_cast<std::size_t>(place - 1));
            read.damaged = place == Told_Damaged;
            read.dropped = place == Told_Dropped;
        }
        std::string stop;
        try {
            fuzz_targets::Require_Frames_At_Their_Places(c.bytes, recording);
        } catch (const fuzz_targets::Fuzz_Failure& failure) {
            stop = failure.what();
        }
        EXPECT_EQ(!stop.empty(), c.stops) << c.name << ": " << stop;
    }
}
