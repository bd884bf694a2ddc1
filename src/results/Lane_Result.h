#pragma once
// One lane's result in the open heat, the special values its time can hold, and the two
// fixed tables of such results: by lane number and by place.
#include <array>
#include <cstdint>

#include "platform/vb_error.h"

// The codes a lane's time holds instead of a race time. Real race times lie below
// Time_Real_Limit; the codes are plain numbers above it, so a ranking by time puts every
// real time before Time_DSQ, Time_DSQ before Time_DNS, Time_DNS before Time_DNF, and
// empty lanes last.
enum Lane_Time_Code : int32_t {
    Time_DSQ = 100000001,    // disqualified
    Time_DNS = 100000002,    // did not start
    Time_DNF = 100000003,    // did not finish
    Time_Empty = 999999999,  // no result
};

inline constexpr int32_t Time_Real_Limit = 10000000;

// True for a race time that is shown as a time and counts as a timed place.
constexpr bool Is_Real_Time(int32_t time) {
    return time < Time_Real_Limit;
}

// True for a status code or an empty lane: such a lane never has a place in the lookups.
constexpr bool Is_Without_Place(int32_t time) {
    return time >= Time_DSQ;
}

struct Lane_Result {
    int16_t lane = 0;        // lane number 0 to 15
    int32_t time = 0;        // race time in milliseconds, or a Lane_Time_Code
    int32_t click_time = 0;  // PC milliseconds when the result was attached; breaks ties
    // The viewer's field number shown when the time was attached (2 fields a frame, from
    // 1); 0 for a status code and a cleared lane. Held in 32 bits like every field count.
    int32_t goal_field = 0;

    friend bool operator==(const Lane_Result&, const Lane_Result&) = default;
};

// A fixed table of results indexed First to Last. An index outside that range is
// Subscript out of range (9).
template <int32_t First, int32_t Last>
class Lane_Result_Table {
  public:
    static constexpr int32_t first = First;
    static constexpr int32_t last = Last;

    Lane_Result& operator[](int32_t index) { return items_[slot(index)]; }
    const Lane_Result& operator[](int32_t index) const { return items_[slot(index)]; }

    // Every field of every record back to 0.
    void clear() { items_ = {}; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    static std::size_t slot(int32_t index) {
        if (index < First || index > Last)
            platform::raise_error(platform::vb_err::Subscript_out_of_range);
        return static_cast<std::size_t>(index - First);
    }

    std::array<Lane_Result, Last - First + 1> items_{};
};

// The results of the open heat by lane number, lanes 0 to 15.
using Lane_Table = Lane_Result_Table<0, 15>;
// The same results ranked: index = place, 1 to 16.
using Place_Table = Lane_Result_Table<1, 16>;
