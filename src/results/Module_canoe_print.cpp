/*
 * Prepares print titles and brings print jobs to their end. A job sets its title first, draws on
 * g_Print_Target, and then finishes through Printer_End or, when it failed, Printer_Abort.
 * Printer_End follows b_Print_Preview and not the target pointer, while Printer_Abort cleans up
 * both surfaces whatever that flag says.
 */
#include "results/Module_canoe_print.h"

#include <array>
#include <utility>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/prompts.h"
#include "results/Form_RNX_preview.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Print_Surface.h"
#include "viewer/Picture_Box.h"

namespace Module_canoe {

std::string Fold_Swedish_Letters(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> folds{{
        {"\u00E5", "a"},
        {"\u00E4", "a"},
        {"\u00F6", "o"},
        {"\u00C5", "A"},
        {"\u00C4", "A"},
        {"\u00D6", "O"},
    }};
    std::string folded(text);
    for (const auto& [letter, plain] : folds) {
        for (std::size_t at = folded.find(letter); at != std::string::npos;
             at = folded.find(letter, at + plain.size())) {
            // In UTF-8 each of these letters takes two bytes and its replacement one, so the text
            // shrinks: "Mål" goes from 4 bytes to 3. The search therefore resumes right behind the
            // inserted letter.
            folded.replace(at, letter.size(), plain);
        }
    }
    return folded;
}

void Set_Print_Title(std::string_view title) {
    g_Print_Title = Fold_Swedish_Letters(title);
    platform::prompts::set_application_title(g_Print_Title);
}

void Printer_End() {
    Error_Trap trap("Printer_End", "Module", "Module_canoe");
    trap.run([&] {
        if (b_Print_Preview) {
            trap.line = 10;
            Form_RNX_preview& preview = Window_Registry::Form<Form_RNX_preview>();
            preview.Cls();
            preview.show();
            trap.line = 20;
            Frm_results& results = Window_Registry::Form<Frm_results>();
            // This is a second surface over the picture box the job drew on, so the finished page
            // can be read back from it.
            Preview_Page page(*results.Picture_preview);
            preview.Show_Page(page.Page());
            trap.line = 30;
            // Blank the page only after Show_Page has taken it; the other way round the preview
            // would show an empty sheet.
            page.Cls();
            preview.activateWindow();
            preview.setFocus();
        } else {
            trap.line = 40;
            if (Form_RNX_preview* preview = Window_Registry::Find<Form_RNX_preview>()) {
                preview->hide();
            }
            trap.line = 50;
            Printer().End_Doc();
            trap.line = 60;
            platform::prompts::set_application_title(Module_vek_Globals::g_App_Title);
        }
    });
}

void Printer_Abort() {
    Printer().Abort_Doc();
    // Find is used here and not Form, so that dropping a job does not load the result window just
    // to clear its page.
    if (Frm_results* results = Window_Registry::Find<Frm_results>()) {
        Preview_Page(*results->Picture_preview).Cls();
    }
}

}  // namespace Module_canoe
