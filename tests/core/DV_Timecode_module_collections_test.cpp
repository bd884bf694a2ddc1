/*
 * Checks that emptying a collection releases its items from the front, and that a failure midway
 * stops the work, raises the emergency stop and shows one message. Items note their release in a
 * shared list, so one sequence shows the order across both containers.
 */
#include "core/DV_Timecode_module_collections.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "support/temp_home.h"

namespace {

using DV_Timecode_module::Empty_Collection;

class Empty_Collection_Test : public test_support::Temp_Home_Test {};

// Notes its number when released.
struct Item {
    int id;
    std::vector<int>* released;
    // Runs for temporaries and copies too, and needs the list to outlive the item.
    ~Item() { released->push_back(id); }
};

TEST_F(Empty_Collection_Test, ReleasesItemsFirstToLast) {
    std::vector<int> released;
    std::vector<std::shared_ptr<Item>> lanes;
    std::deque<std::unique_ptr<Item>> store;
    for (int i = 1; i <= 3; ++i) {
        lanes.push_back(std::make_shared<Item>(Item{i, &released}));
        store.push_back(std::make_unique<Item>(Item{10 + i, &released}));
    }
    released.clear();  // the temporaries above

    Empty_Collection(lanes);
    Empty_Collection(store);
    EXPECT_TRUE(lanes.empty());
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(released, (std::vector<int>{1, 2, 3, 11, 12, 13}));

    Empty_Collection(lanes);  // an empty collection: nothing happens
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_TRUE(prompts->shown().empty());
}

// A collection whose removal fails at its second item.
struct Failing_Collection {
    std::vector<int> items{1, 2, 3};
    int removed = 0;
    // empty, begin and erase by iterator are all the container members that Empty_Collection
    // needs.
    bool empty() const { return items.empty(); }
    auto begin() { return items.begin(); }
    void erase(std::vector<int>::iterator it) {
        // Throws before erasing: item 1 is gone by then, and 2 and 3 are the two items left.
        if (++removed == 2) throw std::runtime_error("removal failed");
        items.erase(it);
    }
};

TEST_F(Empty_Collection_Test, FailureStopsEmptyingAndRaisesTheEmergencyStop) {
    Failing_Collection items;
    // Prepared before the call, because the message is shown and answered inside it.
    prompts->answer_message(platform::prompts::Answer::OK);
    Empty_Collection(items);
    EXPECT_EQ(items.items.size(), 2u);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Empty_Collection error 0"});
}

}  // namespace
