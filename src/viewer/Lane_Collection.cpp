/*
 * Gives access to lane marks by a position counted from 1: both forms of Item and Remove check it
 * before they turn it into an index counted from 0.
 */
#include "viewer/Lane_Collection.h"

#include "platform/vb_error.h"

namespace {

// For an empty collection count is 0, so every position fails.
void Check_Lane_Position(int32_t position, int32_t count) {
    if (position < 1 || position > count)
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
}

}  // namespace

Cls_lane& Lane_Collection::Item(int32_t position) {
    Check_Lane_Position(position, Count());
    return items_[static_cast<std::size_t>(position - 1)];
}

const Cls_lane& Lane_Collection::Item(int32_t position) const {
    Check_Lane_Position(position, Count());
    return items_[static_cast<std::size_t>(position - 1)];
}

void Lane_Collection::Remove(int32_t position) {
    Check_Lane_Position(position, Count());
    items_.erase(items_.begin() + (position - 1));
}
