#pragma once
// Whether a window is loaded, by name, for the helper module Non_dependant. Neither
// loads the window.
#include <string_view>

namespace Non_dependant {

// True when a loaded window has that name, both compared in upper case ("frm_kanot_2"
// finds Frm_kanot_2). A failure shows "<description> <number> 0IsLoaded error" and
// gives False.
bool IsLoaded(std::string_view form_name);

// True when a loaded window has exactly that name (case-sensitive).
bool Form_Loaded(std::string_view form_name);

}  // namespace Non_dependant
