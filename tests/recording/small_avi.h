#pragma once
// Small AVI recordings for tests: a header list, a movi list of frame chunks (with audio
// and text chunks behind each frame when asked) and an idx1 index on a chosen offset base.
#include <cstdint>
#include <string>
#include <vector>

#include "recording/riff_builder.h"

namespace recording_test {

enum class Base { Relative, Absolute, Movi4 };

struct Small_Avi {
    Base base = Base::Relative;
    std::vector<std::string> frames = {"frame one data", "frame two dat", "frame three"};
    bool with_audio = false;          // an "01wb" chunk and entry behind every frame
    std::vector<std::string> sounds;  // the data of those chunks (else "sound 1", "sound 2" ...)
    bool audio_unpadded = false;      // those chunks without the pad byte of an odd size
    bool with_text = false;           // an "01db" chunk and entry behind every frame
    std::vector<std::string> texts;   // the data of those chunks (else "text 1", "text 2" ...)
    std::string after_movi;           // top-level chunks between the movi list and idx1
    std::string video_id = "00dc";
    std::size_t junk_after = 0;  // data bytes of a "JUNK" chunk no entry names behind every
                                 // chunk; 0: none
    bool rec_lists = false;      // each frame's chunks in a "rec " list, named by an entry
    // Chunks (whole, as bytes) that no entry names, behind the chunks of each frame (from
    // the first).
    std::vector<std::string> unnamed_after;
};

// A small AVI of the given shape: the header list, the movi list and an idx1 index.
inline std::string small_avi(const Small_Avi& s) {
    using namespace riff_builder;
    // Declared here, so that recording_test::le32 (a reader) never hides the writer.
    using riff_builder::le32;
    const Main_Header main{
        .total_frames = static_cast<uint32_t>(s.frames.size()), .width = 720, .height = 576};
    const std::string strl = list(
        "strl",
        strh(s.base == Base::Movi4 ? "iavs" : "vids", "dvsd") +
            chunk("strf", bitmap_header({.width = 720, .height = 576, .compression = "dvsd"})));
    const std::string hdrl = list("hdrl", avih(main) + strl);
    const int64_t movi = 12 + static_cast<int64_t>(hdrl.size()) + 8;  // the "movi" code

    std::string chunks;
    std::string index;
    const auto add = [&](const std::string& id, const std::string& data) {
        const int64_t at = movi + 4 + static_cast<int64_t>(chunks.size());
        int64_t offset = at - movi;
        if (s.base == Base::Absolute) offset = at;
        if (s.base == Base::Movi4) offset = at - movi - 4;
        index += id + riff_builder::le32(0x10) + riff_builder::le32(static_cast<uint32_t>(offset)) +
                 riff_builder::le32(static_cast<uint32_t>(data.size()));
        chunks += s.audio_unpadded && id == "01wb"
                      ? id + riff_builder::le32(static_cast<uint32_t>(data.size())) + data
                      : chunk(id, data);
        if (s.junk_after > 0) chunks += chunk("JUNK", std::string(s.junk_after, '\0'));
    };
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        std::size_t rec = 0;
        if (s.rec_lists) {
            // The list's entry gives its place; its size is written behind its chunks.
            rec = chunks.size();
            const int64_t at = movi + 4 + static_cast<int64_t>(rec);
            const int64_t offset = s.base == Base::Absolute ? at
                                   : s.base == Base::Movi4  ? at - movi - 4
                                                            : at - movi;
            index += "rec " + riff_builder::le32(0) +
                     riff_builder::le32(static_cast<uint32_t>(offset)) + riff_builder::le32(0);
            chunks += "LIST" + riff_builder::le32(0) + "rec ";
        }
        add(s.video_id, s.frames[i]);
        if (s.with_audio)
            add("01wb", i < s.sounds.size() ? s.sounds[i] : "sound " + std::to_string(i + 1));
        if (s.with_text) {
            add("01db", i < s.texts.size() ? s.texts[i] : "text " + std::to_string(i + 1));
        }
        if (s.rec_lists) {
            chunks.replace(rec + 4, 4,
                           riff_builder::le32(static_cast<uint32_t>(chunks.size() - rec - 8)));
        }
        if (i < s.unnamed_after.size()) chunks += s.unnamed_after[i];
    }
    return riff_avi(hdrl + list("movi", chunks) + s.after_movi + chunk("idx1", index));
}

}  // namespace recording_test
