// The readouts that change at every step of the picture (field number, elapsed and delta
// time, camera time, shutter), in the viewer as the program builds it: they look exactly
// as plain labels painted over their frames would, and a step repaints them without
// repainting the frames behind them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <functional>
#include <ostream>
#include <vector>

#include "core/Widget_Colours.h"
#include "viewer/Viewer_Field.h"
#include "viewer/menu_test_support.h"

namespace {

using Readouts_Test = menu_test::Menu_Test;

std::vector<QLabel*> readouts(Frm_kanot_2& form) {
    return {form.Lbl_frameno, form.Lbl_elapsed_time, form.Lbl_delta_time, form.Lbl_cam_time,
            form.Lbl_exp_time};
}

// The time and DV data frames as the window shows them, side by side.
QImage frames_shown(Frm_kanot_2& form) {
    const QImage time = form.Frm_time->grab().toImage();
    const QImage dv_data = form.frm_DV_AUX->grab().toImage();
    QImage both(time.width() + dv_data.width(), std::max(time.height(), dv_data.height()),
                QImage::Format_RGB32);
    both.fill(Qt::black);
    for (int y = 0; y < time.height(); ++y) {
        for (int x = 0; x < time.width(); ++x) both.setPixel(x, y, time.pixel(x, y));
    }
    for (int y = 0; y < dv_data.height(); ++y) {
        for (int x = 0; x < dv_data.width(); ++x) {
            both.setPixel(time.width() + x, y, dv_data.pixel(x, y));
        }
    }
    return both;
}

// Counts the paint events a widget receives.
class Paint_Counter : public QObject {
  public:
    explicit Paint_Counter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A change made to the window after it was first painted with its readouts.
struct Look_Case {
    const char* name;
    std::function<void(Frm_kanot_2&)> change;
};

void PrintTo(const Look_Case& look, std::ostream* out) {
    *out << look.name;
}

class Readouts_Look_Test : public Readouts_Test, public ::testing::WithParamInterface<Look_Case> {};

TEST_P(Readouts_Look_Test, LookAsPlainLabelsOverTheirFrames) {
    Frm_kanot_2& form = open(write_heat("heat.ve2"));
    const std::vector<QLabel*> labels = readouts(form);
    const char* texts[] = {"0007", " 00:09,99", " 00:01,20", "2013.06.09 14:39:12", "1/250"};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setText(texts[i]);
    QApplication::processEvents();
    GetParam().change(form);

    const QImage shown = frames_shown(form);
    for (QLabel* label : labels) {
        ASSERT_TRUE(label->testAttribute(Qt::WA_OpaquePaintEvent));
        label->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    const QImage plain = frames_shown(form);
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(shown == plain);
    if (shown != plain) {
        shown.save(QString::fromStdString((home() / "shown.png").string()));
        plain.save(QString::fromStdString((home() / "plain.png").string()));
        ADD_FAILURE() << "pictures kept in " << home();
    }
}

const Look_Case look_cases[] = {
    {"AsBuilt", [](Frm_kanot_2&) {}},
    {"OwnBackColour",
     [](Frm_kanot_2& form) {
         Set_Back_Colour(*form.Lbl_frameno, Qt::yellow);
         Set_Back_Colour(*form.Lbl_cam_time, QColor(0x40, 0x80, 0xC0));
     }},
    // The frames' right edges now run under the readouts.
    {"FramesNarrowed",
     [](Frm_kanot_2& form) {
         for (QGroupBox* box : {form.Frm_time, form.frm_DV_AUX}) box->resize(90, box->height());
     }},
    {"WindowColourChanged",
     [](Frm_kanot_2& form) {
         QWidget* client = form.Frm_time->parentWidget();
         QPalette colours = client->palette();
         colours.setColor(QPalette::Window, QColor(0xE0, 0xD0, 0xB0));
         client->setPalette(colours);
     }},
    {"ReadoutsMoved",
     [](Frm_kanot_2& form) {
         for (QLabel* label : readouts(form)) label->move(label->pos() + QPoint(-3, 1));
     }},
};

INSTANTIATE_TEST_SUITE_P(Viewer, Readouts_Look_Test, ::testing::ValuesIn(look_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Readouts_Test, StepBetweenFieldsRepaintsTheReadoutsNotTheirFrames) {
    Frm_kanot_2& form = open(write_heat("heat.ve2"));
    form.Slider_PLAY->setValue(3);
    Viewer_Field::Slider_play_Scroll(form);
    QApplication::processEvents();

    Paint_Counter time_frame(form.Frm_time);
    Paint_Counter dv_data_frame(form.frm_DV_AUX);
    Paint_Counter field_number(form.Lbl_frameno);
    form.Slider_PLAY->setValue(4);
    Viewer_Field::Slider_play_Scroll(form);
    QApplication::processEvents();

    EXPECT_EQ(form.Lbl_frameno->text().toStdString(), "0004");
    EXPECT_GE(field_number.paints, 1);
    EXPECT_EQ(time_frame.paints, 0);
    EXPECT_EQ(dv_data_frame.paints, 0);
}

}  // namespace
