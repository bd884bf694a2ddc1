/*
 * Holds the facts about one AVI file and answers questions from them. Reading a file first empties
 * the facts through ClearInfo and then refills them, so the INFO lookups speak for the last file
 * read. The codec table is separate: it is built at the first codec question and kept from file to
 * file. The text conversions at the end depend on no file, except that GetInfoName and the reading
 * code share the FourCC conversion.
 */
#include "recording/clsAVIInfo.h"

#include <algorithm>
#include <cctype>

#include "core/Helper_Trap.h"
#include "core/Non_dependant_conversions.h"
#include "core/mTrace.h"
#include "platform/ansi_code_page.h"
#include "recording/clsAVIInfo_tables.h"

namespace {

using Helper_Trap::When;

// The helper members trap every failure, show their own message and give an empty
// result.
template <class Result, class Body>
Result trapped(const char* message, Body&& body) {
    // Value-initialised before the body runs, so a body that throws leaves an empty text or 0 to
    // be returned.
    Result result{};
    Helper_Trap::run(
        When::Always, [&] { result = body(); },
        [&](const Helper_Trap::Failure&) { return std::string(message); });
    return result;
}

// The four-iterator form of std::equal also compares lengths, so a prefix never matches a longer
// text.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which a signed char holds
        // for codes above 127; hence the cast.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Pads only: 5 gives "05", 12 gives "12". The value must not be negative; FormatTime takes the
// sign off first.
std::string duration_two_digits(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

clsAVIInfo::clsAVIInfo() {
    mTrace::Trace("*ClsAVIInfo Initialize");
}

void clsAVIInfo::ClearInfo() {
    info_list_.clear();
    // The fixed arrays are zeroed because read_file takes bit depth and channels from them even
    // when the file had no such stream; old bytes would pass as facts of the new file.
    bmi_.fill(0);
    palette_.clear();
    wave_format_.fill(0);
    avi_valid_ = false;
    iavs_ = false;
    width_ = 0;
    height_ = 0;
    frame_rate_ = 0;
    play_length_ = 0;
    num_frames_ = 0;
    num_streams_ = 0;
    has_video_ = false;
    has_audio_ = false;
    video_codec_.clear();
    audio_codec_.clear();
    bit_depth_ = 0;
    channels_ = 0;
    samples_per_sec_ = 0;
    audio_format_.clear();
    file_name_.clear();
    file_size_ = 0;
    byte_per_sec_ = 0;
    index_offset_ = 0;
    movie_offset_ = 0;
    pad_bytes_ = 0;
    riff_size_ = 0;
    aviinfo_addr_ = 0;
}

void clsAVIInfo::raise_ReadError(const std::string& message) const {
    // Calling an empty std::function throws, so an owner may leave the handler unset.
    if (ReadError) ReadError(message);
}

std::string clsAVIInfo::TrimNull(std::string_view text) {
    // Without a zero byte find gives npos, and substr then takes the whole text.
    return std::string(text.substr(0, text.find('\0')));
}

std::string clsAVIInfo::AudiCodecFromFormat(uint16_t format_tag) {
    return trapped<std::string>("Error in AudiCodecFromFormat", [&] {
        return std::string(clsAVIInfo_tables::Wave_Format_Name(format_tag));
    });
}

std::string clsAVIInfo::LongToFourCC(int32_t code) const {
    return Non_dependant::Long_to_Text(code);
}

int32_t clsAVIInfo::FourCCToLong(std::string_view text) const {
    // The length test below counts bytes in the ANSI code page, not those of the text passed in.
    const std::string bytes = platform::ansi::to_ansi(text);
    if (bytes.size() != 4) return 0;
    uint32_t value = 0;
    // Runs from the last byte to the first, so "RIFF" becomes 0x46464952 with "R" lowest.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return static_cast<int32_t>(value);
}

void clsAVIInfo::AddCodec(std::string_view code, std::string_view description) {
    Helper_Trap::run(
        When::Always,
        [&] {
            Codec_Row row;
            row.code = std::string(code.substr(0, 4));
            // Shorter codes are filled with blanks: "abc" is stored as "abc ".
            row.code.resize(4, ' ');
            // An empty description repeats the one of the row before, so the order of the table's
            // entries matters.
            row.description = description.empty() && !codecs_.empty() ? codecs_.back().description
                                                                      : std::string(description);
            codecs_.push_back(std::move(row));
        },
        [](const Helper_Trap::Failure&) { return std::string("Error an AddCodec"); });
}

void clsAVIInfo::MakeCodecList() {
    Helper_Trap::run(
        When::Always,
        [&] {
            // Emptied first so that a rebuild doubles no rows.
            codecs_.clear();
            for (const auto& entry : clsAVIInfo_tables::Codec_List())
                AddCodec(entry.code, entry.description);
        },
        [](const Helper_Trap::Failure&) { return std::string("Error in MakeCodecList"); });
}

int32_t clsAVIInfo::NumCodecs() {
    if (codecs_.empty()) MakeCodecList();
    return static_cast<int32_t>(codecs_.size());
}

std::string clsAVIInfo::CodecToName(std::string_view code) {
    return trapped<std::string>("Error in CodecToName", [&]() -> std::string {
        if (platform::ansi::to_ansi(code).size() != 4) return {};
        if (codecs_.empty()) MakeCodecList();
        for (const auto& row : codecs_) {
            if (same_ignoring_case(row.code, code)) return row.description;
        }
        return "Unknown";
    });
}

std::string clsAVIInfo::FormatTime(int32_t seconds) const {
    return trapped<std::string>("Error in FormatTime", [&]() -> std::string {
        // 64 bits wide, so that negating the lowest int32_t value cannot overflow.
        int64_t rest = seconds;
        std::string text;
        if (rest < 0) {
            text = "-";
            rest = -rest;
        }
        const int64_t days = rest / 86400;
        // Decided before the days are taken off: 86405 leaves a rest of 5, yet its hours must
        // still be shown.
        const bool with_hours = days > 0 || rest >= 3600;
        rest %= 86400;
        if (days > 0) text += std::to_string(days) + ":";
        if (with_hours) {
            const int64_t hours = rest / 3600;
            // Hours get two digits only behind days: 90061 gives "1:01:01:01".
            text += (days > 0 ? duration_two_digits(hours) : std::to_string(hours)) + ":";
        }
        rest %= 3600;
        return text + duration_two_digits(rest / 60) + ":" + duration_two_digits(rest % 60);
    });
}

int32_t clsAVIInfo::GetInfoList(std::vector<int32_t>& codes) const {
    return trapped<int32_t>("Error in GetInfoList", [&]() -> int32_t {
        if (info_list_.empty()) return 0;
        // Earlier contents of the caller's vector are replaced; the codes keep the order of the
        // file.
        codes.resize(info_list_.size());
        std::transform(info_list_.begin(), info_list_.end(), codes.begin(),
                       [](const Info_Entry& e) { return e.code; });
        return static_cast<int32_t>(info_list_.size());
    });
}

std::string clsAVIInfo::QueryInfo(int32_t code) const {
    return trapped<std::string>("Error in QueryInfo", [&]() -> std::string {
        const auto found = std::find_if(info_list_.begin(), info_list_.end(),
                                        [&](const Info_Entry& e) { return e.code == code; });
        return found == info_list_.end() ? std::string() : found->text;
    });
}

std::string clsAVIInfo::GetInfoName(int32_t code) const {
    return trapped<std::string>("Error in GetInfoName", [&]() -> std::string {
        const std::string text = LongToFourCC(code);
        if (const auto name = clsAVIInfo_tables::Info_Code_Name(text); !name.empty())
            return std::string(name);
        // Reached only for codes the table does not name: "IXYZ" gives "XYZ".
        if (!text.empty() && (text[0] == 'I' || text[0] == 'i')) return text.substr(1);
        return std::to_string(code);
    });
}
