/*
 * Plays a simulated control box against interface kits and checks the signals, states and errors
 * the kits give. The box is one shared state that several kits can open at once. Its changes reach
 * a kit's handlers when the Qt event loop runs, so a test changes the box, calls deliver() and
 * then compares the recorded texts. Errors and output changes need no event loop and show at once.
 */
#include "platform/control_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/control_box_simulated.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

namespace box = platform::control_box;
namespace sim = platform::control_box::simulated;

// Records the signals of one kit as texts ("attach", "detach", "input 2 on").
struct Kit_Events {
    // The lambdas hold `this` and no context object ends the connections, so a recorder must stay
    // at its address and outlive the deliveries from its kit.
    explicit Kit_Events(box::Interface_Kit& kit) {
        QObject::connect(&kit, &box::Interface_Kit::attach, [this] { seen.push_back("attach"); });
        QObject::connect(&kit, &box::Interface_Kit::detach, [this] { seen.push_back("detach"); });
        QObject::connect(&kit, &box::Interface_Kit::input_change, [this](int32_t i, bool on) {
            seen.push_back("input " + std::to_string(i) + (on ? " on" : " off"));
        });
    }
    std::vector<std::string> seen;
};

// Hands the signals waiting in Qt's queue to their handlers.
void deliver() {
    QCoreApplication::processEvents();
}

// Turns a thrown VbError into its number, with 0 for a call that went through. Exceptions of other
// types pass on and fail the test.
int32_t error_number(auto&& call) {
    try {
        call();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Control_Box_Test : public test_support::Temp_Home_Test {};

TEST_F(Control_Box_Test, KitHearsAttachInputChangesAndDetachThroughTheEventLoop) {
    auto kit = box::create_interface_kit();
    Kit_Events events(*kit);
    kit->open(0);
    deliver();
    EXPECT_TRUE(events.seen.empty()) << "no box plugged in yet";
    EXPECT_FALSE(kit->attached());

    sim::plug_in(4711);
    EXPECT_TRUE(events.seen.empty()) << "signals wait for the event loop";
    deliver();
    EXPECT_TRUE(kit->attached());
    EXPECT_EQ(kit->serial_number(), 4711);

    sim::set_input(1, true);
    sim::set_input(1, true);  // no change, no signal
    // On and off again before one delivery: both changes are heard, although the input ends as it
    // began.
    sim::set_input(5, true);
    sim::set_input(5, false);
    deliver();
    EXPECT_TRUE(kit->input_state(1));
    EXPECT_FALSE(kit->input_state(5));

    sim::unplug();
    deliver();
    EXPECT_FALSE(kit->attached());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"attach", "input 1 on", "input 5 on",
                                                     "input 5 off", "detach"}));
    EXPECT_FALSE(sim::input(1)) << "unplugging switches the inputs off";
}

TEST_F(Control_Box_Test, OutputsReachTheBoxOnlyWhileAttached) {
    auto kit = box::create_interface_kit();
    kit->open(0);
    // Index 0 is in range, so the error can come only from the missing box.
    EXPECT_EQ(error_number([&] { kit->set_output_state(0, true); }), box::errors::Not_attached);
    EXPECT_EQ(error_number([&] { (void)kit->input_state(0); }), box::errors::Not_attached);
    EXPECT_EQ(error_number([&] { (void)kit->serial_number(); }), box::errors::Not_attached);

    sim::plug_in();
    // Works without deliver(): the kit can use the box as soon as it is plugged in, and just the
    // signals wait.
    kit->set_output_state(0, true);
    EXPECT_TRUE(sim::output(0));
    EXPECT_TRUE(kit->output_state(0));
    EXPECT_EQ(kit->serial_number(), sim::standard_serial);
    // output_count is the first index past the end and -1 the one before the start. The simulated
    // side keeps the same upper limit for its inputs.
    EXPECT_EQ(error_number([&] { kit->set_output_state(box::output_count, true); }),
              box::errors::Out_of_bounds);
    EXPECT_EQ(error_number([&] { (void)kit->input_state(-1); }), box::errors::Out_of_bounds);
    EXPECT_EQ(error_number([] { sim::set_input(box::input_count, true); }),
              box::errors::Out_of_bounds);

    sim::unplug();
    EXPECT_FALSE(sim::output(0)) << "a box that goes away comes back with its outputs off";
}

TEST_F(Control_Box_Test, KitOpenedOnAPluggedBoxHearsAttachAndEveryOpenKitHearsInputs) {
    sim::plug_in();
    auto first = box::create_interface_kit();
    auto second = box::create_interface_kit();
    auto unopened = box::create_interface_kit();
    Kit_Events a(*first), b(*second), c(*unopened);
    // Opening a kit on a box already plugged in still brings an attach signal. 0 matches whatever
    // box there is, while the second kit names the serial number that plug_in() uses by default.
    first->open(0);
    second->open(sim::standard_serial);
    deliver();
    sim::set_input(2, true);
    deliver();
    EXPECT_EQ(a.seen, (std::vector<std::string>{"attach", "input 2 on"}));
    EXPECT_EQ(b.seen, a.seen);
    EXPECT_TRUE(c.seen.empty());
    EXPECT_FALSE(unopened->attached());
}

TEST_F(Control_Box_Test, ChangesThatComeTogetherAreHeardEachWithTheInputsAsAfterIt) {
    sim::plug_in();
    auto kit = box::create_interface_kit();
    kit->open(0);
    deliver();
    // What a handler reads of inputs 0 and 1 while it hears each change.
    std::vector<std::string> read;
    // Reads the inputs through the kit inside the handler, so the test sees what a real handler
    // would see at that moment.
    QObject::connect(kit.get(), &box::Interface_Kit::input_change, [&](int32_t i, bool on) {
        read.push_back(std::to_string(i) + (on ? " on: " : " off: ") +
                       (kit->input_state(0) ? "1" : "0") + (kit->input_state(1) ? "1" : "0"));
    });
    sim::set_input(1, true);  // arm, then the contact, before either is delivered
    sim::set_input(0, true);
    sim::set_input(1, false);
    deliver();
    // The pair goes 01, 11, 10 as the three changes are applied one by one. Reading the box's
    // final state each time would give 10 three times.
    EXPECT_EQ(read, (std::vector<std::string>{"1 on: 01", "0 on: 11", "1 off: 10"}));
    EXPECT_TRUE(kit->input_state(0));
    EXPECT_FALSE(kit->input_state(1));
}

TEST_F(Control_Box_Test, KitForAnotherSerialNumberStaysDetached) {
    auto kit = box::create_interface_kit();
    Kit_Events events(*kit);
    // 99 does not match the box's 100, so neither the attach nor the input change may reach this
    // kit.
    kit->open(99);
    sim::plug_in(100);
    sim::set_input(0, true);
    deliver();
    EXPECT_FALSE(kit->attached());
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(Control_Box_Test, ClosedOrDestroyedKitHearsNothingMore) {
    sim::plug_in();
    auto kit = box::create_interface_kit();
    Kit_Events events(*kit);
    kit->open(0);
    sim::set_input(0, true);
    // The attach from open() and the input change are both still queued here, and close() has to
    // keep both from the handlers.
    kit->close();  // before the pending signals are delivered
    deliver();
    EXPECT_TRUE(events.seen.empty());

    auto gone = box::create_interface_kit();
    gone->open(0);
    sim::set_input(0, false);
    // Destroys the kit with a change still queued, so delivery has to pass over a kit that is
    // gone.
    gone.reset();
    EXPECT_NO_FATAL_FAILURE(deliver());
}

TEST_F(Control_Box_Test, LibraryVersionAndMissingLibrary) {
    auto kit = box::create_interface_kit();
    const std::string version = kit->library_version();
    EXPECT_NE(version.find("Phidget COM Library 2.1.6"), std::string::npos);
    EXPECT_NE(version.find("Phidget21 - Version 2.1.6"), std::string::npos);

    // With no version to report, the kit can still be made and the query is what fails. A text set
    // here comes back unaltered.
    sim::set_library_version(std::nullopt);
    EXPECT_EQ(error_number([&] { (void)kit->library_version(); }), box::errors::Unexpected);
    sim::set_library_version("Phidget21 - Version 2.1.4");
    EXPECT_EQ(kit->library_version(), "Phidget21 - Version 2.1.4");

    // A library that is not installed fails earlier, when the kit is created.
    sim::set_library_installed(false);
    EXPECT_EQ(error_number([] { (void)box::create_interface_kit(); }),
              box::errors::Cannot_create_object);
    sim::reset();
    EXPECT_TRUE(sim::library_installed());
    EXPECT_NE(box::create_interface_kit(), nullptr);
}

}  // namespace
