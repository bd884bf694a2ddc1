/*
 * Every tone or controller member ends in Midi_Outshort, which packs a status byte and two data
 * bytes into one integer and sends it to the device in hmidi_out_. That handle is the only state:
 * midi_out_open sets it, Midi_Out_Close returns it to 0, and the sending members just pass it on.
 * Public members often call each other, so traps nest and the innermost one meets a failure first.
 * Construction opens the device before choosing the program, and destruction silences the channels
 * before closing.
 */
#include "core/Cls_audio_play.h"

#include <string>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/midi_output.h"
#include "platform/prompts.h"

namespace {

// Status bytes for channel 0. The channel number 0 to 15 is added to them, so a note-on for
// channel 9 is 153.
constexpr int16_t Note_on = 144;
constexpr int16_t Control = 176;
constexpr int16_t Program = 192;
constexpr int16_t Pitch_bend = 224;

constexpr int16_t Bank_select = 0;
constexpr int16_t Data_entry_MSB = 6;
constexpr int16_t Data_entry_LSB = 38;
constexpr int16_t RPN_LSB = 100;
constexpr int16_t RPN_MSB = 101;
constexpr int16_t All_sound_off_controller = 120;
constexpr int16_t Reset_all_controllers = 121;
constexpr int16_t All_notes_off_controller = 123;

constexpr int16_t Channels = 16;
constexpr float Full_bend = 16000.0f;

// Runs a member's body under the class's trap.
template <class F>
void trapped(const char* member, F&& body) {
    Error_Trap trap(member, "Class Module", "Cls_audio_play");
    trap.run(std::forward<F>(body));
}

int16_t plus(int16_t status, int16_t channel) {
    return vb::To_Int16(int32_t{status} + channel);
}

platform::midi_output::Backend& midi() {
    return platform::midi_output::backend();
}

}  // namespace

Cls_audio_play::Cls_audio_play() {
    trapped("Class_Initialize", [&] {
        // When exiting, the handle stays 0 and no device is touched.
        if (Module_vek_Globals::b_Exiting) return;
        mTrace::Trace_String("*Cls_audio_play Initialize");
        Midi_Out_Close();
        midi_out_open(platform::midi_output::Midi_Mapper);
        program_change(0, 0, 66);
        mTrace::Trace_String("*Cls_audio_play Initialize end");
    });
}

Cls_audio_play::~Cls_audio_play() {
    // No failure may leave a destructor: the release traps also in a development run.
    Error_Trap trap("Class_Terminate", "Class Module", "Cls_audio_play");
    trap.run_always([&] {
        mTrace::Trace_String("*Cls_audio_play Terminate");
        // Must precede the close, because the messages need the open handle.
        All_sounds_off();
        Midi_Out_Close();
        mTrace::Trace_String("*Cls_audio_play Terminate end");
    });
}

void Cls_audio_play::All_sounds_off() {
    trapped("All_sounds_off", [&] {
        // Channels 0 to 15 give the status bytes 176 to 191, with two messages on each.
        for (int16_t channel = 0; channel < Channels; ++channel) {
            Midi_Outshort(plus(Control, channel), All_sound_off_controller, 0);
            Midi_Outshort(plus(Control, channel), All_notes_off_controller, 0);
        }
    });
}

void Cls_audio_play::Nibblize(int32_t value, int16_t& MSB, int16_t& LSB) {
    // 16000 splits into LSB 0 and MSB 125, as 125 × 128 = 16000. Values from 0 to 16383 keep both
    // parts within the 0 to 127 that a MIDI data byte allows.
    LSB = static_cast<int16_t>(value & 127);
    MSB = static_cast<int16_t>((value & 32640) / 128);
}

void Cls_audio_play::All_Notes_off(int16_t channel) {
    trapped("All_Notes_off",
            [&] { Midi_Outshort(plus(Control, channel), All_sound_off_controller, 0); });
}

void Cls_audio_play::Bendersub(int16_t channel, int32_t bend_value) {
    trapped("Bendersub", [&] {
        int16_t MSB = 0;
        int16_t LSB = 0;
        Nibblize(bend_value, MSB, LSB);
        // Pitch bend carries its low part first, so the order is the reverse of Nibblize's
        // outputs.
        Midi_Outshort(plus(Pitch_bend, channel), LSB, MSB);
    });
}

void Cls_audio_play::control_change(int16_t channel, int16_t controller, int16_t value) {
    trapped("control_change", [&] { Midi_Outshort(plus(Control, channel), controller, value); });
}

void Cls_audio_play::midisetrpn(int16_t status, int16_t parameter_MSB, int16_t parameter_LSB,
                                int16_t value_MSB, int16_t value_LSB) {
    trapped("midisetrpn", [&] {
        // The parameter has to be selected before its value is sent, since data entry applies to
        // whichever parameter is currently selected. The status must already include the channel,
        // for example 176 for channel 0.
        Midi_Outshort(status, RPN_MSB, parameter_MSB);
        Midi_Outshort(status, RPN_LSB, parameter_LSB);
        Midi_Outshort(status, Data_entry_MSB, value_MSB);
        Midi_Outshort(status, Data_entry_LSB, value_LSB);
    });
}

void Cls_audio_play::note_off(int16_t channel, int16_t note) {
    // MIDI receivers take a note-on with velocity 0 as the release of that note.
    trapped("note_off", [&] { Midi_Outshort(plus(Note_on, channel), note, 0); });
}

void Cls_audio_play::Note_On(int16_t channel, int16_t note, int16_t velocity) {
    trapped("Note_On", [&] { Midi_Outshort(plus(Note_on, channel), note, velocity); });
}

void Cls_audio_play::pitch_bend(int16_t channel, int16_t LSB, int16_t MSB) {
    trapped("pitch_bend", [&] { Midi_Outshort(plus(Pitch_bend, channel), LSB, MSB); });
}

void Cls_audio_play::program_change(int16_t channel, int16_t bank, int16_t program) {
    trapped("program_change", [&] {
        // The bank goes first because a MIDI bank select takes effect with the program change that
        // follows it.
        control_change(channel, Bank_select, bank);
        // A program change has just one data byte; the 0 fills the unused place.
        Midi_Outshort(plus(Program, channel), program, 0);
    });
}

void Cls_audio_play::reset_controllers() {
    trapped("reset_controllers", [&] {
        for (int16_t channel = 0; channel < Channels; ++channel) {
            Midi_Outshort(plus(Control, channel), Reset_all_controllers, 0);
        }
    });
}

void Cls_audio_play::midi_listoutdevs(QListWidget& list) {
    trapped("midi_listoutdevs", [&] {
        list.clear();
        const auto add = [&](const std::string& name, int32_t id) {
            list.addItem(QString::fromStdString(name));
            // The id is stored with the item because rows and ids differ: the mapper takes a row
            // when it answers, and devices that do not answer are left out.
            list.item(list.count() - 1)->setData(Qt::UserRole, id);
        };
        if (const auto mapper = midi().product_name(platform::midi_output::Midi_Mapper)) {
            add(*mapper, platform::midi_output::Midi_Mapper);
        }
        const int32_t count = midi().device_count();
        for (int32_t id = 0; id < count; ++id) {
            if (const auto name = midi().product_name(id)) add(*name, id);
        }
    });
}

void Cls_audio_play::Midi_Out_Close() {
    trapped("midi_out_close", [&] {
        mTrace::Trace_String("*Midi_Out_Close");
        // A handle of 0 skips the close, so repeated calls do no more than trace.
        if (hmidi_out_ != 0) {
            midi().close(hmidi_out_);
            hmidi_out_ = 0;
        }
        mTrace::Trace_String("*Midi_Out_Close End");
    });
}

bool Cls_audio_play::midi_out_open(int16_t device_id) {
    // Declared outside the trapped body, so a failure that the trap absorbs still returns false.
    bool opened = false;
    trapped("midi_out_open", [&] {
        // Closing first keeps the old handle from being overwritten while its device is still
        // open.
        Midi_Out_Close();
        hmidi_out_ = midi().open(device_id);
        opened = hmidi_out_ != 0;
    });
    return opened;
}

void Cls_audio_play::midi_outerr(int32_t error_code) {
    trapped("midi_outerr", [&] {
        // The platform's text, as far as a buffer of 128 characters holds it.
        std::string text = midi().error_text(error_code);
        // Without a null character, find gives npos and the whole text is kept.
        text = text.substr(0, text.find('\0'));
        if (text.size() > 127) text.resize(127);
        platform::prompts::message_box(text);
    });
}

void Cls_audio_play::Midi_Outshort(int16_t status, int16_t data1, int16_t data2) {
    trapped("Midi_Outshort", [&] {
        // The data bytes go in reverse order here. Note 60 at velocity 127 on channel 0 packs to
        // 144 + 60 × 256 + 127 × 65536 = 8338576.
        const int32_t message = packdword(data2, data1, status);
        midi().short_message(hmidi_out_, static_cast<uint32_t>(message));
    });
}

int32_t Cls_audio_play::packdword(int16_t second, int16_t first, int16_t status) {
    // The product is narrowed before the sum, so the first data byte is limited to 127 (127 × 256
    // = 32512).
    const int16_t first_shifted = vb::To_Int16(int32_t{first} * 256);
    return vb::To_Int32(int64_t{status} + first_shifted + int64_t{second} * 65536);
}

void Cls_audio_play::All_sound_off() {
    trapped("All_sound_off", [&] { All_sounds_off(); });
}

void Cls_audio_play::Play_C4() {
    trapped("Play_C4", [&] { Note_On(0, 60, 127); });
}

void Cls_audio_play::Play_G4() {
    trapped("Play_G4", [&] { Note_On(0, 67, 127); });
}

void Cls_audio_play::Bend(int16_t percent) {
    Error_Trap trap("Bend", "Class Module", "Cls_audio_play");
    // Bend has its own try block instead of the shared helper because a failure must also silence
    // all channels before it is reported.
    try {
        float v = static_cast<float>(percent / 100.0 * Full_bend);
        // 150 percent gives 24000 and is cut to 16000; 50 percent gives 8000, sent as LSB 64 and
        // MSB 62.
        if (v > Full_bend) v = Full_bend;
        Bendersub(0, vb::CLng(v));
    } catch (...) {
        All_sounds_off();
        trap.report(std::current_exception());
    }
}
