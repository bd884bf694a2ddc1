// The capture object's live display: the running-arm monitor, a line that turns one step
// per frame event, and the live picture painted from the frames it holds.
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <utility>

#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/vb_conversions.h"
#include "platform/dv_codec.h"
#include "platform/image_routines.h"
#include "platform/picture_view.h"
#include "viewer/Picture_Box.h"

// The arm's direction comes from m_Monitor_Step, which Advance_Monitor moves through 1 to 100, so
// a full turn takes 100 events. The box is cleared first, so only the newest arm shows. The
// caller's colour is overwritten with the one chosen here.
void cls_Capture::Draw_Running_Arm_2(Picture_Box& box, int32_t& colour) {
    Error_Trap("Draw_running_arm_2 of CLS_CAPTURE").run([&] {
        box.Cls();
        // Red while frames are kept, else blue (colour values hold red in the lowest byte).
        colour = m_Post_linear ? 0x0000FF : 0xFF0000;
        QImage& image = box.Image();
        const int centre_x = static_cast<int>(vb::Round_Half_Even(image.width())) / 2;
        const int centre_y = static_cast<int>(vb::Round_Half_Even(image.height())) / 2;
        // An eighth of the box width, at most 4: a box 20 pixels wide gives 2.5, which rounds to
        // the even 2.
        double width = vb::Round_Half_Even(image.width() / 8.0);
        if (width > 4) width = 4;
        // Step 100 points straight up, and step 25 gives 1.570795 - 1.570795 = 0, which points
        // right. As y grows downwards, the arm turns clockwise.
        const double angle = m_Monitor_Step / 100.0 * 2 * 3.14159 - 1.570795;
        {
            // The inner block ends the painter before Refresh, so nothing is still painting on the
            // image when the box shows it.
            QPainter painter(&image);
            painter.setPen(
                QPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), width));
            // Half the width and half the height serve as separate radii, so the tip follows an
            // ellipse that fits a box that is not square.
            painter.drawLine(QPointF(centre_x + centre_x * std::cos(angle),
                                     centre_y + centre_y * std::sin(angle)),
                             QPointF(centre_x, centre_y));
        }
        box.Refresh();
    });
}

// Unlike Draw_Running_Arm_2 this does not clear the box, so earlier arms stay visible. The
// caller's colour is used as given unless frames go to the linear store, when it is set to red.
void cls_Capture::Draw_Running_Arm(Picture_Box& box, int32_t& colour) {
    Error_Trap("Draw_running_arm of Class Module cls_Capture").run([&] {
        // The fill level: the slot counter (the linear store's length while frames are
        // kept) as a share of MaxFrames, drawn over what the box shows.
        int64_t filled = m_Circular.slot_counter;
        if (m_Post_linear) {
            filled = static_cast<int64_t>(m_Linear.size());
            colour = 0x0000FF;
        }
        QImage& image = box.Image();
        const int centre_x = static_cast<int>(vb::Round_Half_Even(image.width())) / 2;
        const int centre_y = static_cast<int>(vb::Round_Half_Even(image.height())) / 2;
        // With MaxFrames 0 there is no share to work out, and angle 0 points right. Otherwise an
        // empty store points up and 50 of 100 points down. The linear store can outgrow MaxFrames,
        // and the arm then goes round again: 150 of 100 also points down.
        const double angle =
            m_Circular.MaxFrames == 0
                ? 0.0
                : static_cast<double>(filled) / m_Circular.MaxFrames * 2 * 3.14159 - 1.570795;
        {
            QPainter painter(&image);
            painter.setPen(
                QPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), 4));
            painter.drawLine(QPointF(centre_x + centre_x * std::cos(angle),
                                     centre_y + centre_y * std::sin(angle)),
                             QPointF(centre_x, centre_y));
        }
        box.Refresh();
    });
}

// Paints a panel in the button colour and writes the slot counter on it in white. The panel covers
// the previous number, so successive calls do not write over each other there.
void cls_Capture::Display_Fill_Mess(Picture_Box& box) {
    QImage& image = box.Image();
    {
        QPainter painter(&image);
        const QColor face = QApplication::palette().color(QPalette::Button);
        painter.setPen(face);
        painter.setBrush(face);
        // Starts a tenth of the way down but has the image's full size, so it runs past the right
        // and bottom edges, where the painter clips it.
        painter.drawRect(QRectF(1, 0.1 * image.height(), image.width(), image.height()));
        QFont font;
        font.setFamilies({"Times", "Liberation Serif"});
        font.setPixelSize(42);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(10, 10, 390, 390), Qt::AlignLeft | Qt::AlignTop,
                         QString("Filling\r\n buffer\r\n%1").arg(m_Circular.slot_counter));
    }
    box.Refresh();
}

// ---- The live picture ----

struct cls_Capture::Display_State {
    // The decoder and its pictures live as long as the capture object holds them, so a call need
    // not allocate them again and the field display can reuse an already decoded frame.
    platform::dv_codec::DV_Decoder decoder;
    QImage decoded{720, 576, QImage::Format_RGB888};
    QImage field{720, 576, QImage::Format_RGB888};
    // Width and height are swapped because a quarter turn makes 720 x 576 into 576 x 720.
    QImage rotated{576, 720, QImage::Format_RGB888};
};

// Builds the state at the first call, so an object that never shows a picture does not allocate
// these buffers.
cls_Capture::Display_State& cls_Capture::display() {
    if (!m_Display) m_Display = std::make_shared<Display_State>();
    return *m_Display;
}

// The arguments come as bottom, left, right, top but are stored as left, top, right, bottom; a
// caller must keep to the argument order. Display_frame2 takes the differences of the stored
// corners as the crop's size.
void cls_Capture::Set_Display_Rect(int16_t bottom, int16_t left, int16_t right, int16_t top) {
    m_Rect = {left, top, right, bottom};
}

namespace {

// Paints the part `crop` of the picture stretched over the whole box.
void Stretch_Onto(Picture_Box& box, const QImage& picture, const QRect& crop) {
    QImage& image = box.Image();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Width and height are scaled independently, so a crop with other proportions than the box
        // is distorted to fill it.
        painter.drawImage(QRect(0, 0, image.width(), image.height()), picture, crop);
    }
    box.Refresh();
}

}  // namespace

// Mode 3 shows the newest frame, mode 4 the oldest slot of the circular store, and other modes one
// field picked by field_number. Modes 3 and 4 decode the whole frame, then flip, turn and crop it
// as asked. Each early return leaves the box as it was.
void cls_Capture::Display_frame2(Picture_Box& box, int32_t mode, bool force_last,
                                 int32_t field_number, bool rotate, bool full_frame,
                                 bool line_double, bool /*one_shot*/, int16_t x_offset) {
    namespace ir = platform::image_routines;
    namespace dv = platform::dv_codec;
    Error_Trap("Display_frame2 of Class Module cls_Capture").run([&] {
        // Without force_last the circular store must hold something, whatever the mode, so frames
        // kept only in the linear store do not satisfy this test.
        if (m_DV_events == 0 || (!force_last && m_Circular.circular_count == 0)) return;
        if (m_Display_half) {
            // Flipped before it is tested, so starting from false the first call paints, the
            // second returns, and so on in turn.
            m_Half_Toggle = !m_Half_Toggle;
            if (!m_Half_Toggle) return;
        }
        if (mode == 4 && m_Circular.MaxFrames == 0) return;
        Display_State& d = display();
        std::span<const uint8_t> frame;
        if (mode == 3 && force_last) {
            frame = Get_last_Buffaddr();
        } else if (mode == 3) {
            frame = m_Circular.Slot(m_Circular.slot_counter);
        } else if (mode == 4) {
            frame = m_Circular.Slot(m_Circular.Oldest);
        } else {
            // The field display: one field of the stores, turned, at its own size.
            Calculate_field(vb::To_Int16(field_number));
            const std::span<const uint8_t> stored = get_Buffaddr(m_Field_Frame);
            // Two fields share a frame, so going from field 1 to field 2 needs no new decoding.
            // The frame number is noted only after a successful decode, so a failed frame is tried
            // again at the next call.
            if (m_Field_Frame != m_Last_Decoded_Frame) {
                if (d.decoder.decode(stored, platform::picture_view(d.decoded)) !=
                    dv::Decode_Status::Decoded) {
                    return;
                }
                m_Last_Decoded_Frame = m_Field_Frame;
                ++m_Field_Decodes;
            }
            ir::deinterlaceFrame2(platform::picture_view(std::as_const(d.decoded)),
                                  platform::picture_view(d.field), m_Field_Number);
            ir::Rotate90(platform::picture_view(std::as_const(d.field)),
                         platform::picture_view(d.rotated), false);
            {
                QPainter painter(&box.Image());
                painter.drawImage(QPoint(x_offset, 0), d.rotated);
            }
            box.Refresh();
            return;
        }
        // After a single shot the picture is in the staging frame, which therefore replaces the
        // slot chosen above, until Capture_Run clears the flag.
        if (m_One_Shot_Taken) frame = Get_last_Buffaddr();

        const QSize box_size = box.Image().size();
        // A zero width or height in m_Rect falls back to the box's size, not the picture's: an
        // all-zero rectangle with a 360 x 288 box shows the top left 360 x 288 pixels unscaled.
        const auto crop_of = [&](int full_width, int full_height) {
            if (full_frame) return QRect(0, 0, full_width, full_height);
            const int w = m_Rect.x2 - m_Rect.x1;
            const int h = m_Rect.y2 - m_Rect.y1;
            return QRect(m_Rect.x1, m_Rect.y1, w == 0 ? box_size.width() : w,
                         h == 0 ? box_size.height() : h);
        };
        if (d.decoder.decode(frame, platform::picture_view(d.decoded)) !=
            dv::Decode_Status::Decoded) {
            return;
        }
        if (!rotate) {
            QRect crop = crop_of(720, 576);
            if (m_flip) {
                // The crop is copied out before flipping, so the flip mirrors the chosen part in
                // place and leaves d.decoded as it was.
                QImage part = d.decoded.copy(crop);
                ir::FlipImageRGB24(platform::picture_view(part));
                Stretch_Onto(box, part, part.rect());
            } else {
                Stretch_Onto(box, d.decoded, crop);
            }
            return;
        }
        // Rotated: the margins cut off and the rest stretched to the full width.
        if (m_X_margin > 0 && 2 * m_X_margin < 720) {
            // The guard keeps at least one column. A margin of 60 leaves columns 60 to 659, 600 in
            // all, which are stretched back to 720.
            const QImage inner = d.decoded.copy(m_X_margin, 0, 720 - 2 * m_X_margin, 576);
            d.field = inner.scaled(720, 576, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                          .convertToFormat(QImage::Format_RGB888);
        } else {
            d.field = d.decoded.copy();
        }
        // Has to run before the turn, while the picture's lines are still rows of d.field.
        if (line_double) ir::linedouble(platform::picture_view(d.field));
        ir::Rotate90(platform::picture_view(std::as_const(d.field)),
                     platform::picture_view(d.rotated), m_flip);
        QRect crop = crop_of(576, 720);
        // Mirrors the crop along with the picture so that it covers the same part of the scene: x
        // 100 with width 200 moves to 576 - 100 - 200 = 276.
        if (m_flip) crop.moveLeft(576 - crop.x() - crop.width());
        Stretch_Onto(box, d.rotated, crop);
    });
}
