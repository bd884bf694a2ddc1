#include "viewer/Event_Logo.h"

#include <QImageReader>
#include <QPainter>
#include <optional>
#include <string>
#include <utility>

#include "core/Error_Trap.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/Non_dependant_ini.h"
#include "core/vb_conversions.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "viewer/Module_canoe_logo_globals.h"
#include "viewer/Picture_Box.h"

namespace {

// The picture in the file, whatever format the loader knows (its content decides, not
// its suffix). Raises 481 "Invalid picture" when it holds none.
QImage read_logo_picture(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) platform::raise_error(Event_Logo::Invalid_Picture, "Invalid picture");
    return picture;
}

// Where the dialog starts while no logo was ever chosen: the home folder, with its
// separator, so that its folder part is the home folder itself.
std::string logo_dialog_default_start() {
    return platform::paths::home_folder().string() + "/";
}

}  // namespace

Event_Logo::Event_Logo(Picture_Box& logo_box, Picture_Box& loader_box,
                       std::function<void()> arrange_frames)
    : logo_box_(logo_box), loader_box_(loader_box), arrange_frames_(std::move(arrange_frames)) {}

double Event_Logo::Logo_Scale(QSize picture, QSize box) {
    double r = static_cast<double>(box.width()) / picture.width();
    const double by_height = static_cast<double>(box.height()) / picture.height();
    if (r >= by_height) r = by_height;
    return r;
}

void Event_Logo::Load_logo() {
    using Module_canoe::b_Logo_Present;
    using Module_canoe::g_Event_Logo_File;
    Error_Trap trap("Load_logo", "Form", "Frm_kanot_2");
    trap.run([&] {
        trap.line = 10;
        logo_box_.Set_Picture(QImage());
        // No logo until its picture is on show: a failure on the way leaves none.
        b_Logo_Present = false;
        logo_box_.hide();
        trap.line = 20;
        g_Event_Logo_File = Non_dependant::Read_Ini_Value(Settings_Section, Logo_Key,
                                                          Module_vek_Globals::g_Ini_Path, "N/A");
        trap.line = 30;
        if (!Module_dependant::FileExists(g_Event_Logo_File)) return;
        trap.line = 40;
        trap.extra = g_Event_Logo_File;
        loader_box_.Set_Picture(read_logo_picture(g_Event_Logo_File));
        loader_box_.Refresh();
        trap.line = 50;
        paint_scaled();
        trap.extra.clear();
        trap.line = 60;
        logo_box_.show();
        logo_box_.Refresh();
        b_Logo_Present = true;
    });
}

void Event_Logo::paint_scaled() {
    // The loader box has the picture's size; sizes count as 16-bit numbers.
    const QSize picture(vb::CInt(loader_box_.width()), vb::CInt(loader_box_.height()));
    const double r = Logo_Scale(picture, logo_box_.size());
    const QRect target(0, 0, vb::CLng(picture.width() * r), vb::CLng(picture.height() * r));
    QPainter painter(&logo_box_.Image());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, loader_box_.Picture());
}

void Event_Logo::Select_Logo_File() {
    const std::string& ini = Module_vek_Globals::g_Ini_Path;
    // The dialog's Cancel is part of the command, so the trap is armed in every mode.
    Error_Trap trap("item_select_logo_file_Click", "Form", "Frm_kanot_2");
    trap.run_always([&] {
        trap.line = 10;
        const std::string start = Non_dependant::Read_Ini_Value(Settings_Section, Logo_Key, ini,
                                                                logo_dialog_default_start());
        trap.line = 20;
        platform::prompts::File_Request request;
        request.title = Dialog_Title;
        request.folder = Non_dependant::ParsePath(start, Non_dependant::Path_Folder);
        request.filter = Dialog_Filter;
        trap.line = 30;
        const std::optional<std::string> chosen = platform::prompts::open_file(request);
        if (!chosen) {
            // Cancel takes the logo away.
            trap.line = 40;
            Non_dependant::Write_Ini_Value(Settings_Section, Logo_Key, "", ini);
            Load_logo();
            return;
        }
        trap.line = 50;
        Module_canoe::g_Event_Logo_File = *chosen;
        Non_dependant::Write_Ini_Value(Settings_Section, Logo_Key, *chosen, ini);
        trap.line = 60;
        Load_logo();
        trap.line = 70;
        if (arrange_frames_) arrange_frames_();
    });
}
