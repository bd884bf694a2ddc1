/*
 * Finds windows by name in the window registry and, when one is not loaded there, runs the loader
 * kept under that name in one static map.
 */
#include "viewer/Viewer_Neighbours.h"

#include <map>
#include <string>

#include "core/Window_Registry.h"

namespace Viewer_Neighbours {
namespace {

std::map<std::string, Loader, std::less<>>& loaders() {
    // The transparent comparison lets a string_view be looked up without building a string.
    static std::map<std::string, Loader, std::less<>> map;
    return map;
}

}  // namespace

void Install_Loader(std::string_view name, Loader loader) {
    if (loader) {
        // A loader already under this name is replaced; an empty one never enters the map.
        loaders()[std::string(name)] = std::move(loader);
    } else if (const auto it = loaders().find(name); it != loaders().end()) {
        loaders().erase(it);
    }
}

bool Has_Loader(std::string_view name) {
    return loaders().contains(name);
}

void Remove_All_Loaders() {
    loaders().clear();
}

QWidget* Find(std::string_view name) {
    return Window_Registry::Find(name);
}

QWidget* Load(std::string_view name) {
    if (QWidget* loaded = Find(name)) return loaded;
    const auto it = loaders().find(name);
    if (it == loaders().end()) return nullptr;
    // A copy: the window's load may install loaders.
    const Loader loader = it->second;
    return loader();
}

}  // namespace Viewer_Neighbours
