/*
 * Encodes the picture box's image as JPEG into a QSaveFile and commits it as the last step. Each
 * step that fails ends the saving through fail, which shows the reason.
 */
#include "viewer/Viewer_Save_Jpeg.h"

#include <QImageWriter>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

#include "platform/prompts.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Picture_Box.h"

namespace Viewer_Save_Jpeg {
namespace {

// JPEG quality: high enough that a saved field still shows the finish clearly.
constexpr int Jpeg_Quality = 95;

// The result is false in every case, so a caller can report and leave in one statement.
bool fail(const std::string& file_name, const std::string& reason) {
    platform::prompts::message_box("Could not save the picture " + file_name + ": " + reason,
                                   platform::prompts::Buttons::OK,
                                   platform::prompts::Icon::Exclamation);
    return false;
}

}  // namespace

bool Save_Jpeg(Frm_kanot_2& form, const std::string& file_name) {
    const QImage& picture = form.Picture_large->Image();
    if (picture.isNull()) return fail(file_name, "there is no picture");
    const std::filesystem::path path(file_name);
    std::error_code error;
    // A bare file name needs no folder. One that exists already is no error for
    // create_directories, so error is set only when making it failed.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) return fail(file_name, error.message());

    QSaveFile file(QString::fromStdString(file_name));
    if (!file.open(QIODevice::WriteOnly)) return fail(file_name, file.errorString().toStdString());
    QImageWriter writer(&file, "jpg");
    writer.setQuality(Jpeg_Quality);
    if (!writer.write(picture)) {
        // Gives up the partly written temporary file, so a file already under that name stays as
        // it was.
        file.cancelWriting();
        return fail(file_name, writer.errorString().toStdString());
    }
    // The new file takes its name here, so a failure can still appear after a good write.
    if (!file.commit()) return fail(file_name, file.errorString().toStdString());
    return true;
}

}  // namespace Viewer_Save_Jpeg
