/*
 * Counts the size in whole tenths of a mebibyte, so one rounding settles both digits.
 */
#include "core/Size_Text.h"

#include <QLocale>

#include "core/vb_conversions.h"

namespace Size_Text {

std::string Mebibytes(int64_t bytes) {
    constexpr double Mebibyte = 1'048'576.0;
    const auto tenths =
        static_cast<int64_t>(vb::Round_Half_Even(static_cast<double>(bytes) * 10.0 / Mebibyte));
    // 1,572,864 bytes make 15 tenths: 1, the separator, then 5.
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += QLocale().decimalPoint().toStdString() + std::to_string(tenths % 10);
    }
    return text;
}

}  // namespace Size_Text
