#pragma once
// One run of the kill test: the writer process (recording_kill_writer) writes a heat file
// and is killed with SIGKILL after a given time; then the file is opened again and
// checked: it opens, offers every frame whose append had returned, with the bytes that
// were appended, and its header is the last one whose rewrite had returned or the one
// being written when the kill came.
#include <string>

namespace kill_test {

struct Kill_Outcome {
    bool started = false;   // the writer had made the file when it was killed
    int appended = 0;       // appends that had returned
    int rewrites_done = 0;  // header rewrites that had returned
    std::string problem;    // what is wrong with the file; empty when it is sound
};

// How the writer's header rewrites reach the disk: synced before each returns, or with
// their syncs left to the background as the capture window's release does.
enum class Header_Sync { In_The_Rewrite, In_The_Background };

// Runs the writer at `writer` on `recording` (frames from the raw PAL DV file `dv`),
// kills it `delay_us` microseconds after it made the file and checks what it left.
Kill_Outcome Kill_And_Check(const std::string& writer, const std::string& recording,
                            const std::string& dv, int delay_us,
                            Header_Sync sync = Header_Sync::In_The_Rewrite);

}  // namespace kill_test
