#pragma once
// The program's pictures by resource name: "KESTROVA_LOGGA", the product picture of the
// about window (200 × 109 pixels, 24 bits a pixel), and "INTRO", the picture of the
// viewer's intro animation (800 × 450).
#include <QImage>
#include <string_view>

// The picture of that name; raises "Resource with identifier '<name>' not found" (326)
// for a name the program has no picture of.
QImage Load_Picture_Resource(std::string_view name);
