/*
 * Gives the viewer a loader that fetches the print preview window from the window registry when it
 * is called.
 */
#include "results/Print_Connection.h"

#include "core/Window_Registry.h"
#include "results/Form_RNX_preview.h"
#include "viewer/Viewer_Neighbours.h"

namespace Print_Connection {

void Connect() {
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Print_Preview,
                                      [] { return &Window_Registry::Form<Form_RNX_preview>(); });
}

}  // namespace Print_Connection
