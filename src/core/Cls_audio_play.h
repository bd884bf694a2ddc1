#pragma once
// MIDI tones: an object of this class opens the MIDI mapper when it is made (unless the
// program is exiting) and selects program 66 of bank 0 on channel 0; its members send
// notes, controller changes, registered-parameter settings, pitch bends and program
// changes as MIDI short messages on the open device. Releasing it silences every channel
// and closes the device.
//
// Every member except Nibblize and packdword traps its own failures while failures are
// trapped (b_Compiled) and reports them as "<member> of Class Module Cls_audio_play";
// Bend and the release trap always. Sending while no device is open (handle 0) sends
// nothing and reports nothing.
#include <QListWidget>
#include <cstdint>

class Cls_audio_play {
  public:
    Cls_audio_play();
    ~Cls_audio_play();
    Cls_audio_play(const Cls_audio_play&) = delete;
    Cls_audio_play& operator=(const Cls_audio_play&) = delete;

    // Control changes 120 (all sound off) and 123 (all notes off) on every channel.
    void All_sounds_off();
    // The low 7 bits of the value, and the next 7 bits.
    static void Nibblize(int32_t value, int16_t& MSB, int16_t& LSB);
    // Control change 120 (all sound off) on the channel.
    void All_Notes_off(int16_t channel);
    // Pitch bend with the value's low 7 bits first and its next 7 bits second.
    void Bendersub(int16_t channel, int32_t bend_value);
    void control_change(int16_t channel, int16_t controller, int16_t value);
    // Controllers 101, 100, 6 and 38 with the given status byte as it is.
    void midisetrpn(int16_t status, int16_t parameter_MSB, int16_t parameter_LSB, int16_t value_MSB,
                    int16_t value_LSB);
    // A note-on with velocity 0.
    void note_off(int16_t channel, int16_t note);
    void Note_On(int16_t channel, int16_t note, int16_t velocity);
    void pitch_bend(int16_t channel, int16_t LSB, int16_t MSB);
    // Bank select (controller 0), then the program change.
    void program_change(int16_t channel, int16_t bank, int16_t program);
    // Control change 121 (reset all controllers) on every channel.
    void reset_controllers();
    // Fills the list with the MIDI output devices: the mapper first (item data -1) when it
    // answers, then each device that answers with its id as item data (Qt::UserRole).
    void midi_listoutdevs(QListWidget& list);
    void Midi_Out_Close();
    // Opens the device (-1: the MIDI mapper) after closing any open one; true when open.
    bool midi_out_open(int16_t device_id);
    // Shows the text of the MIDI error code in a message box.
    void midi_outerr(int32_t error_code);
    void Midi_Outshort(int16_t status, int16_t data1, int16_t data2);
    // status + 256 × first + 65,536 × second; a first data byte of 128 or more overflows
    // its 16-bit product and raises Overflow (6).
    static int32_t packdword(int16_t second, int16_t first, int16_t status);
    void All_sound_off();
    void Play_C4();
    void Play_G4();
    // Pitch bend on channel 0: percent of 16,000, at most 16,000, halves rounded to even.
    void Bend(int16_t percent);

    // The open device's handle; 0 while none is open.
    uint32_t Handle() const { return hmidi_out_; }

  private:
    uint32_t hmidi_out_ = 0;
};
