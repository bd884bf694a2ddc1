#pragma once
// Emptying a collection, a helper of the module DV_Timecode_module used for the lane
// collection and the linear frame store.
#include <utility>

namespace DV_Timecode_module {

// Sets b_Emergency_Stop and shows "Empty_Collection error 0".
void Empty_Collection_Failed();

// Removes the collection's first item again and again while it has items, so the items
// are released first to last. A failure sets the emergency-stop flag, shows
// "Empty_Collection error 0" and stops emptying.
template <class Collection>
void Empty_Collection(Collection& items) {
    try {
        while (!items.empty()) {
            if constexpr (requires { items.pop_front(); })
                items.pop_front();
            else
                items.erase(items.begin());
        }
    } catch (...) {
        Empty_Collection_Failed();
    }
}

}  // namespace DV_Timecode_module
