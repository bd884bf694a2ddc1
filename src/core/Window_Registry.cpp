/*
 * Keeps one list of the loaded windows in load order; the queries first drop entries whose window
 * was destroyed elsewhere. Add takes over ownership of a window, Unload closes it, and Forget
 * takes it off the list, queues its destruction and runs the last-unloaded handler once the list
 * is empty. A window may also call Forget itself while it closes, so Forget accepts one that is
 * already gone from the list.
 */
#include "core/Window_Registry.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace Window_Registry {
namespace {

struct Entry {
    std::string name;
    QPointer<QWidget> window;  // null once something else destroyed it
};

std::vector<Entry>& entries() {
    // Windows are never destroyed by a static destructor: they must go before the
    // application object does, and the program ends with its last window anyway.
    static auto* list = new std::vector<Entry>();
    return *list;
}

std::function<void()>& last_unloaded_handler() {
    static std::function<void()> handler;
    return handler;
}

void prune() {
    std::erase_if(entries(), [](const Entry& e) { return e.window.isNull(); });
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Folds only ASCII a to z; other bytes, such as those of UTF-8 letters, must match
        // exactly.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace

QWidget* Find(std::string_view name) {
    prune();
    for (const Entry& e : entries()) {
        if (e.name == name) return e.window.data();
    }
    return nullptr;
}

std::vector<std::string> Loaded_Names() {
    prune();
    std::vector<std::string> names;
    names.reserve(entries().size());
    for (const Entry& e : entries()) names.push_back(e.name);
    return names;
}

int Count() {
    prune();
    return static_cast<int>(entries().size());
}

bool Is_Loaded_Exact(std::string_view name) {
    return Find(name) != nullptr;
}

bool Is_Loaded_Any_Case(std::string_view name) {
    prune();
    const std::string wanted = upper(name);
    return std::any_of(entries().begin(), entries().end(),
                       [&](const Entry& e) { return upper(e.name) == wanted; });
}

bool Unload(std::string_view name) {
    QPointer<QWidget> window = Find(name);
    if (!window) return true;
    if (!window->close()) return false;
    // The close may already have led to Forget. The pointer is still set then, since deletion
    // waits for the event loop, but this second call finds no entry and returns.
    if (window) Forget(window);
    return true;
}

void Forget(QWidget* window) {
    auto& list = entries();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Entry& e) { return e.window.data() == window; });
    if (it == list.end()) return;
    list.erase(it);
    // Destroyed from the event loop: the window may be inside one of its own handlers.
    window->deleteLater();
    if (list.empty() && last_unloaded_handler()) {
        // Runs from a copy, so the handler may replace or remove itself through On_Last_Unloaded
        // while it is running.
        const std::function<void()> handler = last_unloaded_handler();
        handler();
    }
}

void Discard_All() {
    // The list is emptied before any window dies, so a destructor that asks the registry finds
    // nothing loaded. A window deleted along with an earlier one reads as null here, and deleting
    // null does nothing.
    auto list = std::move(entries());
    entries().clear();
    for (Entry& e : list) delete e.window.data();
    if (QCoreApplication::instance()) {
        // Also destroys the windows that Forget had only queued for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void On_Last_Unloaded(std::function<void()> handler) {
    last_unloaded_handler() = std::move(handler);
}

namespace detail {

void Add(std::string name, std::unique_ptr<QWidget> window) {
    entries().push_back(Entry{std::move(name), QPointer<QWidget>(window.release())});
}

}  // namespace detail
}  // namespace Window_Registry
