#pragma once
// The duplicate-entry dialog: "Set time" found an entry for the heat and competitor
// already. The operator can look at the earlier entry's field in the viewer and back at
// the current one, replace the earlier entry by the values now on show, or leave the file
// as it is. The dialog keeps no data of its own; it calls the set-time window.
//
// "Override old entry" and "Do nothing" hide the dialog, which stays loaded with its two
// show buttons as they were; the close box unloads it (after showing the current position
// again), so the next duplicate loads it afresh.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string_view>

#include "core/Registered_Window.h"

class frm_dualentry : public Registered_Window<QDialog> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "frm_dualentry";

    frm_dualentry();

    void CancelButton_Click();
    void Command_show_current_Click();
    void Command_show_old_Click();
    void Form_QueryUnload();
    void Override_Click();

    QLabel* Label_errormsg;
    QPushButton* Override;
    QPushButton* CancelButton;
    QPushButton* Command_show_old;
    QPushButton* Command_show_current;

  protected:
    void closeEvent(QCloseEvent* e) override;
    // Esc: as "Do nothing".
    void reject() override;
};
