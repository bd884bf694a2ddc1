#pragma once
// The name tables of the AVI information reader: video codec FourCCs, wave format tags
// and INFO list codes, each with a readable description.
#include <cstdint>
#include <span>
#include <string_view>

namespace clsAVIInfo_tables {

// One row of the codec list, in the list's fixed order. An empty description repeats
// the description of the row before it.
struct Codec_Entry {
    std::string_view code;  // four characters; the first row is four NUL characters
    std::string_view description;
};

// The 236 rows of the codec list.
std::span<const Codec_Entry> Codec_List();

// The description of a wave format tag; "Unknown audio format" for a tag not listed.
std::string_view Wave_Format_Name(uint16_t tag);

// The readable name of an INFO list code ("ISFT" -> "Software"); empty when the code is
// not listed.
std::string_view Info_Code_Name(std::string_view code);

}  // namespace clsAVIInfo_tables
