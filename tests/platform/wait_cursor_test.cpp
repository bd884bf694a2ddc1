/*
 * Checks that a Wait_Cursor object shows the wait cursor for as long as it lives, also when
 * nested.
 */
#include "platform/wait_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace {

TEST(Wait_Cursor, HourglassWhileTheStepRunsThenThePointerBefore) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        platform::Wait_Cursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            platform::Wait_Cursor nested;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Qt keeps override cursors on a stack, so the end of the inner object takes off only its
        // own and the outer one still shows.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
