/*
 * Hands out the MIDI backend in use: the replacement while one is set, otherwise the ALSA one,
 * built at its first use and then kept.
 */
#include "platform/midi_output.h"

#include "platform/alsa_midi_backend.h"

namespace platform::midi_output {
namespace {

std::unique_ptr<Backend>& replaced() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

Backend& built_in() {
    static const std::unique_ptr<Backend> backend = make_alsa_midi_backend();
    return *backend;
}

}  // namespace

Backend& backend() {
    if (replaced()) return *replaced();
    return built_in();
}

std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> replacement) {
    // Moved out first, so that the assignment below does not destroy the old backend.
    auto previous = std::move(replaced());
    replaced() = std::move(replacement);
    return previous;
}

std::string cut_product_name(std::string name) {
    if (name.size() <= Product_name_length) return name;
    // The first byte to drop: if a two-byte character fills bytes 30 and 31, end steps back to 30
    // and the whole character goes.
    size_t end = Product_name_length;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

}  // namespace platform::midi_output
