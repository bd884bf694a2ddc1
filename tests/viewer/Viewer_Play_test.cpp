// Play in the viewer right after a dialog was answered from the keyboard: the key that
// answered it went down in the dialog, and its release never reaches the viewer.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "platform/key_state.h"
#include "viewer/open_test_support.h"

namespace {

using namespace open_test;
using Play_Test = Open_Test;

TEST_F(Play_Test, AReturnThatAnsweredADialogDoesNotStopPlay) {
    platform::key_state::install();  // as the program's installation does at start
    const std::string path = write_heat("heat.ve2", {}, 3);
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(path);
    // The dialog goes at the Return's press; the release goes nowhere the program sees.
    QMessageBox box(QMessageBox::Question, "Kestrova", "Open heat.ve2?", QMessageBox::Ok, &form);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QTest::keyPress(&box, Qt::Key_Return);
    ASSERT_FALSE(box.isVisible());
    QTest::mouseClick(form.Cmd_play, Qt::LeftButton);
    EXPECT_EQ(form.Slider_PLAY->value(), 6) << "play runs to the last field";
}

}  // namespace
