/*
 * Drives the file properties window as a user would: show a text, edit it, print it or close it
 * with OK. Most tests go through shown(), which loads the window and hands it the text, and then
 * click its buttons. Printing is directed to a PDF in the temporary home, and the command line
 * tools pdftotext and pdfinfo read the result back. The printer is chosen and the answers to
 * expected messages are queued before Print is clicked.
 */
#include "core/Form_properties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <regex>
#include <string>

#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "platform/printer.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// The lines end in CR LF, as the window is given them. The edit box reports them with LF alone, so
// the expected texts below differ from this one.
const std::string properties_text =
    "File name: /home/op/Kestrova_Data/heat_3.ve2\r\n"
    "DV frames: 1250\r\n"
    "Read only: False\r\n"
    "Event name: Regatta 2026\r\n"
    "Heat 1 ID: 3A 09:05:04\r\n";

class Form_properties_Test : public test_support::Temp_Home_Test {
  protected:
    // Gives null once the window is unloaded, which is how the tests tell closed from open.
    Form_properties* form() { return Window_Registry::Find<Form_properties>(); }
    // A second call while the window is loaded reuses the same object and replaces its text.
    Form_properties& shown(const std::string& text = properties_text) {
        Form_properties& f = Window_Registry::Form<Form_properties>();
        f.Show_Properties(text);
        return f;
    }
    std::string pdf_text(const fs::path& pdf) {
        const auto result =
            test_support::run_tool({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
        EXPECT_TRUE(result.ok()) << result.err;
        return result.out;
    }
    // Gives 0 when pdfinfo prints no page count, for instance because the PDF is missing. The page
    // checks then fail rather than throw.
    int pdf_pages(const fs::path& pdf) {
        const auto info = test_support::run_tool({"pdfinfo", pdf.string()});
        std::smatch m;
        if (!std::regex_search(info.out, m, std::regex("Pages:\\s+(\\d+)"))) return 0;
        return std::stoi(m[1]);
    }
};

TEST_F(Form_properties_Test, ShowsTheTextWithOKFocused) {
    Form_properties& f = shown();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Kestrova File properties");
    EXPECT_EQ(f.Text_properties->toPlainText().toStdString(),
              "File name: /home/op/Kestrova_Data/heat_3.ve2\nDV frames: 1250\nRead only: False\n"
              "Event name: Regatta 2026\nHeat 1 ID: 3A 09:05:04\n");
    EXPECT_EQ(f.focusWidget(), f.Command_OK);
    EXPECT_EQ(f.Command_OK->text(), "OK");
    EXPECT_EQ(f.Command_Print->text(), "Print");
    EXPECT_TRUE(f.Command_OK->font().bold());
    EXPECT_EQ(f.Command_OK->font().pointSize(), 12);
    EXPECT_EQ(f.Text_properties->geometry(), Twips_Rect(120, 240, 7935, 3855));
    EXPECT_EQ(f.Text_properties->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The box stays editable on purpose: the print test types into it and expects the addition on
    // paper.
    EXPECT_FALSE(f.Text_properties->isReadOnly());
}

TEST_F(Form_properties_Test, ShownAgainTheTextIsReplacedAndTheWindowStaysWhereItIs) {
    Form_properties& f = shown();
    f.move(200, 150);
    const QPoint where = f.pos();
    // Focus is moved off OK first, so the last check proves that showing the text again brings it
    // back.
    f.Command_Print->setFocus();
    shown("DV frames: 99\r\n");
    EXPECT_EQ(&f, form());
    EXPECT_EQ(f.pos(), where);
    EXPECT_EQ(f.Text_properties->toPlainText(), "DV frames: 99\n");
    EXPECT_EQ(f.focusWidget(), f.Command_OK);
}

TEST_F(Form_properties_Test, OKUnloadsTheWindowAndItsText) {
    shown();
    QTest::mouseClick(form()->Command_OK, Qt::LeftButton);
    EXPECT_EQ(form(), nullptr);
    QApplication::processEvents();
    // Find gave null, so this loads a new window. Its empty box shows that the old text was not
    // carried over.
    EXPECT_TRUE(Window_Registry::Form<Form_properties>().Text_properties->toPlainText().isEmpty());
}

TEST_F(Form_properties_Test, PrintsTheTextAsEdited) {
    const fs::path pdf = home() / "properties.pdf";
    platform::printer::use_pdf_file(pdf);
    Form_properties& f = shown();
    // Ctrl+End puts the cursor after the final line break, so the typed words form a line of their
    // own and not a tail to the heat line.
    QTest::keyClick(f.Text_properties, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.Text_properties, "Checked by the judge");
    QTest::mouseClick(f.Command_Print, Qt::LeftButton);

    const std::string text = pdf_text(pdf);
    for (const char* line : {"File name: /home/op/Kestrova_Data/heat_3.ve2\n", "DV frames: 1250\n",
                             "Read only: False\n", "Event name: Regatta 2026\n",
                             "Heat 1 ID: 3A 09:05:04\n", "Checked by the judge\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
    }
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_EQ(f.focusWidget(), f.Command_OK);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Form_properties_Test, LongLinesWrapAndLongTextsRunOnOverPages) {
    const fs::path pdf = home() / "long.pdf";
    platform::printer::use_pdf_file(pdf);
    // Sixteen entries of 12 characters, "00:01:11,25," to "00:01:26,25,", make one line of 192
    // characters without a blank. Wrapping at blanks alone could not fit it on the page.
    std::string lane_times;
    for (int lane = 1; lane <= 16; ++lane)
        lane_times += "00:01:" + std::to_string(10 + lane) + ",25,";
    std::string text = lane_times + "\r\n";
    for (int line = 1; line <= 150; ++line) text += "Line " + std::to_string(line) + "\r\n";
    Form_properties& f = shown(text);
    QTest::mouseClick(f.Command_Print, Qt::LeftButton);

    std::string printed = pdf_text(pdf);
    EXPECT_GE(pdf_pages(pdf), 2);
    EXPECT_NE(printed.find("Line 1\n"), std::string::npos);
    EXPECT_NE(printed.find("Line 150\n"), std::string::npos);
    // The lane times line is printed whole, over as many lines as it takes.
    const std::string joined = std::regex_replace(printed, std::regex("\\s+"), "");
    // Removing white space undoes the breaks that wrapping put in. The lane times hold none
    // themselves, so they must reappear as one unbroken run.
    EXPECT_NE(joined.find(lane_times), std::string::npos) << printed.substr(0, 400);
}

TEST_F(Form_properties_Test, WithoutAPrinterAMessageSaysSoAndTheWindowStays) {
    platform::printer::use_none();
    prompts->answer_message(platform::prompts::Answer::OK);
    Form_properties& f = shown();
    QTest::mouseClick(f.Command_Print, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"No printer available"});
    EXPECT_EQ(form(), &f);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), f.Command_OK);
}

TEST_F(Form_properties_Test, AFailingPrinterSaysPrinterErrorAndTheWindowStays) {
    // The parent folder does not exist, so the PDF cannot be created. A printer is chosen all the
    // same, which leads to a different message than having none.
    platform::printer::use_pdf_file(home() / "no such folder" / "properties.pdf");
    prompts->answer_message(platform::prompts::Answer::OK);
    Form_properties& f = shown();
    QTest::mouseClick(f.Command_Print, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Printer error"});
    EXPECT_EQ(form(), &f);
    EXPECT_TRUE(f.isVisible());
}

}  // namespace
