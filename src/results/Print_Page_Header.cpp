/*
 * Lays out the fixed content of a printed page in twips and works out the y at which the body may
 * start. Current_Facts gathers the texts from the open recording and the print globals; Draw takes
 * them as a plain struct and reads only margins from the globals itself, so those must be set
 * first. Draw places the product logo before the left block, because the logo's left edge decides
 * how wide that block may be. The two block helpers draw their part and hand back a height, from
 * which Draw derives its result.
 */
#include "results/Print_Page_Header.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <algorithm>
#include <filesystem>

#include "core/Non_dependant_arithmetic.h"
#include "core/Picture_Resources.h"
#include "core/Twips.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/obj_AVI.h"
#include "results/Print_Surface.h"
#include "viewer/Module_canoe_logo_globals.h"
#include "viewer/Module_canoe_printer.h"

namespace Print_Page_Header {
namespace {

using vb::CInt;

// The scratch box's background: the composed blocks carry it onto the page.
const QColor Block_Back{224, 224, 224};
// Raised when a logo file exists but cannot be decoded; a missing file raises File_not_found
// instead.
constexpr int32_t Invalid_Picture = 481;
// Counts the "Filename = " prefix too: its 11 characters leave 49 of the path on the first line.
constexpr int Info_Line_Limit = 60;

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

QImage read_event_logo(const std::string& path) {
    if (!std::filesystem::exists(std::filesystem::u8path(path)))
        platform::raise_error(platform::vb_err::File_not_found);
    QImageReader reader(qtext(path));
    // The format is taken from the file's bytes, so a logo whose extension does not match its
    // content still loads.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) platform::raise_error(Invalid_Picture, "Invalid picture");
    return picture;
}

// The largest Arial size from 110 down to 8 in steps of 2 at which the text is narrower
// than the width; 8 when none is.
double fit_font_size(const std::string& text, double width, bool bold) {
    // Print_Font sizes its fonts in twips, so the width passed in has to be in twips as well.
    for (int size = 110; size >= 8; size -= 2) {
        const QFontMetricsF metrics(Print_Font("Arial", size, bold));
        if (metrics.horizontalAdvance(qtext(text)) < width) return size;
    }
    return 8;
}

// The left block: the event logo, or the event name composed on the scratch box; gives
// its unscaled height.
double draw_left_block(Print_Surface& page, const Facts& facts, int16_t avail) {
    // The same 3 % of the page height as the product logo in Draw, so the tops of both line up.
    const double top = 0.03 * page.Height();
    const double left = Module_canoe::g_Margin_Left + 100;
    if (facts.event_logo_file) {
        const QImage logo = read_event_logo(*facts.event_logo_file);
        const double width = static_cast<double>(logo.width()) * Twips_Per_Pixel;
        const double height = static_cast<double>(logo.height()) * Twips_Per_Pixel;
        // Only shrinks: a logo 400 pixels wide is 6000 twips, so with 3000 available the factor is
        // 0.5, while a narrower logo keeps its natural size. One factor for both directions keeps
        // the proportions.
        const double factor = width > avail ? avail / width : 1.0;
        page.PaintPicture(logo, left, top, width * factor, height * factor);
        return height;
    }
    const double width = avail;
    // The three extra letters are measured but not drawn, which leaves some room to the right of
    // the name.
    const double size = fit_font_size(facts.event_name + "xxx", width, true);
    const QFont font = Print_Font("Arial", size, true);
    const QFontMetricsF metrics(font);
    const double height = metrics.height();
    page.Paint([&](QPainter& painter) {
        const QRectF block(left, top, width, height);
        painter.fillRect(block, Block_Back);
        // When even size 8 is too wide, the name is cut at the block's edge instead of running on
        // towards the product logo.
        painter.setClipRect(block);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        painter.drawText(QPointF(left, top + metrics.ascent()), qtext(facts.event_name));
    });
    return height;
}

// The file information block below the product logo; gives its height.
double draw_info_block(Print_Surface& page, const Facts& facts) {
    const QFont font = Print_Font("Arial", 8);
    const QFontMetricsF metrics(font);
    // The path in lines of 60 characters, so that a long one is printed whole.
    const QString path = qtext("Filename = " + facts.file_name);
    QStringList lines;
    // A text of 130 characters gives lines of 60, 60 and 10. The test for 0 makes the loop run at
    // least once.
    for (qsizetype at = 0; at == 0 || at < path.size(); at += Info_Line_Limit) {
        lines << path.mid(at, Info_Line_Limit);
    }
    double widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line + "xx"));
    }
    const double width = widest + 50;
    // Counted before the two time lines are appended, so the 3 stands for those two and one spare
    // line. One path line gives the minimum of 5 line heights, three path lines give 6.
    const double height =
        static_cast<double>(std::max<qsizetype>(5, lines.size() + 3)) * metrics.height();
    const double left = Module_canoe::g_Margin_Right - width - 100;
    const double top = 0.14 * page.Height();
    lines << qtext("File_written at: " + facts.last_capture_time)
          << qtext("Camera time: " + facts.camera_time);
    page.Paint([&](QPainter& painter) {
        const QRectF block(left, top, width, height);
        painter.fillRect(block, Block_Back);
        painter.setClipRect(block);
        painter.setFont(font);
        painter.setPen(Qt::black);
        double y = top;
        for (const QString& line : lines) {
            painter.drawText(QPointF(left + 50, y + metrics.ascent()), line);
            y += metrics.height();
        }
        // The box's outline, one screen pixel wide, inside the block.
        QPen pen(Qt::black);
        pen.setWidthF(Twips_Per_Pixel);
        painter.setPen(pen);
        painter.drawRect(
            QRectF(QPointF(left + 1, top + 1), QPointF(left + width - 1, top + height - 20)));
    });
    return height;
}

}  // namespace

Facts Current_Facts() {
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    Facts facts;
    facts.event_name = recording.Event_name();
    facts.file_name = recording.File_name();
    facts.last_capture_time = recording.Last_Capture_time();
    facts.camera_time = DV_Timecode_module::Rec_DateTime_String();
    // Left unset while no logo is shown, which makes draw_left_block compose the event name
    // instead.
    if (Module_canoe::b_Logo_Present) facts.event_logo_file = Module_canoe::g_Event_Logo_File;
    facts.footer = Module_canoe::g_Print_Footer;
    return facts;
}

int16_t Draw(Print_Surface& page, const Facts& facts) {
    using namespace Module_canoe;
    // The margins are narrowed to 16 bits, so they have to stay below 32768 twips, about 22.7
    // inches.
    const int16_t L = CInt(g_Margin_Left);
    const int16_t T = CInt(g_Margin_Top);
    const int16_t R = CInt(g_Margin_Right);
    const int16_t B = CInt(g_Margin_Bottom);
    mTrace::Trace_String("*Print_Static_Content " + std::to_string(L) + "," + std::to_string(R) +
                         "," + std::to_string(T) + "," + std::to_string(B));
    // The page frame.
    page.DrawWidth = 2;
    page.Line_Box(L, T, R, B);
    // The product logo at the top right.
    const QImage product_logo = Load_Picture_Resource("KESTROVA_LOGGA");
    // Ends 100 twips inside the right margin. With that margin at 11000 and a logo 200 pixels
    // (3000 twips) wide, Logo_x is 7900.
    const int16_t Logo_x =
        CInt(g_Margin_Right - static_cast<double>(product_logo.width()) * Twips_Per_Pixel - 100);
    mTrace::Trace_String("*Print_Static_content, Logo_x = " + std::to_string(Logo_x));
    page.PaintPicture(product_logo, Logo_x, 0.03 * page.Height());
    // The event logo or name at the top left, in the room left of the product logo.
    const int16_t avail = CInt(Logo_x - (g_Margin_Left + 300));
    // The left block starts 100 twips right of the margin and avail takes off 300, so at least 200
    // twips stay free before the product logo. With Logo_x 7900 and a left margin of 600, avail is
    // 7000.
    const double left_height = draw_left_block(page, facts, avail);
    const int16_t y1 = CInt(left_height + g_Margin_Top + 100);
    // The file information.
    const double info_height = draw_info_block(page, facts);
    const int16_t y2 = CInt(info_height + 0.12 * page.Height());
    const int16_t bottom = vb::To_Int16(Non_dependant::Max_Long(y1, y2));
    // The footer.
    page.Set_Font("Arial", 8);
    // Set_Font keeps bold and underline as they were, so what an earlier printout left on has to
    // be switched off here.
    page.FontBold(false);
    page.FontUnderline(false);
    page.CurrentX = g_Margin_Left + 100;
    page.CurrentY = g_Margin_Bottom - 200;
    // Print moves the text position, so a caller has to set CurrentX and CurrentY again before it
    // prints the body.
    page.Print(facts.footer);
    return bottom;
}

}  // namespace Print_Page_Header
