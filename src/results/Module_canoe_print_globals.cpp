/*
 * Keeps the single printer surface, built at the first call of Printer(), and resets the print
 * state, dropping a started document first.
 */
#include "results/Module_canoe_print_globals.h"

#include "results/Print_Surface.h"

namespace Module_canoe {

Printer_Page& Printer() {
    static Printer_Page printer;
    return printer;
}

void Reset_Print_Globals() {
    Printer().Abort_Doc();
    b_Print_Preview = true;
    g_Print_Target = nullptr;
    g_Print_Title.clear();
    g_Header_Bottom = 0;
}

}  // namespace Module_canoe
