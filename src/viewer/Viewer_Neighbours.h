#pragma once
// The windows beside the viewer that live in folders above it: the result window
// "Frm_results", the print preview "Form_RNX_preview", the marathon window
// "Form_Kestrova_marathon", its set-time window "Frm_Kestrova_Marathon_settime" and the
// capture window "Form_capture_multi_file". The program's entry hands in how each is
// loaded; the viewer then shows, hides and places them by name as plain windows. A
// window whose loader is not handed in is not part of this build: loading it gives null
// and the viewer leaves it out.
//
//   Viewer_Neighbours::Install_Loader("Frm_results",
//                                     [] { return &Window_Registry::Form<Frm_results>(); });
#include <QWidget>
#include <functional>
#include <string_view>

namespace Viewer_Neighbours {

inline constexpr std::string_view Results = "Frm_results";
inline constexpr std::string_view Print_Preview = "Form_RNX_preview";
inline constexpr std::string_view Marathon = "Form_Kestrova_marathon";
inline constexpr std::string_view Marathon_Settime = "Frm_Kestrova_Marathon_settime";
inline constexpr std::string_view Capture = "Form_capture_multi_file";

// Loads the window (its load runs) without showing it and gives it.
using Loader = std::function<QWidget*()>;

// Installs the loader of the window of that name (an empty one removes it).
void Install_Loader(std::string_view name, Loader loader);

// True when a loader of that name is installed (the window is part of this build).
bool Has_Loader(std::string_view name);

// Removes every loader (tests).
void Remove_All_Loaders();

// The loaded window of that name, or null; never loads.
QWidget* Find(std::string_view name);

// The loaded window, else the window its loader loads, else null.
QWidget* Load(std::string_view name);

}  // namespace Viewer_Neighbours
