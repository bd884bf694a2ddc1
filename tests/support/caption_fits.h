#pragma once
// A control's whole caption shows in it: the text of a label (on its lines, when it wraps)
// or of a button is not cut by the control's size in the control's own font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <string>

namespace test_support {

inline ::testing::AssertionResult Caption_Fits(const QWidget& control) {
    QString text;
    QRect room = control.contentsRect();
    QSize needed;
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        text = label->text();
        const int flags =
            static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        room.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
        needed = metrics.boundingRect(room, flags, text).size();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        text = button->text();
        // The button's frame and padding take a few pixels on each side.
        room.adjust(4, 2, -4, -2);
        needed = metrics.size(Qt::TextSingleLine, text);
    } else {
        return ::testing::AssertionFailure() << "not a label or a button";
    }
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << text.toStdString() << "\" needs " << needed.width() << "x" << needed.height()
           << " but has " << room.width() << "x" << room.height();
}

}  // namespace test_support
