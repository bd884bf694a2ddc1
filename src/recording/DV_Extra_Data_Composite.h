#pragma once
// The capture record: 192 bytes that the capture station writes into every DV frame it
// keeps (at byte g_DV_Extra_Offset, 12000, of the frame). It stamps the frame with the
// moment it arrived on the PC's millisecond counter and on the local clock of day, plus a
// few flags; the recording reader finds it by its tag and takes every frame and field
// time from it. Integers are little-endian two's complement; every byte not named here is
// zero; the capture side and the reader side share this one layout.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct DV_Extra_Data_Composite {
    static constexpr std::size_t Size = 192;
    static constexpr int32_t Default_Offset = 12000;  // g_DV_Extra_Offset as capture sets it
    // The search for the tag covers offsets 0 to this one; a record is copied from a
    // frame only when its tag lies at or below Max_Copy_Offset.
    static constexpr int32_t Max_Search_Offset = 30000;
    static constexpr int32_t Max_Copy_Offset = 15000;
    static constexpr std::size_t Comment_Length = 80;

    // Byte offsets of the fields.
    enum Offset : std::size_t {
        Tag = 0,               // "ZKCD"
        Record_Length = 4,     // int32, always 192
        Version = 8,           // "CD01"
        Frame_Tick = 12,       // int32: millisecond counter when the frame event arrived
        Capture_Tick = 24,     // int32: millisecond counter just before that, the frame time
        Heat_Start_Tick = 28,  // int32: the capture object's heat start tick, 0 unless set
        Local_Time = 32,       // int32: ms since local midnight at the frame event
        Model_Frame = 36,      // int16
        Weight_Tag = 40,       // "ZKWD" of the dog-racing sibling (zero here)
        Weight = 48,           // int16
        Quadrants = 66,        // four int16 at 66, 68, 70, 72
        Fc_Tag = 74,           // "ZKFC"
        Comment = 82,          // 80 ANSI bytes, zero-filled
        Hit = 162,             // int16, above 0 when a hit was marked in this frame
        Linear = 164,          // int16, -1 when frames go to the linear store
        Lap_Count = 166,       // int16
        First_Boat = 168,      // int16, -1 on the first frame event after the request
        Camera = 170,          // int16
        Goal_Offset = 172,     // int16 ms
        Split_Offset = 174,    // int16
        End_Marker = 186,      // "ZKEM"
    };

    static constexpr std::string_view Tag_Text = "ZKCD";
    static constexpr std::string_view Version_Text = "CD01";
    static constexpr std::string_view Fc_Tag_Text = "ZKFC";
    static constexpr std::string_view End_Marker_Text = "ZKEM";

    std::array<uint8_t, Size> bytes{};

    // A record as the capture object creates it: its tags, end marker and length set,
    // every other byte zero.
    static DV_Extra_Data_Composite Fresh();
    // The 192 bytes from `offset` of a frame; nullopt when they do not fit in it.
    static std::optional<DV_Extra_Data_Composite> From_Frame(std::span<const uint8_t> frame,
                                                             std::size_t offset);
    // Offset of the first "ZKCD" in the frame at offsets 0 to Max_Search_Offset whose
    // 192 bytes fit in the frame; nullopt when there is none.
    static std::optional<int32_t> Find_In_Frame(std::span<const uint8_t> frame);

    // True when the record starts with "ZKCD".
    bool Has_Tag() const;

    int16_t int16_at(std::size_t offset) const;
    int32_t int32_at(std::size_t offset) const;
    void set_int16(std::size_t offset, int16_t value);
    void set_int32(std::size_t offset, int32_t value);
    void set_tag(std::size_t offset, std::string_view tag);

    int32_t frame_tick() const { return int32_at(Frame_Tick); }
    int32_t capture_tick() const { return int32_at(Capture_Tick); }
    int32_t heat_start_tick() const { return int32_at(Heat_Start_Tick); }
    int32_t local_time() const { return int32_at(Local_Time); }
    int16_t lap_count() const { return int16_at(Lap_Count); }
    int16_t goal_offset() const { return int16_at(Goal_Offset); }
    bool linear() const { return int16_at(Linear) == -1; }

    // The comment: "" when its first byte is 0, else the text before the first zero byte
    // (all 80 characters when there is none).
    std::string comment() const;
    // Zeroes the 80 comment bytes and copies the ANSI bytes of the text's first 80
    // characters to their start. Texts are UTF-8 in memory, one byte per character in the
    // record.
    void set_comment(std::string_view text);
};
