#include "core/Non_dependant_conversions.h"

#include "platform/ansi_code_page.h"
#include "platform/vb_error.h"

namespace Non_dependant {

std::string Bool_to_Text(bool value) {
    return value ? "True" : "False";
}

bool Text_to_Bool(std::string_view text) {
    return text == "True";
}

int16_t Checked_to_Int(std::string_view text) {
    return text == "Checked" ? 1 : 0;
}

int16_t Bool_to_Int(bool value) {
    return value ? 1 : 0;
}

std::string FourCC_to_Text(int32_t code) {
    // The fourth character comes from a signed division by 2^24: negative for a high byte
    // of 0x80 or above, which is no character code.
    const int32_t highest = code / 0x1000000;
    if (highest < 0) platform::raise_error(platform::vb_err::Invalid_procedure_call);
    return Long_to_Text(code);
}

std::string Long_to_Text(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    return platform::ansi::from_ansi(std::string_view(bytes, 4));
}

}  // namespace Non_dependant
