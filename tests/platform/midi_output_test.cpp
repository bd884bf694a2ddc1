#include "platform/midi_output.h"

#include <gtest/gtest.h>

namespace {

TEST(Midi_Output, ProductNamesAreCutToThirtyOneBytesOnACharacterBoundary) {
    using platform::midi_output::cut_product_name;
    EXPECT_EQ(cut_product_name("Synth"), "Synth");
    EXPECT_EQ(cut_product_name(std::string(31, 'a')), std::string(31, 'a'));
    EXPECT_EQ(cut_product_name(std::string(40, 'a')), std::string(31, 'a'));
    // "é" takes two bytes; one that would be split at byte 31 goes as a whole.
    EXPECT_EQ(cut_product_name(std::string(30, 'a') + "\xC3\xA9xyz"), std::string(30, 'a'));
    EXPECT_EQ(cut_product_name(std::string(29, 'a') + "\xC3\xA9xyz"),
              std::string(29, 'a') + "\xC3\xA9");
}

// Whatever this computer has: without a sequencer there is nothing, with one the mapper
// answers; sending on a handle never opened does nothing.
TEST(Midi_Output, TheSequencerBackendAnswersWithoutFailing) {
    auto& midi = platform::midi_output::backend();
    const int32_t count = midi.device_count();
    EXPECT_GE(count, 0);
    for (int32_t id = 0; id < count; ++id) {
        const auto name = midi.product_name(id);
        if (name) {
            EXPECT_LE(name->size(), 31u);
        }
    }
    EXPECT_FALSE(midi.product_name(count).has_value());
    EXPECT_EQ(midi.open(count), 0u);
    midi.short_message(0, 0x7F3C90);
    midi.close(12345);
    EXPECT_FALSE(midi.error_text(-2).empty());
}

}  // namespace
