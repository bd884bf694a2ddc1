/*
 * Feeds the events of a real kit into the shared simulated box and copies one output back to the
 * kit. start loads the library, creates the channels and registers the callbacks before it opens
 * anything. A callback takes what it needs from its channel and posts the change to the
 * application's event loop, where the simulated functions run. Function pointers and channel
 * handles sit in one static object that start fills and the callbacks read.
 */
#include "platform/control_box_phidget.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QMetaObject>

#include <array>
#include <cstdint>

#include "platform/control_box.h"
#include "platform/control_box_simulated.h"

namespace platform::control_box::phidget {
namespace {

// The few entry points of libphidget22 the kit needs, as its C interface declares them.
using Handle = void*;
using Return_Code = int;
using Attach_Callback = void (*)(Handle channel, void* context);
using State_Callback = void (*)(Handle channel, void* context, int state);

// The pointers are all null or all resolved once load returns, so one null check, as in
// library_version, tells whether the library is there.
struct Library {
    void* handle = nullptr;
    Return_Code (*input_create)(Handle*) = nullptr;
    Return_Code (*input_on_state_change)(Handle, State_Callback, void*) = nullptr;
    Return_Code (*input_get_state)(Handle, int*) = nullptr;
    Return_Code (*output_create)(Handle*) = nullptr;
    Return_Code (*output_set_state)(Handle, int) = nullptr;
    Return_Code (*set_channel)(Handle, int) = nullptr;
    Return_Code (*on_attach)(Handle, Attach_Callback, void*) = nullptr;
    Return_Code (*on_detach)(Handle, Attach_Callback, void*) = nullptr;
    Return_Code (*open)(Handle) = nullptr;
    Return_Code (*serial_number)(Handle, int32_t*) = nullptr;
    Return_Code (*version)(const char**) = nullptr;
};

// Fewer than the shared box's input_count of 8: the callbacks here set inputs 0 to 5 and leave 6
// and 7 alone.
constexpr int Inputs = 6;

// The position of a handle in inputs is its input number; input_attached finds the number by
// searching for the channel.
struct Kit {
    Library library;
    std::array<Handle, Inputs> inputs{};
    Handle lamp = nullptr;
    bool started = false;
    bool available = false;
};

Kit& kit() {
    static Kit k;
    return k;
}

template <class F>
bool resolve(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
}

bool load(Library& l) {
    for (const char* file : {"libphidget22.so.0", "libphidget22.so"}) {
        // RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call;
        // RTLD_LOCAL keeps its symbols out of the lookups of other libraries.
        l.handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (l.handle) break;
    }
    if (!l.handle) return false;
    const bool all =
        resolve(l.handle, "PhidgetDigitalInput_create", l.input_create) &&
        resolve(l.handle, "PhidgetDigitalInput_setOnStateChangeHandler", l.input_on_state_change) &&
        resolve(l.handle, "PhidgetDigitalInput_getState", l.input_get_state) &&
        resolve(l.handle, "PhidgetDigitalOutput_create", l.output_create) &&
        resolve(l.handle, "PhidgetDigitalOutput_setState", l.output_set_state) &&
        resolve(l.handle, "Phidget_setChannel", l.set_channel) &&
        resolve(l.handle, "Phidget_setOnAttachHandler", l.on_attach) &&
        resolve(l.handle, "Phidget_setOnDetachHandler", l.on_detach) &&
        resolve(l.handle, "Phidget_open", l.open) &&
        resolve(l.handle, "Phidget_getDeviceSerialNumber", l.serial_number) &&
        resolve(l.handle, "Phidget_getLibraryVersion", l.version);
    // A library that lacks one entry point counts as not installed. The reset also clears the
    // pointers already resolved, which would dangle after dlclose.
    if (!all) {
        ::dlclose(l.handle);
        l = Library{};
    }
    return all;
}

// The library calls back on threads of its own; the box is changed on the GUI thread.
template <class F>
void on_gui_thread(F change) {
    // Without an application object there is no event loop to post to, and the change is dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(change), Qt::QueuedConnection);
}

// Runs once for each input channel. The first change handled plugs the box in, and the others find
// it plugged and only add their own state: input 2 attached with state 1 ends in set_input(2,
// true). When the state cannot be read, known is false and the input stays as it is.
void input_attached(Handle channel, void*) {
    int32_t serial = 0;
    if (kit().library.serial_number(channel, &serial) != 0) return;
    int state = 0;
    const bool known = kit().library.input_get_state(channel, &state) == 0;
    on_gui_thread([serial, channel, known, state] {
        if (!simulated::plugged_in()) simulated::plug_in(serial);
        for (int i = 0; i < Inputs; ++i) {
            if (kit().inputs[static_cast<std::size_t>(i)] == channel && known)
                simulated::set_input(i, state != 0);
        }
    });
}

void input_detached(Handle channel, void*) {
    // The kit goes as a whole; its first input's channel speaks for it.
    if (channel != kit().inputs[0]) return;
    // Unplugging switches off every input and output of the shared box, so one call covers all
    // channels.
    on_gui_thread([] { simulated::unplug(); });
}

// The context is the input number that start registered with the channel, cast to a pointer and
// back.
void input_changed(Handle channel, void* context, int state) {
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(context));
    (void)channel;
    on_gui_thread([index, state] {
        // A change handled while the box is unplugged is ignored; the state is read anew when the
        // channel attaches.
        if (simulated::plugged_in()) simulated::set_input(index, state != 0);
    });
}

}  // namespace

// started is set before the first step that can fail, so a failure is final for this run and later
// calls, one for each kit created, return at once.
bool start() {
    Kit& k = kit();
    if (k.started) return k.available;
    k.started = true;
    if (!load(k.library)) return false;
    Library& l = k.library;
    for (int i = 0; i < Inputs; ++i) {
        Handle& channel = k.inputs[static_cast<std::size_t>(i)];
        if (l.input_create(&channel) != 0) return false;
        l.set_channel(channel, i);
        l.on_attach(channel, input_attached, nullptr);
        l.on_detach(channel, input_detached, nullptr);
        l.input_on_state_change(channel, input_changed,
                                reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    }
    if (l.output_create(&k.lamp) != 0) return false;
    l.set_channel(k.lamp, 0);
    // Outputs the program sets go to the kit as well.
    detail::set_output_hook([](int32_t index, bool state) {
        // Only output 0 has a channel. The other outputs live in the shared box's state alone.
        if (index == 0 && kit().lamp) kit().library.output_set_state(kit().lamp, state ? 1 : 0);
    });
    // Opening comes last because callbacks may arrive from another thread as soon as a channel is
    // open, and they need the handles and handlers in place.
    for (Handle channel : k.inputs) l.open(channel);
    l.open(k.lamp);
    k.available = true;
    return true;
}

// Needs only the loaded library, so it can still answer when start failed later, at creating a
// channel.
std::optional<std::string> library_version() {
    const Library& l = kit().library;
    if (!l.version) return std::nullopt;
    const char* text = nullptr;
    if (l.version(&text) != 0 || !text) return std::nullopt;
    return std::string(text);
}

}  // namespace platform::control_box::phidget
