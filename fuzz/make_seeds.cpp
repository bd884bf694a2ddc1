// Makes the seed corpus of the fuzz targets (fuzz_targets/Fuzz_Seeds.h) from FFmpeg-made
// DV files:
//   fuzz_seed_maker <seed folder> <PAL .dv> <NTSC .dv> <PAL DV .avi> <NTSC DV .avi>
// A failure, or any message the program shows while the seeds are made, ends it with 1.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "fuzz_targets/Fuzz_Seeds.h"
#include "platform/prompts.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: " << argv[0]
                  << " <seed folder> <PAL .dv> <NTSC .dv> <PAL DV .avi> <NTSC DV .avi>\n";
        return 2;
    }
    // Failures reach this function instead of the error report.
    Module_vek_Globals::b_Compiled = false;
    std::vector<std::string> messages;
    platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
        [&](const platform::prompts::Message& message) { messages.push_back(message.text); }));
    try {
        fuzz_targets::Write_Seeds(argv[1], {argv[2], argv[3], argv[4], argv[5]});
    } catch (const std::exception& failure) {
        std::cerr << "fuzz_seed_maker: " << failure.what() << '\n';
        return 1;
    }
    for (const std::string& message : messages) {
        std::cerr << "fuzz_seed_maker: the program said: " << message << '\n';
    }
    return messages.empty() ? 0 : 1;
}
