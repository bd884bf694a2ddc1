#pragma once
// The ordered container of lane marks (col_Lanes): positions count from 1, a position
// that holds no mark is a "Subscript out of range" failure (9). Marks stay at the same
// place in memory while others are added behind them or the first one is removed, so a
// caller's reference to a mark stays good through those; removing a mark from the middle
// moves the marks behind it.
#include <cstdint>
#include <deque>

#include "viewer/Cls_lane.h"

class Lane_Collection {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // The mark at a position, 1 to Count.
    Cls_lane& Item(int32_t position);
    const Cls_lane& Item(int32_t position) const;

    // Appends a mark behind the last one.
    void Add(const Cls_lane& lane) { items_.push_back(lane); }
    // Removes the mark at a position, 1 to Count.
    void Remove(int32_t position);
    // Removes the first mark; nothing when there is none.
    void pop_front() {
        if (!items_.empty()) items_.pop_front();
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::deque<Cls_lane> items_;
};
