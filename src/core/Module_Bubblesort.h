#pragma once
// The sort of the module Module_Bubblesort.
#include <span>
#include <utility>

namespace Module_Bubblesort {

// Sorts the elements in place into descending order (texts byte by byte), with the
// bubble sort's passes: each pass swaps every element that is smaller than the one behind
// it, the last compared index drops by one after each pass, and the sort stops after a
// pass without a swap.
template <class T>
void BubbleSort(std::span<T> items) {
    if (items.size() < 2) return;
    std::size_t last = items.size() - 1;  // one past the last index compared
    bool swapped = true;
    while (swapped && last > 0) {
        swapped = false;
        for (std::size_t i = 0; i < last; ++i) {
            if (items[i] < items[i + 1]) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
            }
        }
        --last;
    }
}

template <class Container>
void BubbleSort(Container& items) {
    BubbleSort(std::span(items));
}

}  // namespace Module_Bubblesort
