#pragma once
// The AVI fuzz check's judgement of the places of a recording: each frame the program
// shows is the whole frame chunk standing at its place, a place is told only where no
// whole frame chunk stands, and the program lists no more places than the file's counts
// and whole chunks give. Throws Fuzz_Failure with the first place found wrong.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_targets {

// What reading one place of the recording gave.
struct Place_Read {
    // Where the header of the chunk whose data was shown stands (from 0); none when the
    // place was told with a message.
    std::optional<std::size_t> chunk;
    // The bytes shown (as an index entry gives them, which may differ from the chunk's
    // header); 0 where not known, the chunk's header then giving them.
    std::size_t length = 0;
    bool damaged = false;  // told: the file is damaged at its place
    bool dropped = false;  // told: the camera dropped the frame
};

// What the program made of the file.
struct Recording_Places {
    int32_t frames = 0;            // the places it lists
    std::vector<Place_Read> read;  // the first of them (or all), read in order
    int64_t told_missing = 0;      // frames the opening said it cannot show
    // Places behind those read that it keeps for entries it cannot read (told when read).
    std::size_t unreadable_unread = 0;
};

void Require_Frames_At_Their_Places(std::string_view file, const Recording_Places& recording);

}  // namespace fuzz_targets
