#pragma once
// The control box: an interface kit with digital inputs (start contact, arm switch,
// buttons, capture switch) and digital outputs (lamp). A program object opens the kit,
// reads its serial number, inputs and outputs, sets outputs, reads the box library's
// version text, and hears about the box through three signals: attach, detach and
// input change.
//
// The kits are served by one shared box (control_box_simulated.h), which tests drive
// directly, outside adapters and scripts through the local socket (control_box_socket.h)
// and a real Phidget kit through libphidget22 when it is installed (control_box_phidget.h).
// Creating a kit starts the socket and looks for the vendor's library. Signals are delivered
// through the event loop of the kit's thread (as a real box's events arrive between other window
// events), so a test lets pending events run before it looks for them.
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::control_box {

inline constexpr int32_t input_count = 8;
inline constexpr int32_t output_count = 8;

// Error numbers the box library raises (as VbError).
namespace errors {
inline constexpr int32_t Unexpected = 3;              // "Unexpected Error"
inline constexpr int32_t Not_attached = 5;            // "Phidget not physically attached"
inline constexpr int32_t Out_of_bounds = 14;          // "Index out of Bounds"
inline constexpr int32_t Cannot_create_object = 429;  // the library is not installed
}  // namespace errors

namespace detail {
struct Box_State;
// Where the outputs the program sets go besides the box's state: a real kit's driver
// installs this (an empty function removes it).
void set_output_hook(std::function<void(int32_t index, bool state)> hook);
}  // namespace detail

// One kit object of the box library.
class Interface_Kit : public QObject {
    Q_OBJECT
  public:
    // Made by create_interface_kit.
    explicit Interface_Kit(std::shared_ptr<detail::Box_State> box);
    ~Interface_Kit() override;
    Interface_Kit(const Interface_Kit&) = delete;
    Interface_Kit& operator=(const Interface_Kit&) = delete;

    // Starts listening for a box: serial 0 or below takes any box, a positive serial
    // only the box with that number. When the box is there, attach follows.
    void open(int32_t serial = 0);
    // Stops listening; no signal comes after it.
    void close();
    bool is_open() const { return open_; }

    // True while the kit is open and its box is plugged in.
    bool attached() const;

    // The following raise VbError Not_attached while the box is not attached, and
    // Out_of_bounds for an index outside 0 .. count - 1. Inputs read as this kit last heard
    // of them (see inputs_).
    int32_t serial_number() const;
    bool input_state(int32_t index) const;
    bool output_state(int32_t index) const;
    void set_output_state(int32_t index, bool state);

    // The box library's version text; raises VbError Unexpected when the library cannot
    // tell it.
    std::string library_version() const;

  signals:
    void attach();
    void detach();
    void input_change(int32_t index, bool new_state);

  private:
    friend struct detail::Box_State;
    // Open and listening for a box of that serial number.
    bool takes(int32_t box_serial) const;

    std::shared_ptr<detail::Box_State> box_;
    // The inputs as this kit last heard of them: after the change its signal tells of
    // while that signal is handled, also when later changes already wait behind it.
    std::array<bool, input_count> inputs_{};
    bool open_ = false;
    int32_t wanted_serial_ = 0;
};

// Creates a kit object; raises VbError Cannot_create_object when the box library is not
// installed.
std::unique_ptr<Interface_Kit> create_interface_kit();

}  // namespace platform::control_box
