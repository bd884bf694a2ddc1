// libFuzzer's entry for one fuzz target (KESTROVA_FUZZ_TARGET names it): a check that
// fails throws, which ends the program and makes libFuzzer keep the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_targets/Fuzz_Targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_targets::Fuzz_Setup(std::filesystem::temp_directory_path() /
                             ("kestrova-fuzz-" + std::to_string(::getpid())));
    platform::prompts::set_backend(fuzz_targets::Answer_All_Prompts());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_targets::KESTROVA_FUZZ_TARGET({data, size});
    return 0;
}
