/*
 * Measures the default printer's page, derives the margins from it and composes the footer,
 * passing results on through the shared globals. Check_Printer has to run first: the margins read
 * its page size and the footer reads its printer count. The footer also needs g_Version_Stamp to
 * be filled beforehand.
 */
#include "viewer/Module_canoe_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <memory>
#include <stdexcept>

#include "core/Non_dependant_computer.h"
#include "core/Non_dependant_times.h"
#include "core/vb_conversions.h"
#include "platform/printer.h"
#include "viewer/Module_canoe_viewer_globals.h"

namespace Module_canoe {
namespace {

// A point is 1/72 inch and a twip 1/1440, hence 20; a page 595 points wide becomes 11900 twips.
constexpr double Printer_Twips_Per_Point = 20.0;

}  // namespace

void Check_Printer() {
    try {
        g_Printer_Count = platform::printer::printer_available() ? 1 : 0;
        if (g_Printer_Count <= 0) {
            g_Page_Width = Default_Page_Width;
            g_Page_Height = Default_Page_Height;
            return;
        }
        const std::unique_ptr<QPrinter> printer = platform::printer::default_printer();
        if (!printer) throw std::runtime_error("no printer");
        const QRectF page = printer->pageLayout().fullRect(QPageLayout::Point);
        const int32_t width = vb::CLng(page.width() * Printer_Twips_Per_Point);
        const int32_t height = vb::CLng(page.height() * Printer_Twips_Per_Point);
        g_Page_Width = vb::To_Int16(width);
        g_Page_Height = vb::To_Int16(height);
    } catch (...) {
        // Both sizes are set again, since the width may already be stored when the height fails to
        // convert. g_Printer_Count is left alone, so it can be 1 with the default page.
        g_Page_Width = Default_Page_Width;
        g_Page_Height = Default_Page_Height;
    }
}

void Set_Print_Margins() {
    // For a width of 11904 the frame runs from 595.2 to 11308.8.
    g_Margin_Left = static_cast<float>(0.05 * g_Page_Width);
    g_Margin_Top = static_cast<float>(0.02 * g_Page_Height);
    g_Margin_Right = static_cast<float>(0.95 * g_Page_Width);
    g_Margin_Bottom = static_cast<float>(0.95 * g_Page_Height);
}

void Make_Print_footer() {
    if (g_Printer_Count <= 0) return;
    const std::unique_ptr<QPrinter> printer = platform::printer::default_printer();
    // A printer that cannot be opened leaves the name empty, and the footer is still made.
    const std::string printer_name = printer ? printer->printerName().toStdString() : std::string();
    g_Print_Footer = "Printed by Kestrova at: " + Non_dependant::Now_Stamp() + " /" +
                     g_Version_Stamp + " /Computer: " + Non_dependant::Get_Computer_Name() +
                     " /Printer: " + printer_name;
}

void Reset_Printer_Globals() {
    g_Printer_Count = 0;
    g_Page_Width = 0;
    g_Page_Height = 0;
    g_Margin_Left = g_Margin_Top = g_Margin_Right = g_Margin_Bottom = 0;
    g_Print_Footer.clear();
}

}  // namespace Module_canoe
