// The controls that change at every step of the picture (the readouts of field number,
// elapsed and delta time, camera time and shutter, and the field slider), in the viewer as
// the program builds it: they look exactly as if their frames were painted behind them,
// and a step repaints them without repainting the frames behind them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <functional>
#include <memory>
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

std::vector<QWidget*> stepping_controls(Frm_kanot_2& form) {
    const std::vector<QLabel*> labels = readouts(form);
    std::vector<QWidget*> controls(labels.begin(), labels.end());
    controls.push_back(form.Slider_PLAY);
    return controls;
}

std::vector<QGroupBox*> their_frames(Frm_kanot_2& form) {
    return {form.Frm_time, form.frm_DV_AUX, form.Frm_play, form.Frame1};
}

// The time, DV data and play frames as the window shows them, side by side.
QImage frames_shown(Frm_kanot_2& form) {
    std::vector<QImage> shots;
    QSize size;
    for (QGroupBox* box : {form.Frm_time, form.frm_DV_AUX, form.Frm_play}) {
        shots.push_back(box->grab().toImage().convertToFormat(QImage::Format_RGB32));
        size = {size.width() + shots.back().width(),
                std::max(size.height(), shots.back().height())};
    }
    QImage all(size, QImage::Format_RGB32);
    all.fill(Qt::black);
    QPainter painter(&all);
    int left = 0;
    for (const QImage& shot : shots) {
        painter.drawImage(left, 0, shot);
        left += shot.width();
    }
    return all;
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

TEST_P(Readouts_Look_Test, LookAsIfTheirFramesWerePaintedBehindThem) {
    Frm_kanot_2& form = open(write_heat("heat.ve2"));
    const std::vector<QLabel*> labels = readouts(form);
    const char* texts[] = {"0007", " 00:09,99", " 00:01,20", "2013.06.09 14:39:12", "1/250"};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setText(texts[i]);
    form.Slider_PLAY->setValue(4);
    QApplication::processEvents();
    GetParam().change(form);

    const QImage shown = frames_shown(form);
    for (QWidget* control : stepping_controls(form)) {
        ASSERT_TRUE(control->testAttribute(Qt::WA_OpaquePaintEvent))
            << control->metaObject()->className();
        control->setAttribute(Qt::WA_OpaquePaintEvent, false);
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
    // The frames' right edges now run under the readouts and the slider.
    {"FramesNarrowed",
     [](Frm_kanot_2& form) {
         for (QGroupBox* box : their_frames(form)) box->resize(90, box->height());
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
         for (QWidget* control : stepping_controls(form)) {
             control->move(control->pos() + QPoint(-3, 1));
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Viewer, Readouts_Look_Test, ::testing::ValuesIn(look_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Readouts_Test, StepBetweenFieldsRepaintsTheReadoutsAndSliderNotTheirFrames) {
    Frm_kanot_2& form = open(write_heat("heat.ve2"));
    form.Slider_PLAY->setValue(3);
    Viewer_Field::Slider_play_Scroll(form);
    QApplication::processEvents();

    std::vector<std::unique_ptr<Paint_Counter>> frames;
    for (QGroupBox* box : their_frames(form))
        frames.push_back(std::make_unique<Paint_Counter>(box));
    Paint_Counter field_number(form.Lbl_frameno);
    Paint_Counter slider(form.Slider_PLAY);
    form.Slider_PLAY->setValue(4);
    Viewer_Field::Slider_play_Scroll(form);
    QApplication::processEvents();

    EXPECT_EQ(form.Lbl_frameno->text().toStdString(), "0004");
    EXPECT_GE(field_number.paints, 1);
    EXPECT_GE(slider.paints, 1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->paints, 0) << their_frames(form)[i]->title().toStdString();
    }
}

}  // namespace
