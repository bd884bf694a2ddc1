// The intro animation and the command line, the window's own commands beside its load.
#include <QFontMetrics>
#include <QPainter>

#include "core/Command_Line.h"
#include "core/Non_dependant_waits.h"
#include "core/Picture_Resources.h"
#include "core/vb_conversions.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"

namespace {

// Plays the opening animation and opens a recording named on the command line. Run_Intro draws the
// title into Picture_intro_2, which serves as the source; Run_Intro_Loop then shows ever larger
// copies of it in Picture_intro, centred on the point Run_Intro stored. The slogan is written
// letter by letter on the last copy before it is hidden. The waits run no events, so each stage
// has to be painted explicitly.
constexpr int Zoom_Steps = 30;
// Step i shows the source at i / 35 of its size, so the zoom ends at 30 / 35, not at full size: a
// source 700 wide grows from 20 to 600.
constexpr double Zoom_Divisor = 35.0;
// Used for each zoom step and each slogan letter: 30 steps wait 1800 ms in all, the 28 letters
// 1680 ms.
constexpr int32_t Step_Wait_ms = 60;
constexpr int32_t Final_Wait_ms = 1000;
// Waits without letting other events run: the window does not react meanwhile.
constexpr int16_t No_Events = 0;
constexpr QRgb Intro_Blue = 0xFF0000FF;

void print_text(QImage& image, const QFont& font, QPointF at, const QString& text) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(Intro_Blue));
    // Printed text hangs from its position: the position is the text's top left.
    painter.drawText(QRectF(at, QSizeF(image.width(), image.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

void Frm_kanot_2::Start_Association() {
    // A path that names no file is said so, as the open dialog's path is.
    const std::string path = Module_canoe::Recording_Path(m_Command_Line);
    // An empty path means there is nothing to open.
    if (!path.empty()) Handle_Open_File(path);
}

void Frm_kanot_2::Run_Intro() {
    Frm_kanot_2_common::trapped("Run_Intro of Form Frm_kanot_2", [&] {
        // The centre must be stored before Run_Intro_Loop, which places every step around it.
        m_Intro_X = vb::CLng(client_->width() / 2.0);
        m_Intro_Y = vb::CLng(client_->height() / 2.0);
        Picture_intro_2->Set_Picture(Load_Picture_Resource("INTRO"));
        Picture_intro_2->Cls();
        QImage& title = Picture_intro_2->Image();
        print_text(title, Frm_kanot_2_common::arial(128),
                   QPointF(0.05 * title.width(), 0.05 * title.height()), "Kestrova");

        Run_Intro_Loop();

        const QString slogan = QStringLiteral("Regatta Timing & Photofinish");
        const QFont font = Frm_kanot_2_common::arial(36);
        Picture_intro->setFont(font);
        const QFontMetricsF metrics(font);
        const double x0 = 0.05 * Picture_intro_2->width();
        // Measured on the source but drawn on the smaller last copy: with a source 700 high, y is
        // 420 on a picture 600 high, so 70 % down.
        const double y = 0.6 * Picture_intro_2->height();
        for (qsizetype k = 0; k < slogan.size(); ++k) {
            // Measures the whole text before the letter instead of adding up single widths, so
            // spacing between letter pairs is kept. The first letter has an empty text before it
            // and lands on x0.
            const double x = x0 + metrics.horizontalAdvance(slogan.left(k));
            print_text(Picture_intro->Image(), font, QPointF(x, y), slogan.mid(k, 1));
            Picture_intro->Refresh();
            Non_dependant::Do_Sleep(Step_Wait_ms, No_Events);
        }
        Non_dependant::Do_Sleep(Final_Wait_ms, No_Events);
        Picture_intro->hide();
    });
}

void Frm_kanot_2::Run_Intro_Loop() {
    Frm_kanot_2_common::trapped("Run_Intro_Loop of Form Frm_kanot_2", [&] {
        const QImage& source = Picture_intro_2->Image();
        for (int i = 1; i <= Zoom_Steps; ++i) {
            // Hidden while it is moved and redrawn, so the old picture is not seen at the new
            // size.
            Picture_intro->hide();
            const int width = vb::CLng(i / Zoom_Divisor * Picture_intro_2->width());
            const int height = vb::CLng(i / Zoom_Divisor * Picture_intro_2->height());
            Picture_intro->setGeometry(vb::CLng(m_Intro_X - width / 2.0),
                                       vb::CLng(m_Intro_Y - height / 2.0), width, height);
            QImage& target = Picture_intro->Image();
            QPainter painter(&target);
            // Each step scales from the full source, not from the step before, so blur does not
            // build up.
            painter.drawImage(QRect(QPoint(0, 0), target.size()), source);
            // Painting must end before the image is refreshed and shown.
            painter.end();
            Picture_intro->Refresh();
            Picture_intro->show();
            Picture_intro->raise();
            repaint();
            Non_dependant::Do_Sleep(Step_Wait_ms, No_Events);
        }
    });
}
