/*
 * Implements drawing in twips for two targets, a preview picture and a printer. The text, box and
 * picture methods of Print_Surface pass a lambda to the virtual draw, and each subclass runs it on
 * a painter scaled so that one unit is one twip. Preview_Page opens a new painter for each call,
 * while Printer_Page keeps one painter active from the first drawing until End_Doc or Abort_Doc.
 * Text measuring needs no painter, because the fonts themselves are sized in twips.
 */
#include "results/Print_Surface.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <cmath>

#include "core/Twips.h"
#include "core/vb_conversions.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"

namespace {

constexpr double Twips_Per_Inch = 1440.0;
// 1440 twips divided by 72 points to the inch; serves both the font sizes and the printer's page
// size.
constexpr double Twips_Per_Point = 20.0;

QString page_text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Lines of a text: a CR LF pair ends a line.
std::vector<std::string_view> text_lines(std::string_view text) {
    // The parts are views into the caller's text. "a" followed by CR LF gives "a" and an empty
    // line, and an empty text gives one empty line; a lone LF does not split.
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            return lines;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
}

}  // namespace

QFont Print_Font(std::string_view face, double points, bool bold, bool underline) {
    QFont font;
    if (face == "Courier New") {
        // Qt tries the families in order, so the second one is used where the first is not
        // installed.
        font.setFamilies({"Courier New", "Liberation Mono"});
        font.setStyleHint(QFont::Monospace);
    } else if (face == "Arial") {
        font.setFamilies({"Arial", "Liberation Sans"});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(page_text(face));
    }
    // Unhinted outlines: the letter widths scale with the size, so a text is as wide on
    // the preview page as on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    // With the painter in twips a font "pixel" is a twip: 8 points become 160. Qt rejects sizes of
    // 0 or less, hence the minimum of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * Twips_Per_Point))));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void Print_Surface::Set_Font(std::string_view face, double points) {
    // Rebuilds the font but carries bold and underline over; only face and size change.
    font_ = Print_Font(face, points, font_.bold(), font_.underline());
}

void Print_Surface::FontSize(double points) {
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * Twips_Per_Point))));
}

void Print_Surface::FontBold(bool on) {
    font_.setBold(on);
}

void Print_Surface::FontUnderline(bool on) {
    font_.setUnderline(on);
}

double Print_Surface::TextWidth(std::string_view text) const {
    return QFontMetricsF(font_).horizontalAdvance(page_text(text));
}

// The text is not looked at: the result is the height of one line of the current font.
double Print_Surface::TextHeight(std::string_view) const {
    return QFontMetricsF(font_).height();
}

void Print_Surface::Print(std::string_view text) {
    const QFontMetricsF metrics(font_);
    for (const std::string_view line : text_lines(text)) {
        // An empty line still moves the position but draws nothing, so blank text alone does not
        // start a printer document.
        if (!line.empty()) {
            // drawText expects the baseline, whereas CurrentY is the top of the line; the ascent
            // bridges the two.
            const QPointF base(CurrentX, CurrentY + metrics.ascent());
            draw([&](QPainter& painter) {
                painter.setFont(font_);
                painter.setPen(ForeColor);
                painter.drawText(base, page_text(line));
            });
        }
        CurrentX = 0;
        CurrentY += metrics.height();
    }
}

void Print_Surface::Line_Box(double x1, double y1, double x2, double y2) {
    // A DrawWidth of 0 or less counts as 1, because Qt draws a pen of width 0 as a hairline
    // whatever the scale.
    const double pen_width = std::max(1, DrawWidth) * static_cast<double>(Twips_Per_Pixel);
    draw([&](QPainter& painter) {
        QPen pen(ForeColor);
        pen.setWidthF(pen_width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Normalized, so the two corners may come in either order.
        painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    });
}

void Print_Surface::PaintPicture(const QImage& picture, double x, double y) {
    PaintPicture(picture, x, y, static_cast<double>(picture.width()) * Twips_Per_Pixel,
                 static_cast<double>(picture.height()) * Twips_Per_Pixel);
}

void Print_Surface::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    // Returns before draw, so an empty picture does not start a printer document either.
    if (picture.isNull()) return;
    draw([&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(x, y, w, h), picture);
    });
}

void Print_Surface::Paint(const std::function<void(QPainter&)>& body) {
    draw([&](QPainter& painter) {
        // Keeps the clip, pen and font that a body sets from outlasting it.
        painter.save();
        body(painter);
        painter.restore();
    });
}

// ---- Preview page ----

double Preview_Page::Width() const {
    return static_cast<double>(box_.width()) * Twips_Per_Pixel;
}

double Preview_Page::Height() const {
    return static_cast<double>(box_.height()) * Twips_Per_Pixel;
}

void Preview_Page::Cls() {
    box_.Set_Picture(QImage());
    box_.Cls();
}

QImage Preview_Page::Page() const {
    // A deep copy, so later drawing on the page does not change the picture handed out.
    return box_.Image().copy();
}

void Preview_Page::draw(const std::function<void(QPainter&)>& body) {
    // Lives for this call only. Qt allows one active painter per image, so a body must not draw on
    // the same page through another Print_Surface method.
    QPainter painter(&box_.Image());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(1.0 / Twips_Per_Pixel, 1.0 / Twips_Per_Pixel);
    body(painter);
}

// ---- Printer ----

Printer_Page::~Printer_Page() {
    // A document still open when the page object goes is dropped, not printed.
    Abort_Doc();
}

double Printer_Page::Width() const {
    // Before the first drawing there is no printer to ask, so the page size comes from the
    // globals; afterwards it is the real paper. A width of 595 points gives 11900 twips.
    if (printer_)
        return printer_->pageLayout().fullRect(QPageLayout::Point).width() * Twips_Per_Point;
    return Module_canoe::g_Page_Width;
}

double Printer_Page::Height() const {
    if (printer_) {
        return printer_->pageLayout().fullRect(QPageLayout::Point).height() * Twips_Per_Point;
    }
    return Module_canoe::g_Page_Height;
}

void Printer_Page::start_document() {
    printer_ = platform::printer::default_printer();
    if (!printer_) platform::raise_error(platform::vb_err::Printer_error);
    // Puts the origin at the paper's corner instead of the printable area's, as the page
    // coordinates require.
    printer_->setFullPage(true);
    // The application title names the job.
    printer_->setDocName(QString::fromStdString(platform::prompts::application_title()));
    if (!painter_.begin(printer_.get())) {
        // Without this a printer that failed to start would go on answering Width and Height.
        printer_.reset();
        platform::raise_error(platform::vb_err::Printer_error);
    }
}

void Printer_Page::draw(const std::function<void(QPainter&)>& body) {
    if (!painter_.isActive()) start_document();
    // scale multiplies the current transform, so without save and restore the scaling would build
    // up from one drawing to the next.
    painter_.save();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // At 600 dots per inch this is about 0.417, so 1440 twips cover 600 dots.
    const double dots_per_twip = printer_->resolution() / Twips_Per_Inch;
    painter_.scale(dots_per_twip, dots_per_twip);
    body(painter_);
    painter_.restore();
}

void Printer_Page::End_Doc() {
    if (!painter_.isActive()) return;
    const bool sent = painter_.end();
    // Read before the reset below destroys the printer. That reset comes before the raise, so the
    // next drawing starts a new document even after a failure.
    const bool failed = printer_->printerState() == QPrinter::Error;
    printer_.reset();
    if (!sent || failed) platform::raise_error(platform::vb_err::Printer_error);
}

void Printer_Page::Abort_Doc() {
    if (!painter_.isActive()) return;
    // Aborted before the painter ends, since ending the painter is what completes a print job.
    printer_->abort();
    painter_.end();
    // A document printed into a file leaves no half-written file behind.
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        QFile::remove(printer_->outputFileName());
    }
    // Comes last, because the output file name is read from the printer above.
    printer_.reset();
}
