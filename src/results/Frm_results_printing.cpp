// The result window's printing: the choice between preview and printer, the page header,
// the print commands of its Form menu and the two printing items of its Debug menu.
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_windows.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_print.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Print_Finish_Pictures.h"
#include "results/Print_Page_Header.h"
#include "results/Print_Result_Sheet.h"
#include "results/Print_Surface.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_printer.h"

// g_Print_Target is a plain pointer that may lead into the page this window owns, so it is set to
// null before the page goes. A target that points at the printer is left alone, because that
// surface lives for the whole run.
Frm_results::~Frm_results() {
    if (preview_page_ && Module_canoe::g_Print_Target == preview_page_.get()) {
        Module_canoe::g_Print_Target = nullptr;
    }
}

void Frm_results::Opt_printer_Click(int16_t) {
    Error_Trap(Location("Opt_printer_Click")).run([&] {
        // Button 0 is the preview choice. Its state is read afresh, so the index of the button
        // that was clicked does not matter.
        Module_canoe::b_Print_Preview = Opt_printer[0]->isChecked();
        Handle_Preview();
    });
}

// Points g_Print_Target at the surface that b_Print_Preview asks for. The preview page is made at
// its first use and kept for later switches; with no printer counted, the target stays as it was.
void Frm_results::Handle_Preview() {
    using namespace Module_canoe;
    Error_Trap(Location("Handle_Preview")).run([&] {
        if (b_Print_Preview) {
            if (!preview_page_) preview_page_ = std::make_unique<Preview_Page>(*Picture_preview);
            g_Print_Target = preview_page_.get();
            return;
        }
        b_Print_Preview = false;
        if (g_Printer_Count > 0) g_Print_Target = &Printer();
    });
}

// Draws the page header on the current target and notes in g_Header_Bottom where the job may go
// on. Callers must look at the result: true means the job can continue, false that it has to be
// dropped with Printer_Abort.
bool Frm_results::Print_Static_Content() {
    using namespace Module_canoe;
    auto draw = [] {
        // The null test turns a missing target into a VbError, which takes the same way as a
        // failure while drawing.
        if (!g_Print_Target) platform::raise_error(platform::vb_err::Object_variable_not_set);
        g_Header_Bottom =
            Print_Page_Header::Draw(*g_Print_Target, Print_Page_Header::Current_Facts());
    };
    // When b_Compiled is false nothing is caught here, so a failure goes on to the caller.
    if (!Module_vek_Globals::b_Compiled) {
        draw();
        return true;
    }
    try {
        draw();
        return true;
    } catch (const platform::VbError& failure) {
        // Printer trouble gets its own short message; other failures go to the trap's report, and
        // both ways give false.
        if (failure.number() == platform::vb_err::Printer_error) {
            platform::prompts::message_box("Printer error");
            return false;
        }
        Error_Trap(Location("Print_Static_Content")).report(std::current_exception());
    } catch (...) {
        Error_Trap(Location("Print_Static_Content")).report(std::current_exception());
    }
    return false;
}

void Frm_results::Print_Results(bool pictures) {
    Print_Result_Sheet::Print_Results(*this, pictures);
}

void Frm_results::item_print_results_Click() {
    Error_Trap(Location("item_print_results_Click")).run_always([] {
        Print_Finish_Pictures::Handle_Print_results();
    });
}

void Frm_results::item_print_Click() {
    Error_Trap(Location("item_print_Click")).run_always([] {
        Print_Finish_Pictures::Handle_Print_Single();
    });
}

void Frm_results::item_print_series_Click() {
    Error_Trap(Location("item_print_series_Click")).run_always([] {
        Print_Finish_Pictures::Handle_Print_Series();
    });
}

void Frm_results::item_printer_test_Click() {
    Error_Trap(Location("item_printer_test_Click")).run_always([this] {
        // The header alone makes the test page. A header that failed must not leave a started
        // document behind, hence the abort in the other branch.
        if (Print_Static_Content()) {
            Module_canoe::Printer_End();
        } else {
            Module_canoe::Printer_Abort();
        }
    });
}

void Frm_results::item_test_position_Click() {
    Error_Trap(Location("item_test_position_Click")).run_always([this] {
        // Only the x position changes: the window moves to the viewer's right edge, converted from
        // twips to pixels. Without a viewer it stays put.
        if (const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>()) {
            move(Twips_To_Pixels(Non_dependant::Right_Edge(*viewer)), y());
        }
    });
}
