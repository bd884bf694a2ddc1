#pragma once
// The program's windows: each is a single instance, loaded on first use and known here
// by its name until it is unloaded. Loading builds the window and then runs its
// Form_Load (when it has one), without showing it; unloading closes it, which runs its
// close handler (a handler that ignores the close event keeps the window loaded), and
// destroys it once control is back in the event loop. Closing a window with its close
// box unloads it as well (see Registered_Window). The exit walks Loaded_Names() and
// unloads window by window.
//
//   Vek_error_form& form = Window_Registry::Form<Vek_error_form>();  // loads when needed
//   Window_Registry::Show<Vek_error_form>();
//   Window_Registry::Unload("Vek_error_form");
#include <QWidget>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Window_Registry {

// A window class names itself: static constexpr std::string_view Form_Name = "Frm_x";
template <class W>
concept Registrable = std::derived_from<W, QWidget> && requires {
    { W::Form_Name } -> std::convertible_to<std::string_view>;
};

// The loaded window of that exact name, or null. Never loads.
QWidget* Find(std::string_view name);

// Names of the loaded windows in the order they were loaded.
std::vector<std::string> Loaded_Names();
int Count();

// True when a loaded window has exactly that name / the name compared in upper case.
bool Is_Loaded_Exact(std::string_view name);
bool Is_Loaded_Any_Case(std::string_view name);

// Unloads the window of that name: closes it (running its close handler) and forgets
// it. True when it is gone (also when it was not loaded); false when its close handler
// kept it.
bool Unload(std::string_view name);

// Called by a window whose close was accepted: it is no longer loaded.
void Forget(QWidget* window);

// Destroys every window without running close handlers (tests, between cases).
void Discard_All();

// Runs `handler` each time the last loaded window has been unloaded (the program ends
// then); an empty function removes it.
void On_Last_Unloaded(std::function<void()> handler);

namespace detail {
void Add(std::string name, std::unique_ptr<QWidget> window);
}  // namespace detail

template <Registrable W>
W* Find() {
    return static_cast<W*>(Find(W::Form_Name));
}

template <Registrable W>
W& Form() {
    if (W* loaded = Find<W>()) return *loaded;
    auto owned = std::make_unique<W>();
    W& window = *owned;
    window.setObjectName(
        QString::fromUtf8(W::Form_Name.data(), static_cast<qsizetype>(W::Form_Name.size())));
    detail::Add(std::string(W::Form_Name), std::move(owned));
    if constexpr (requires(W & w) { w.Form_Load(); }) window.Form_Load();
    return window;
}

// Loads when needed and shows the window modeless.
template <Registrable W>
W& Show() {
    W& window = Form<W>();
    window.show();
    return window;
}

// Hides the window when it is loaded; does not load it.
template <Registrable W>
void Hide() {
    if (W* window = Find<W>()) window->hide();
}

template <Registrable W>
bool Unload() {
    return Unload(W::Form_Name);
}

}  // namespace Window_Registry
