/*
 * Turns numbered MIDI outputs into connections on the ALSA sequencer and sends channel messages
 * through them. A device number is a position in the list that outputs() builds afresh at each
 * call, so it holds only while the ports on the system stay the same. open() therefore files the
 * target's address with a port of our own under a handle, and short_message() and close() work
 * from that handle and ignore one they don't find. The sequencer client and the encoder are made
 * at first need and shared by all open ports.
 */
#include "platform/alsa_midi_backend.h"

#include <alsa/asoundlib.h>

#include <map>
#include <vector>

namespace platform::midi_output {
namespace {

// Matches ALSA's error handler signature and drops the message, so a computer without a sequencer
// gets no text on standard error.
void quiet(const char*, int, const char*, int, const char*, ...) {}

struct Output {
    // Client and port together form the address that ALSA connects to.
    int client = 0;
    int port = 0;
    std::string name;
};

struct Open_Port {
    int own_port = 0;
    // A copy, because close() must disconnect this very address even if the device list has
    // changed since.
    Output target;
};

class Alsa_Midi_Backend final : public Backend {
  public:
    // Each close() erases its map entry, so the loop ends. The ports go first because close()
    // still needs seq_.
    ~Alsa_Midi_Backend() override {
        while (!open_.empty()) close(open_.begin()->first);
        if (encoder_) snd_midi_event_free(encoder_);
        if (seq_) snd_seq_close(seq_);
    }

    int32_t device_count() override { return static_cast<int32_t>(outputs().size()); }

    std::optional<std::string> product_name(int32_t device_id) override {
        if (!sequencer()) return std::nullopt;
        if (device_id == Midi_Mapper) return std::string("MIDI Mapper");
        const auto list = outputs();
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index.
        if (device_id < 0 || static_cast<size_t>(device_id) >= list.size()) return std::nullopt;
        return cut_product_name(list[static_cast<size_t>(device_id)].name);
    }

    uint32_t open(int32_t device_id) override {
        if (!sequencer()) return 0;
        const auto list = outputs();
        // The mapper stands for index 0 and so fails like any other number when the list is empty.
        const size_t index = device_id == Midi_Mapper ? 0 : static_cast<size_t>(device_id);
        if (device_id < Midi_Mapper || index >= list.size()) return 0;
        const Output& target = list[index];
        // The read capabilities let data flow out of this port to whatever is connected to it.
        const int port = snd_seq_create_simple_port(
            seq_, "Kestrova MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) return 0;
        if (snd_seq_connect_to(seq_, port, target.client, target.port) < 0) {
            // Without this a failed connection would leave an unused port on our client.
            snd_seq_delete_simple_port(seq_, port);
            return 0;
        }
        const uint32_t handle = next_handle_++;
        // 0 is the failure result of open(), so the counter skips it when it wraps.
        if (next_handle_ == 0) next_handle_ = 1;
        open_[handle] = Open_Port{port, target};
        return handle;
    }

    void close(uint32_t handle) override {
        const auto found = open_.find(handle);
        if (found == open_.end()) return;
        const Open_Port& open = found->second;
        snd_seq_disconnect_to(seq_, open.own_port, open.target.client, open.target.port);
        snd_seq_delete_simple_port(seq_, open.own_port);
        // Erased last: `open` refers into this entry.
        open_.erase(found);
    }

    void short_message(uint32_t handle, uint32_t message) override {
        const auto found = open_.find(handle);
        if (found == open_.end() || !encoder()) return;
        const auto status = static_cast<unsigned char>(message & 0xFF);
        // Channel messages only; the program sends no system messages.
        if (status < 0x80 || status >= 0xF0) return;
        // The low byte is the status and the next two are data: 0x403C90 gives 0x90, 0x3C, 0x40, a
        // note-on for note 60 at velocity 64. The masks keep data bytes below 0x80, where they
        // can't be taken for a status.
        const unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                        static_cast<unsigned char>((message >> 16) & 0x7F)};
        // The mask leaves 0xC0 for both 0xC0 and 0xD0, the two kinds with one data byte; 0x90
        // gives 0x80 and so three bytes.
        const long length = (status & 0xE0) == 0xC0 ? 2 : 3;  // program change, channel pressure
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The encoder serves all ports, so nothing of an earlier message may carry over.
        snd_midi_event_reset_encode(encoder_);
        if (snd_midi_event_encode(encoder_, bytes, length, &event) <= 0 ||
            event.type == SND_SEQ_EVENT_NONE) {
            return;
        }
        snd_seq_ev_set_source(&event, found->second.own_port);
        // Addressed to the subscribers of our port, which open() connected, and sent without a
        // queue or output buffer, so no drain call has to follow.
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(seq_, &event);
    }

    std::string error_text(int32_t code) override { return snd_strerror(code); }

  private:
    // The sequencer, opened at the first need; tried again later while it is missing.
    snd_seq_t* sequencer() {
        if (seq_) return seq_;
        snd_lib_error_set_handler(&quiet);
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
            // Left null so that the next call tries again.
            seq_ = nullptr;
            return nullptr;
        }
        snd_seq_set_client_name(seq_, "Kestrova");
        // Kept so that outputs() can leave out our own ports.
        own_client_ = snd_seq_client_id(seq_);
        return seq_;
    }

    snd_midi_event_t* encoder() {
        if (!encoder_ && snd_midi_event_new(16, &encoder_) < 0) encoder_ = nullptr;
        return encoder_;
    }

    std::vector<Output> outputs() {
        std::vector<Output> list;
        if (!sequencer()) return list;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        constexpr unsigned needed = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
        // -1 starts the search before the first client; the query then steps upwards and turns
        // negative at the end. Ports are walked the same way.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == own_client_) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(port);
                // A port must have both bits: writable, and open to subscription by others.
                if ((caps & needed) != needed || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
                list.push_back(
                    Output{id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
            }
        }
        return list;
    }

    snd_seq_t* seq_ = nullptr;
    int own_client_ = -1;
    snd_midi_event_t* encoder_ = nullptr;
    std::map<uint32_t, Open_Port> open_;
    uint32_t next_handle_ = 1;
};

}  // namespace

std::unique_ptr<Backend> make_alsa_midi_backend() {
    return std::make_unique<Alsa_Midi_Backend>();
}

}  // namespace platform::midi_output
