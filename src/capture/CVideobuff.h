#pragma once
// One kept frame of the capture object's linear store: a PAL DV frame of 144,000 bytes
// with the tick at which it was stored, a model frame number and an ID.
#include <array>
#include <cstdint>
#include <span>

class CVideobuff {
  public:
    static constexpr std::size_t Size = 144000;

    // Copies 144,000 bytes from the frame (a shorter frame raises "Subscript out of
    // range"). In a development run a frame whose byte 0 is not 0x1F sets the emergency
    // stop.
    void FillData(std::span<const uint8_t> frame);
    // Sets every byte to 23, a test pattern that is no DV frame.
    void FillBuffer();
    // True when byte 0 is 0x1F, the start of a DV frame's header block.
    bool Buffer_valid() const { return data_[0] == 0x1F; }
    int16_t ID() const { return id_; }
    void ID(int16_t value) { id_ = value; }
    // Copies the 144,000 bytes into the target (a shorter target raises).
    void GetData(std::span<uint8_t> target) const;
    std::span<const uint8_t> GetVideoAdress() const { return data_; }
    void PutTimestamp(int32_t tick) { timestamp_ = tick; }
    int32_t Get_Timestamp() const { return timestamp_; }
    void model_Frame(int32_t number) { model_frame_ = number; }
    int32_t Get_model_frame() const { return model_frame_; }

  private:
    std::array<uint8_t, Size> data_{};
    int32_t timestamp_ = 0;
    int32_t model_frame_ = 0;
    int16_t id_ = 0;
};
