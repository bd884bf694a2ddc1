/*
 * Stores the name, then calls the registered followers in the order they signed up. A follower
 * whose owner has been destroyed is removed at the next change, not at the moment of destruction.
 */
#include "core/Event_Name.h"

#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/Module_canoe_globals.h"

namespace Module_canoe {
namespace {

struct Follower {
    QPointer<QObject> owner;
    std::function<void(const std::string&)> show;
};

std::vector<Follower>& followers() {
    static std::vector<Follower> list;
    return list;
}

}  // namespace

void Set_Event_Name(std::string name) {
    g_Event_Name = std::move(name);
    auto& list = followers();
    std::erase_if(list, [](const Follower& f) { return f.owner.isNull(); });
    // A copy: a follower may add or drop followers while it shows the name.
    const std::vector<Follower> now = list;
    // A copy, so that this round shows one text throughout even if a follower sets another name.
    const std::string shown = g_Event_Name;
    for (const Follower& f : now) {
        // Tested again because an earlier follower in this round may have destroyed this owner.
        if (f.owner) f.show(shown);
    }
}

void Follow_Event_Name(QObject& owner, std::function<void(const std::string&)> show) {
    followers().push_back({&owner, std::move(show)});
}

}  // namespace Module_canoe
