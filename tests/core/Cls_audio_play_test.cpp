/*
 * Tests the MIDI output class by the messages, opens and closes it causes in a fake backend. The
 * fixture owns one record, which the fake writes to and the tests both read and use to order
 * refusals or failures. A failure comes back as an exception or as an entry in the fixture's list
 * of reports, depending largely on the b_Compiled flag. The fake has to be installed before an
 * object is made, because creation already opens a device and sends messages. The last test runs
 * without the fixture, on the system's own sequencer.
 */
#include "core/Cls_audio_play.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/midi_output.h"
#include "platform/trace_channel.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using Messages = std::vector<std::string>;

// A MIDI backend that records what reaches it; messages as "h<handle> B0 78 00".
struct Midi_Record {
    // Holds each id asked for, including opens that are then refused.
    std::vector<int32_t> opened;
    std::vector<uint32_t> closed;
    Messages sent;
    std::map<int32_t, std::string> names;  // answering devices, -1 the mapper
    int32_t device_count = 0;
    // Makes open() answer 0, which stands for no device.
    bool refuse_open = false;
    int failures_to_throw = 0;  // the next calls of the backend that fail
    std::string error_text;
};

// Keeps only a reference to the record, so the record must outlive it. Closing and fetching error
// text never use up an ordered failure; the other calls do, and they check for it before
// recording, so a failed call leaves no trace.
class Fake_Midi final : public platform::midi_output::Backend {
  public:
    explicit Fake_Midi(Midi_Record& record) : r_(record) {}
    int32_t device_count() override {
        fail_when_asked();
        return r_.device_count;
    }
    std::optional<std::string> product_name(int32_t id) override {
        fail_when_asked();
        const auto found = r_.names.find(id);
        if (found == r_.names.end()) return std::nullopt;
        return found->second;
    }
    uint32_t open(int32_t id) override {
        fail_when_asked();
        r_.opened.push_back(id);
        // A refused open uses up no number, so the next successful one continues the sequence.
        return r_.refuse_open ? 0 : next_++;
    }
    void close(uint32_t handle) override { r_.closed.push_back(handle); }
    void short_message(uint32_t handle, uint32_t message) override {
        fail_when_asked();
        char text[32];
        // The status byte is the lowest, followed by the first and second data bytes: 0x7F3C90 on
        // handle 7 becomes "h7 90 3C 7F".
        std::snprintf(text, sizeof text, "h%u %02X %02X %02X", handle, message & 0xFF,
                      (message >> 8) & 0xFF, (message >> 16) & 0xFF);
        r_.sent.push_back(text);
    }
    std::string error_text(int32_t) override { return r_.error_text; }

  private:
    void fail_when_asked() {
        if (r_.failures_to_throw == 0) return;
        // Counted down before the throw, so a value of 1 fails just the next call and those after
        // it succeed.
        --r_.failures_to_throw;
        platform::raise_error(platform::vb_err::Internal_error);
    }

    Midi_Record& r_;
    // Starts above 0 so that a real handle can't be mistaken for a refused open.
    uint32_t next_ = 7;
};

// The 32 messages of All_sounds_off on handle h.
Messages all_sounds_off(int h) {
    Messages m;
    char text[32];
    // Each channel gets controller 78 (all sound off) and then 7B (all notes off), with the
    // channel added to status B0. Channel 9 therefore gives "B9 78 00" and "B9 7B 00".
    for (int channel = 0; channel < 16; ++channel) {
        std::snprintf(text, sizeof text, "h%d %02X 78 00", h, 0xB0 + channel);
        m.push_back(text);
        std::snprintf(text, sizeof text, "h%d %02X 7B 00", h, 0xB0 + channel);
        m.push_back(text);
    }
    return m;
}

class Cls_audio_play_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // With this flag set, failing members report to the reporter below instead of throwing.
        // Tests of a development run clear it after making their object.
        Module_vek_Globals::b_Compiled = true;
        platform::midi_output::set_backend(std::make_unique<Fake_Midi>(midi));
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }
    void TearDown() override {
        // The program-wide object has to go while the fake is still installed, since its release
        // sends messages and closes its handle. Objects local to a test are already gone by now.
        Module_canoe::obj_Midi.reset();
        platform::midi_output::set_backend(nullptr);
        Temp_Home_Test::TearDown();
    }
    // A made object with the messages of its start-up forgotten.
    std::unique_ptr<Cls_audio_play> started() {
        auto midi_object = std::make_unique<Cls_audio_play>();
        // Only the messages are forgotten. The record of opens still holds the mapper's -1, and
        // the object keeps handle 7.
        midi.sent.clear();
        return midi_object;
    }

    Midi_Record midi;
    std::vector<Error_Report_Call> reports;
};

TEST_F(Cls_audio_play_Test, CreationOpensTheMapperAndSelectsProgram66) {
    auto object = std::make_unique<Cls_audio_play>();
    EXPECT_EQ(midi.opened, std::vector<int32_t>{-1});
    EXPECT_EQ(object->Handle(), 7u);
    // Bank 0 is selected first, then the program: 0x42 is 66.
    EXPECT_EQ(midi.sent, (Messages{"h7 B0 00 00", "h7 C0 42 00"}));

    midi.sent.clear();
    object.reset();
    // The release silences all channels before it closes the handle, while the messages can still
    // reach the device.
    EXPECT_EQ(midi.sent, all_sounds_off(7));
    EXPECT_EQ(midi.closed, std::vector<uint32_t>{7});
    EXPECT_TRUE(reports.empty());
}

TEST_F(Cls_audio_play_Test, CreationAndReleaseTraceTheirSteps) {
    // The listener has to exist before the object, or the first trace lines would find no
    // receiver.
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    const auto next = [&] {
        const auto line = viewer.receive();
        if (!line) return std::string("(none)");
        // Drops everything up to the last ": ", leaving the traced text with its trailing tab.
        return line->substr(line->rfind(": ") + 2);
    };
    {
        Cls_audio_play object;
        // Creation traces two closes although no device is open yet. They reach no backend: the
        // creation test finds handle 7 as the only one closed.
        for (const char* expected :
             {"*Cls_audio_play Initialize\t", "*Midi_Out_Close\t", "*Midi_Out_Close End\t",
              "*Midi_Out_Close\t", "*Midi_Out_Close End\t", "*Cls_audio_play Initialize end\t"}) {
            EXPECT_EQ(next(), expected);
        }
    }
    for (const char* expected : {"*Cls_audio_play Terminate\t", "*Midi_Out_Close\t",
                                 "*Midi_Out_Close End\t", "*Cls_audio_play Terminate end\t"}) {
        EXPECT_EQ(next(), expected);
    }
}

TEST_F(Cls_audio_play_Test, CreationWhileExitingLeavesTheDeviceClosed) {
    // Set before the object is made, as creation reads it to decide whether to open the mapper.
    Module_vek_Globals::b_Exiting = true;
    {
        Cls_audio_play object;
        EXPECT_TRUE(midi.opened.empty());
        EXPECT_EQ(object.Handle(), 0u);
        EXPECT_TRUE(midi.sent.empty());
    }
    // The release still silences, on no device: nothing is opened or closed.
    EXPECT_EQ(midi.sent, all_sounds_off(0));
    EXPECT_TRUE(midi.opened.empty());
    EXPECT_TRUE(midi.closed.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Cls_audio_play_Test, EachMemberSendsItsMessages) {
    // The channel sits in the low half of the status byte, so Note_On on channel 9 starts with 99.
    // Bend values go out low 7 bits first: Bendersub's 8000 is 62 * 128 + 64, hence 40 3E. Bend
    // multiplies its argument by 160, so 1 becomes 160 = 1 * 128 + 32, sent as 20 01, and 200
    // would be 32000 but is held at 16000.
    struct Case {
        const char* what;
        std::function<void(Cls_audio_play&)> call;
        Messages expected;
    };
    const std::vector<Case> cases = {
        {"All_Notes_off", [](auto& m) { m.All_Notes_off(3); }, {"h7 B3 78 00"}},
        {"Bendersub", [](auto& m) { m.Bendersub(2, 8000); }, {"h7 E2 40 3E"}},
        {"control_change", [](auto& m) { m.control_change(1, 7, 100); }, {"h7 B1 07 64"}},
        {"midisetrpn",
         [](auto& m) { m.midisetrpn(0xB5, 0, 1, 2, 3); },
         {"h7 B5 65 00", "h7 B5 64 01", "h7 B5 06 02", "h7 B5 26 03"}},
        {"note_off is a note-on of velocity 0",
         [](auto& m) { m.note_off(0, 60); },
         {"h7 90 3C 00"}},
        {"Note_On", [](auto& m) { m.Note_On(9, 36, 100); }, {"h7 99 24 64"}},
        {"pitch_bend", [](auto& m) { m.pitch_bend(4, 0, 64); }, {"h7 E4 00 40"}},
        {"program_change",
         [](auto& m) { m.program_change(2, 1, 19); },
         {"h7 B2 00 01", "h7 C2 13 00"}},
        {"Play_C4", [](auto& m) { m.Play_C4(); }, {"h7 90 3C 7F"}},
        {"Play_G4", [](auto& m) { m.Play_G4(); }, {"h7 90 43 7F"}},
        {"Midi_Outshort", [](auto& m) { m.Midi_Outshort(0xA1, 5, 6); }, {"h7 A1 05 06"}},
        {"Bend 100", [](auto& m) { m.Bend(100); }, {"h7 E0 00 7D"}},
        {"Bend 50 is 8000, not the centre", [](auto& m) { m.Bend(50); }, {"h7 E0 40 3E"}},
        {"Bend 200 is held at 16000", [](auto& m) { m.Bend(200); }, {"h7 E0 00 7D"}},
        {"Bend 1", [](auto& m) { m.Bend(1); }, {"h7 E0 20 01"}},
        {"Bend 0", [](auto& m) { m.Bend(0); }, {"h7 E0 00 00"}},
        {"Bend has no lower limit", [](auto& m) { m.Bend(-50); }, {"h7 E0 40 C1"}},
        {"All_sounds_off", [](auto& m) { m.All_sounds_off(); }, all_sounds_off(7)},
        {"All_sound_off", [](auto& m) { m.All_sound_off(); }, all_sounds_off(7)},
    };
    const auto object = started();
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison also catches surplus messages.
        midi.sent.clear();
        c.call(*object);
        EXPECT_EQ(midi.sent, c.expected) << c.what;
    }
    midi.sent.clear();
    object->reset_controllers();
    // ASSERT, because front() and back() on an empty list would be undefined. The count and the
    // two ends show one message for each channel from 0 to 15.
    ASSERT_EQ(midi.sent.size(), 16u);
    EXPECT_EQ(midi.sent.front(), "h7 B0 79 00");
    EXPECT_EQ(midi.sent.back(), "h7 BF 79 00");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Cls_audio_play_Test, NibblizeAndPackdword) {
    struct Nibbles {
        int32_t value;
        int16_t msb, lsb;
    };
    // The low part is the value's lowest 7 bits, the high part the next 8, not 7: 16384 gives 128,
    // and 32767 gives 255 and 127. A negative value wraps the same way: -8000 is -63 * 128 + 64,
    // and -63 in 8 bits is 193.
    for (const Nibbles& n :
         {Nibbles{0, 0, 0}, Nibbles{127, 0, 127}, Nibbles{128, 1, 0}, Nibbles{8000, 62, 64},
          Nibbles{16000, 125, 0}, Nibbles{16383, 127, 127}, Nibbles{16384, 128, 0},
          Nibbles{32767, 255, 127}, Nibbles{-8000, 193, 64}}) {
        // No case expects -1, so an output left unwritten fails the comparison.
        int16_t msb = -1;
        int16_t lsb = -1;
        Cls_audio_play::Nibblize(n.value, msb, lsb);
        EXPECT_EQ(msb, n.msb) << n.value;
        EXPECT_EQ(lsb, n.lsb) << n.value;
    }
    // The arguments run from the highest byte to the lowest: second data byte, first data byte,
    // status.
    EXPECT_EQ(Cls_audio_play::packdword(0x7F, 0x3C, 0x90), 0x7F3C90);
    EXPECT_EQ(Cls_audio_play::packdword(0, 127, 0xB0), 0x7FB0);
    EXPECT_EQ(Cls_audio_play::packdword(200, 0, 0xE0), 200 * 65536 + 0xE0);
    try {
        // Only the first data byte overflows here: 127 * 256 is 32512, but 128 * 256 is 32768, one
        // more than a signed 16-bit number holds. The second data byte passed with 200 above.
        Cls_audio_play::packdword(0, 128, 0x90);
        ADD_FAILURE() << "first data byte 128 packed";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Overflow);
    }
}

TEST_F(Cls_audio_play_Test, OverflowingDataByteIsReportedBySenderAndNothingSent) {
    const auto object = started();
    // Packing the message fails before the backend is called, so nothing is sent. The report names
    // Midi_Outshort, not Note_On, because the inner member traps the error first.
    object->Note_On(0, 128, 100);
    EXPECT_TRUE(midi.sent.empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Midi_Outshort of Class Module Cls_audio_play");
    EXPECT_EQ(reports[0].errnum, platform::vb_err::Overflow);
}

TEST_F(Cls_audio_play_Test, DevelopmentRunLetsFailuresThroughExceptInBend) {
    const auto object = started();
    Module_vek_Globals::b_Compiled = false;
    EXPECT_THROW(object->Note_On(0, 128, 100), platform::VbError);
    EXPECT_TRUE(reports.empty());

    // Bend traps always: it silences every channel first, then reports.
    midi.failures_to_throw = 1;
    // The single ordered failure is used up by the bend message, so the 32 silencing messages that
    // follow get through and are all that is recorded.
    object->Bend(10);
    EXPECT_EQ(midi.sent, all_sounds_off(7));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Bend of Class Module Cls_audio_play");
    EXPECT_EQ(reports[0].errnum, platform::vb_err::Internal_error);
}

TEST_F(Cls_audio_play_Test, AFailingReleaseIsReportedAlsoInADevelopmentRun) {
    auto object = started();
    Module_vek_Globals::b_Compiled = false;
    midi.failures_to_throw = 1;
    // A destructor is noexcept unless declared otherwise, so an exception leaving it would end the
    // whole test program. The release therefore has to report its failure even with the flag
    // cleared.
    EXPECT_NO_THROW(object.reset());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Class_Terminate of Class Module Cls_audio_play");
    EXPECT_TRUE(midi.closed.empty());  // the release stopped at the failure
}

TEST_F(Cls_audio_play_Test, AFailureIsReportedByTheFirstMemberThatTrapsIt) {
    const auto object = started();
    struct Case {
        std::function<void(Cls_audio_play&)> call;
        const char* reported;
    };
    // The expected name is that of the innermost trapping member, so both senders show up as
    // Midi_Outshort. In midi_out_open the close that comes first doesn't consume the failure, so
    // it strikes the open itself.
    const std::vector<Case> cases = {
        {[](auto& m) { m.control_change(0, 1, 2); }, "Midi_Outshort"},
        {[](auto& m) { m.program_change(0, 1, 2); }, "Midi_Outshort"},
        {[](auto& m) { m.midi_out_open(1); }, "midi_out_open"},
        {[](auto& m) {
             QListWidget list;
             m.midi_listoutdevs(list);
         },
         "midi_listoutdevs"},
    };
    for (const Case& c : cases) {
        reports.clear();
        midi.failures_to_throw = 1;
        c.call(*object);
        // Exactly one report also shows that an outer member doesn't report the same failure
        // again.
        ASSERT_EQ(reports.size(), 1u) << c.reported;
        EXPECT_EQ(reports[0].errproc, std::string(c.reported) + " of Class Module Cls_audio_play");
        EXPECT_EQ(reports[0].errnum, platform::vb_err::Internal_error);
    }
}

TEST_F(Cls_audio_play_Test, OpeningClosesFirstAndTellsWhetherADeviceIsOpen) {
    const auto object = started();
    EXPECT_TRUE(object->midi_out_open(2));
    EXPECT_EQ(midi.closed, std::vector<uint32_t>{7});
    EXPECT_EQ(object->Handle(), 8u);
    midi.refuse_open = true;
    // The old device is closed before the new one is tried, so a refusal leaves the object with no
    // device rather than with handle 8.
    EXPECT_FALSE(object->midi_out_open(-1));
    EXPECT_EQ(midi.closed, (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(object->Handle(), 0u);
    EXPECT_EQ(midi.opened, (std::vector<int32_t>{-1, 2, -1}));
    // Sending with no device open goes to handle 0, which the platform refuses.
    object->Play_C4();
    EXPECT_EQ(midi.sent, Messages{"h0 90 3C 7F"});
    // With handle 0 there is nothing to close, so the count stays at 2.
    object->Midi_Out_Close();
    EXPECT_EQ(midi.closed.size(), 2u);
}

TEST_F(Cls_audio_play_Test, DeviceListHoldsMapperAndAnsweringDevicesWithTheirIds) {
    const auto object = started();
    QListWidget list;
    // Must be gone afterwards, as the list is emptied before it is filled.
    list.addItem("old entry");
    midi.names = {{-1, "MIDI Mapper"}, {0, "Synth A"}, {2, "Port C"}};
    midi.device_count = 3;  // device 1 does not answer
    object->midi_listoutdevs(list);
    ASSERT_EQ(list.count(), 3);
    const std::vector<std::pair<QString, int>> expected = {
        {"MIDI Mapper", -1}, {"Synth A", 0}, {"Port C", 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.item(i)->text(), expected[i].first);
        // The id is stored with the item because the row doesn't give it: device 1 is skipped, so
        // the last row, 2, holds id 2 while row 0 holds -1.
        EXPECT_EQ(list.item(i)->data(Qt::UserRole).toInt(), expected[i].second);
    }

    midi.names = {{-1, "MIDI Mapper"}};
    midi.device_count = 0;
    object->midi_listoutdevs(list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), -1);

    // Without a name even the mapper is left out, so the list ends up empty.
    midi.names.clear();
    object->midi_listoutdevs(list);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(Cls_audio_play_Test, ErrorTextIsShownAsFarAsItsBufferHoldsIt) {
    const auto object = started();
    midi.error_text = std::string(200, 'e');
    // Queued before the call that shows the message, which needs an answer to return.
    prompts->answer_message(platform::prompts::Answer::OK);
    object->midi_outerr(3);
    // Of the 200 characters the first 127 are shown and the rest is cut off.
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{std::string(127, 'e')});
    EXPECT_EQ(prompts->shown()[0].buttons, platform::prompts::Buttons::OK);
}

TEST_F(Cls_audio_play_Test, ProgramWideObjectIsReleasedWithTheGlobals) {
    Module_canoe::obj_Midi = std::make_shared<Cls_audio_play>();
    EXPECT_TRUE(midi.closed.empty());
    // The global is the only owner of the object, so resetting it runs the release at once and
    // closes handle 7.
    Module_vek_Globals::Reset_Globals();
    EXPECT_EQ(midi.closed, std::vector<uint32_t>{7});
}

// The real ALSA sequencer, whatever this computer has: the list holds the mapper first
// (when there is a sequencer) and then devices in ascending order; nothing fails. No note
// is played: a computer with a synthesizer would sound it.
TEST(Cls_audio_play_Alsa, ListsWhatTheSystemHasWithoutFailing) {
    Module_vek_Globals::b_Compiled = false;  // a failure would throw
    Cls_audio_play object;
    QListWidget list;
    object.midi_listoutdevs(list);
    // One below the mapper's -1, so the first entry passes whichever it is. The strict comparison
    // in the loop also rules out an id listed twice.
    int previous = -2;
    for (int i = 0; i < list.count(); ++i) {
        const int id = list.item(i)->data(Qt::UserRole).toInt();
        EXPECT_GT(id, previous);
        // The limit is counted in UTF-8 bytes, not characters, so a name with accented letters may
        // show fewer than 31.
        EXPECT_LE(list.item(i)->text().toUtf8().size(), 31);
        previous = id;
    }
}

}  // namespace
