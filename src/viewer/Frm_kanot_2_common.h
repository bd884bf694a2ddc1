#pragma once
// Small helpers shared by the files of the viewer window.
#include <QFont>
#include <QString>
#include <string>
#include <string_view>
#include <utility>

#include "core/Error_Trap.h"

namespace Frm_kanot_2_common {

inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A font of a classic face, or of the installed face with the same letter widths.
inline QFont classic_font(const char* face, const char* stand_in, double points, bool bold) {
    QFont font;
    font.setFamilies({face, stand_in});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline QFont arial(double points, bool bold = false) {
    QFont font = classic_font("Arial", "Liberation Sans", points, bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

inline QFont times_new_roman(double points) {
    QFont font = classic_font("Times New Roman", "Liberation Serif", points, false);
    font.setStyleHint(QFont::Serif);
    return font;
}

// A procedure that traps its own failures when the program runs as built, reported
// under its location text.
template <class Body>
bool trapped(std::string location, Body&& body) {
    return Error_Trap(std::move(location)).run(std::forward<Body>(body));
}

// An event or menu handler without a trap of its own: a failure still never leaves the
// handler; it goes to the error report under the handler's name.
template <class Body>
void handled(std::string location, Body&& body) {
    Error_Trap(std::move(location)).run_always(std::forward<Body>(body));
}

}  // namespace Frm_kanot_2_common
