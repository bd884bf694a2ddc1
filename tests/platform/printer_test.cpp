/*
 * Switches the print target from a PDF file to none and checks that the availability and the
 * default printer follow the latest choice.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace {

using Printer_Test = test_support::Temp_Home_Test;

TEST_F(Printer_Test, PdfTargetAndNoPrinter) {
    platform::printer::use_pdf_file(home() / "out.pdf");
    EXPECT_TRUE(platform::printer::printer_available());
    const auto printer = platform::printer::default_printer();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer->outputFileName().toStdString(), (home() / "out.pdf").string());

    // Replaces the PDF target; default_printer then gives null, so callers must test its result.
    platform::printer::use_none();
    EXPECT_FALSE(platform::printer::printer_available());
    EXPECT_EQ(platform::printer::default_printer(), nullptr);
}

}  // namespace
