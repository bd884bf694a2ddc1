#include "platform/control_box.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/control_box_phidget.h"
#include "platform/control_box_simulated.h"
#include "platform/control_box_socket.h"
#include "platform/vb_error.h"

namespace platform::control_box {
namespace detail {

// The simulated library with its one box, shared by every kit object.
struct Box_State {
    bool installed = true;
    std::optional<std::string> version = std::string(simulated::standard_version);
    bool plugged = false;
    int32_t serial = simulated::standard_serial;
    std::array<bool, input_count> inputs{};
    std::array<bool, output_count> outputs{};
    std::vector<Interface_Kit*> kits;  // every kit object alive, open or not
    std::function<void(int32_t, bool)> output_hook;

    // Delivers a signal to a kit through its event loop, with the inputs as they are now,
    // after the change it tells of: changes that come together are handled one by one, each
    // seeing the box as it was after it. A kit closed or destroyed in between hears nothing.
    template <class F>
    static void post(Interface_Kit* kit, F send) {
        QPointer<Interface_Kit> guard(kit);
        QMetaObject::invokeMethod(
            kit,
            [guard, send, inputs = kit->box_->inputs] {
                if (!guard || !guard->attached()) return;
                guard->inputs_ = inputs;
                send(*guard);
            },
            Qt::QueuedConnection);
    }

    void attach_kits() {
        for (Interface_Kit* kit : kits)
            if (kit->attached()) post(kit, [](Interface_Kit& k) { emit k.attach(); });
    }

    // A detach reaches every kit still open when it is delivered, also when the box
    // came back in between (its attach follows).
    void detach_kits() {
        for (Interface_Kit* kit : kits) {
            if (!kit->takes(serial)) continue;
            QPointer<Interface_Kit> guard(kit);
            QMetaObject::invokeMethod(
                kit,
                [guard, inputs = inputs] {
                    if (!guard || !guard->is_open()) return;
                    guard->inputs_ = inputs;
                    emit guard->detach();
                },
                Qt::QueuedConnection);
        }
    }
};

std::shared_ptr<Box_State> shared_box() {
    // Kits keep the state alive, so it outlives every kit, also at program end.
    static const auto box = std::make_shared<Box_State>();
    return box;
}

}  // namespace detail

namespace {

void check_index(int32_t index, int32_t count) {
    if (index < 0 || index >= count) raise_error(errors::Out_of_bounds, "Index out of Bounds");
}

}  // namespace

Interface_Kit::Interface_Kit(std::shared_ptr<detail::Box_State> box) : box_(std::move(box)) {
    box_->kits.push_back(this);
}

Interface_Kit::~Interface_Kit() {
    std::erase(box_->kits, this);
}

void Interface_Kit::open(int32_t serial) {
    if (open_) return;
    open_ = true;
    wanted_serial_ = serial;
    inputs_ = box_->inputs;
    if (attached()) detail::Box_State::post(this, [](Interface_Kit& k) { emit k.attach(); });
}

void Interface_Kit::close() {
    open_ = false;
}

bool Interface_Kit::takes(int32_t box_serial) const {
    return open_ && (wanted_serial_ <= 0 || wanted_serial_ == box_serial);
}

bool Interface_Kit::attached() const {
    return box_->plugged && takes(box_->serial);
}

int32_t Interface_Kit::serial_number() const {
    if (!attached()) raise_error(errors::Not_attached, "Phidget not physically attached");
    return box_->serial;
}

bool Interface_Kit::input_state(int32_t index) const {
    if (!attached()) raise_error(errors::Not_attached, "Phidget not physically attached");
    check_index(index, input_count);
    return inputs_[static_cast<std::size_t>(index)];
}

bool Interface_Kit::output_state(int32_t index) const {
    if (!attached()) raise_error(errors::Not_attached, "Phidget not physically attached");
    check_index(index, output_count);
    return box_->outputs[static_cast<std::size_t>(index)];
}

void Interface_Kit::set_output_state(int32_t index, bool state) {
    if (!attached()) raise_error(errors::Not_attached, "Phidget not physically attached");
    check_index(index, output_count);
    box_->outputs[static_cast<std::size_t>(index)] = state;
    if (box_->output_hook) box_->output_hook(index, state);
}

std::string Interface_Kit::library_version() const {
    if (!box_->version) raise_error(errors::Unexpected, "Unexpected Error");
    return *box_->version;
}

namespace detail {

void set_output_hook(std::function<void(int32_t, bool)> hook) {
    shared_box()->output_hook = std::move(hook);
}

}  // namespace detail

std::unique_ptr<Interface_Kit> create_interface_kit() {
    // The outside ways in: the local socket (again at the runtime folder of now) and a real
    // kit when its library is installed. Neither failing stops the box.
    socket::listen();
    phidget::start();
    auto box = detail::shared_box();
    if (!box->installed) {
        raise_error(errors::Cannot_create_object,
                    "ActiveX component can't create object: the control-box library is not "
                    "installed");
    }
    return std::make_unique<Interface_Kit>(std::move(box));
}

namespace simulated {

void reset() {
    unplug();
    auto& box = *detail::shared_box();
    box.installed = true;
    box.version = std::string(standard_version);
    box.serial = standard_serial;
}

void set_library_installed(bool installed) {
    detail::shared_box()->installed = installed;
}

bool library_installed() {
    return detail::shared_box()->installed;
}

void set_library_version(std::optional<std::string> version) {
    detail::shared_box()->version = std::move(version);
}

void plug_in(int32_t serial) {
    auto& box = *detail::shared_box();
    if (box.plugged) unplug();
    box.plugged = true;
    box.serial = serial;
    box.attach_kits();
}

void unplug() {
    auto& box = *detail::shared_box();
    if (!box.plugged) return;
    box.plugged = false;
    box.inputs.fill(false);
    box.outputs.fill(false);
    box.detach_kits();
}

bool plugged_in() {
    return detail::shared_box()->plugged;
}

void set_input(int32_t index, bool state) {
    check_index(index, input_count);
    auto& box = *detail::shared_box();
    auto& input = box.inputs[static_cast<std::size_t>(index)];
    if (input == state) return;
    input = state;
    if (!box.plugged) return;
    for (Interface_Kit* kit : box.kits) {
        if (!kit->attached()) continue;
        detail::Box_State::post(
            kit, [index, state](Interface_Kit& k) { emit k.input_change(index, state); });
    }
}

bool input(int32_t index) {
    check_index(index, input_count);
    return detail::shared_box()->inputs[static_cast<std::size_t>(index)];
}

bool output(int32_t index) {
    check_index(index, output_count);
    return detail::shared_box()->outputs[static_cast<std::size_t>(index)];
}

}  // namespace simulated
}  // namespace platform::control_box
