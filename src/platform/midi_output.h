#pragma once
// MIDI output devices: list them, open one (or the MIDI mapper, which stands for the
// first output the system offers), send short messages, close. A short message is packed
// as status + 256 × first data byte + 65,536 × second data byte.
//
// The program reaches the ALSA sequencer; tests put a backend of their own in its place.
// The layer is used from the window-system thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::midi_output {

// The device id of the MIDI mapper.
inline constexpr int32_t Midi_Mapper = -1;

// Product names are at most this many characters; longer ones are cut.
inline constexpr size_t Product_name_length = 31;

class Backend {
  public:
    virtual ~Backend() = default;
    // Number of MIDI output devices (ids 0 .. count - 1).
    virtual int32_t device_count() = 0;
    // The product name of a device (or of the mapper); nothing when it cannot be asked.
    virtual std::optional<std::string> product_name(int32_t device_id) = 0;
    // Opens the device; its handle, 0 when it could not be opened.
    virtual uint32_t open(int32_t device_id) = 0;
    // Closes a device opened here; an unknown handle is ignored.
    virtual void close(uint32_t handle) = 0;
    // Sends one packed short message; on an unknown handle (0 included) nothing is sent.
    virtual void short_message(uint32_t handle, uint32_t message) = 0;
    // The text of one of the backend's error codes.
    virtual std::string error_text(int32_t code) = 0;
};

// The backend in use (the ALSA sequencer unless replaced).
Backend& backend();

// Replaces the backend (nullptr: back to the ALSA sequencer); returns the previous one,
// null when that was the built-in one.
std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> replacement);

// Cuts a product name to Product_name_length bytes, never inside a UTF-8 character.
std::string cut_product_name(std::string name);

}  // namespace platform::midi_output
