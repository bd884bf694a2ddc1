#pragma once
// Places and fonts of the program's windows: places are given in twips, the classic
// window-layout unit (15 twips a pixel), and the dialogs use the classic sans-serif font,
// or, where it is not installed, Liberation Sans, whose letters are as wide as the texts
// were laid out for.
#include <QFont>
#include <QRect>

#include "core/Twips.h"

inline QRect twips(int left, int top, int width, int height) {
    return QRect(left / Twips_Per_Pixel, top / Twips_Per_Pixel, width / Twips_Per_Pixel,
                 height / Twips_Per_Pixel);
}

inline QFont sans_serif(double points, bool bold = false) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
