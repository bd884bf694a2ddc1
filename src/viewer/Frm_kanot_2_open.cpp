// The viewer's File and Settings commands of opening, closing and the working modes,
// connected to their menu items; the work is done in Viewer_Open, Viewer_Recent_Files and
// Viewer_Modes.
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Viewer_Modes.h"
#include "viewer/Viewer_Open.h"
#include "viewer/Viewer_Recent_Files.h"

using Frm_kanot_2_common::handled;

// The item members must already be filled by make_menus. Passing this as the context object ends
// the lambda connections together with the frame.
void Frm_kanot_2::connect_open_commands() {
    connect(item_open, &QAction::triggered, this, &Frm_kanot_2::item_open_Click);
    connect(item_Open_Newest_Root, &QMenu::aboutToShow, this,
            &Frm_kanot_2::item_Open_Newest_Root_Click);
    // Entry_Count must not exceed the size of item_Open_Newest. Each lambda captures index by
    // value, so every entry keeps its own number after the loop has ended.
    for (int index = 0; index < Viewer_Recent_Files::Entry_Count; ++index) {
        connect(item_Open_Newest[static_cast<std::size_t>(index)], &QAction::triggered, this,
                [this, index] { item_Open_Newest_Click(index); });
    }
    connect(item_open_last, &QAction::triggered, this, &Frm_kanot_2::item_open_last_Click);
    connect(item_close, &QAction::triggered, this, &Frm_kanot_2::item_close_Click);
    connect(item_Marathon, &QAction::triggered, this, &Frm_kanot_2::item_Marathon_Click);
    connect(item_video_capture, &QAction::triggered, this, &Frm_kanot_2::item_video_capture_Click);
    connect(item_ange_match, &QAction::triggered, this, &Frm_kanot_2::item_ange_match_Click);
}

void Frm_kanot_2::Close_File() {
    Viewer_Open::Close_File(*this);
}

void Frm_kanot_2::Open_last_File() {
    Viewer_Open::Open_last_File(*this);
}

void Frm_kanot_2::Enter_Event_name() {
    Viewer_Modes::Enter_Event_name(*this);
}

// Goes through the frame's own Handle_Open_File, so the command leaves a trace line before
// Viewer_Open takes over.
void Frm_kanot_2::item_open_Click() {
    handled("item_open_Click of Form frm_kanot_2", [&] { Handle_Open_File({}); });
}

// Runs on every opening of the submenu, before it is displayed.
void Frm_kanot_2::item_Open_Newest_Root_Click() {
    handled("item_Open_Newest_Root_Click of Form frm_kanot_2",
            [&] { Viewer_Recent_Files::Update_Recent_Files(*this); });
}

// The index counts from 0 and is the entry's place in item_Open_Newest.
void Frm_kanot_2::item_Open_Newest_Click(int index) {
    Viewer_Recent_Files::item_Open_Newest_Click(*this, index);
}

void Frm_kanot_2::item_open_last_Click() {
    handled("item_open_last_Click of Form frm_kanot_2", [&] { Open_last_File(); });
}

// The menu command and the frame's Close_File enter Viewer_Open by different functions, so a
// change meant for both ways of closing has to consider both.
void Frm_kanot_2::item_close_Click() {
    Viewer_Open::item_close_Click(*this);
}

// Qt has already flipped the item's check mark when this runs.
void Frm_kanot_2::item_Marathon_Click() {
    Viewer_Modes::item_Marathon_Click(*this);
}

void Frm_kanot_2::item_video_capture_Click() {
    handled("item_video_capture_Click of Form frm_kanot_2",
            [&] { Viewer_Modes::item_video_capture_Click(*this); });
}

void Frm_kanot_2::item_ange_match_Click() {
    Enter_Event_name();
}
