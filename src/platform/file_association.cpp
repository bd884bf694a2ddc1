/*
 * Builds the XML, program entry and PNG that register a file type, and runs the two desktop tools
 * that take them up. The text builders check their fields and return no value when one is unfit;
 * the writers turn that into a failed result before touching the disk. The type name, its icon
 * name and the names of its files all derive from the class name, which ties the separate files
 * together. The MIME package has to be written before the database update, since that tool builds
 * from the packages folder.
 */
#include "platform/file_association.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <algorithm>

#include "platform/paths.h"
#include "platform/replace_file.h"

namespace platform::file_association {
namespace fs = std::filesystem;

namespace {

constexpr int icon_size = 48;
// Applies to each wait separately: once for the start and once more for the end of a program.
constexpr int tool_timeout_ms = 60'000;
constexpr std::size_t max_tool_output = 400;

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Decoding replaces malformed bytes with U+FFFD, so text that was not valid UTF-8 encodes back to
// different bytes and the comparison fails.
bool is_utf8(std::string_view s) {
    return q(s).toUtf8() == QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool has_control_character(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, the bytes of multi-byte UTF-8 characters are negative and would
        // pass for values below 0x20 without this cast.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// Spelled-out ASCII ranges keep the answer independent of the locale, unlike isalnum.
bool name_character(char c, std::string_view also) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           also.find(c) != std::string_view::npos;
}

// A second dot is refused: ".ve2" passes, ".tar.gz" and a lone "." do not. Glob signs such as "*"
// or "[" are refused too, so the pattern matches the extension literally.
bool valid_extension(std::string_view extension) {
    return extension.size() >= 2 && extension.front() == '.' &&
           std::all_of(extension.begin() + 1, extension.end(),
                       [](char c) { return name_character(c, "_+-"); });
}

// The name becomes part of file names and of a MIME type, so "/" is excluded and the first
// character must be a letter or digit: "ve2_ext" passes, ".ve2" does not.
bool valid_class_name(std::string_view class_name) {
    return !class_name.empty() && name_character(class_name.front(), "") &&
           std::all_of(class_name.begin(), class_name.end(),
                       [](char c) { return name_character(c, "_.+-"); });
}

// Control characters have no place in a one-line description (and most none in XML).
QString one_line(std::string_view text) {
    QString s = q(text);
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    }
    return s;
}

Step_Result failed(std::string detail) {
    return {false, false, std::move(detail)};
}

Step_Result done() {
    return {true, false, {}};
}

// The folder is created first because a fresh user account may lack it; a folder that already
// exists is no error. One error code serves both steps, so the file is not attempted when its
// folder failed.
Step_Result write_whole(const fs::path& file, std::string_view content) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!ec) ec = replace_file(file, content);
    if (ec) return failed(file.string() + ": " + ec.message());
    return done();
}

// Runs an installed program with its arguments, without a shell.
Step_Result run_program(const std::string& name, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(name));
    // A missing tool counts as ok with the skipped flag set, so callers testing only ok carry on.
    if (program.isEmpty()) return {true, true, name + " is not installed"};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A tool that tries to read input gets end of file at once instead of waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(tool_timeout_ms)) {
        return failed(name + " could not be started: " + process.errorString().toStdString());
    }
    if (!process.waitForFinished(tool_timeout_ms)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        return failed(name + " did not finish");
    }
    // Both tests are needed, as the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::string said = QString::fromLocal8Bit(process.readAllStandardError())
                               .trimmed()
                               .left(static_cast<qsizetype>(max_tool_output))
                               .toStdString();
        std::string detail = name + " ended with code " + std::to_string(process.exitCode());
        if (!said.empty()) detail += ": " + said;
        return failed(detail);
    }
    return done();
}

// Picks by pixel count: of 16x16, 48x48 and 32x32 the second wins with 2304 pixels, and on a tie
// the earlier image stays. A format that reports no image count still gets one read, and an image
// that fails to decode is passed over.
std::optional<QImage> largest_image(const std::string& path) {
    QImageReader reader(q(path));
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) continue;
        if (best.isNull() || image.width() * image.height() > best.width() * best.height()) {
            best = std::move(image);
        }
    }
    if (best.isNull()) return std::nullopt;
    return best;
}

// The picture in a square of the icon size, its proportions kept, the rest transparent.
QByteArray icon_png(const QImage& picture) {
    QImage icon(icon_size, icon_size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the margins must be cleared before drawing.
    icon.fill(Qt::transparent);
    const QImage scaled =
        picture.scaled(icon_size, icon_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&icon);
    // Centres the shorter side: a 96x48 picture scales to 48x24 and is drawn at (0, 12).
    painter.drawImage((icon_size - scaled.width()) / 2, (icon_size - scaled.height()) / 2, scaled);
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes;
}

fs::path icon_folder() {
    return paths::data_home_folder() / "icons" / "hicolor" /
           (std::to_string(icon_size) + "x" + std::to_string(icon_size));
}

}  // namespace

// Only the type is lower-cased; the file names keep the class name's case, so "Ve2" gives
// application/x-ve2 but kestrova-Ve2.desktop.
std::string mime_type(std::string_view class_name) {
    return "application/x-" + q(class_name).toLower().toStdString();
}

std::string mime_icon_name(std::string_view class_name) {
    std::string name = mime_type(class_name);
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string desktop_file_id(std::string_view class_name) {
    return "kestrova-" + std::string(class_name) + ".desktop";
}

fs::path mime_package_file(std::string_view class_name) {
    return paths::data_home_folder() / "mime" / "packages" /
           ("kestrova-" + std::string(class_name) + ".xml");
}

fs::path desktop_entry_file(std::string_view class_name) {
    return paths::data_home_folder() / "applications" / desktop_file_id(class_name);
}

fs::path mime_icon_file(std::string_view class_name) {
    return icon_folder() / "mimetypes" / (mime_icon_name(class_name) + ".png");
}

fs::path program_icon_file() {
    return icon_folder() / "apps" / "kestrova.png";
}

// For example /opt/a$b%c becomes "/opt/a\\$b%%c" %f, with the quotes part of the value. Rejecting
// control characters also keeps a newline from ending the Exec line early.
std::optional<std::string> exec_line(std::string_view program_path) {
    if (program_path.empty() || program_path.front() != '/' || !is_utf8(program_path) ||
        has_control_character(program_path)) {
        return std::nullopt;
    }
    // Layers, innermost first: the quoted argument escapes " ` $ \ with a backslash; a
    // literal % is written %%; the string value then doubles every backslash, so a quote
    // becomes \\" and a backslash four backslashes.
    std::string exec = "\"";
    for (const char c : program_path) {
        switch (c) {
            case '"':
            case '`':
            case '$':
                exec += "\\\\";
                exec += c;
                break;
            case '\\':
                exec += "\\\\\\\\";
                break;
            case '%':
                exec += "%%";
                break;
            default:
                exec += c;
        }
    }
    exec += "\" %f";
    return exec;
}

std::optional<std::string> mime_package_text(const Association& a) {
    if (!valid_extension(a.extension) || !valid_class_name(a.class_name)) return std::nullopt;
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // Written before any element is open, the namespace attaches to the next one started,
    // mime-info.
    xml.writeDefaultNamespace("http://www.freedesktop.org/standards/shared-mime-info");
    xml.writeStartElement("mime-info");
    xml.writeStartElement("mime-type");
    xml.writeAttribute("type", q(mime_type(a.class_name)));
    // The writer escapes markup characters such as & and <, but control characters have to be
    // replaced beforehand.
    xml.writeTextElement("comment", one_line(a.description));
    xml.writeEmptyElement("icon");
    // An empty element stays open for attributes until the next write, so this attribute belongs
    // to icon, as the later pattern belongs to glob.
    xml.writeAttribute("name", q(mime_icon_name(a.class_name)));
    xml.writeEmptyElement("glob");
    xml.writeAttribute("pattern", "*" + q(a.extension));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text.toStdString();
}

// The class name is checked here as well because it goes into the MimeType list, where a ";" or a
// newline would split the value. NoDisplay hides the entry from menus while leaving it usable for
// opening files.
std::optional<std::string> desktop_entry_text(const Association& a) {
    const auto exec = exec_line(a.program_path);
    if (!exec || !valid_class_name(a.class_name)) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestrova\n"
           "Exec=" +
           *exec +
           "\n"
           "Icon=kestrova\n"
           "MimeType=" +
           mime_type(a.class_name) +
           ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

Step_Result write_mime_package(const Association& a) {
    const auto text = mime_package_text(a);
    if (!text) {
        return failed("the extension \"" + a.extension + "\" or the class name \"" + a.class_name +
                      "\" cannot name a file type");
    }
    return write_whole(mime_package_file(a.class_name), *text);
}

Step_Result write_desktop_entry(const Association& a) {
    const auto text = desktop_entry_text(a);
    if (!text) {
        return failed("the program path \"" + a.program_path +
                      "\" cannot stand in a program entry");
    }
    return write_whole(desktop_entry_file(a.class_name), *text);
}

Step_Result update_mime_database() {
    const fs::path folder = paths::data_home_folder() / "mime";
    return run_program("update-mime-database", {QString::fromStdString(folder.string())});
}

// The entry is passed by its id, not its path, so it must match the file name that
// write_desktop_entry uses.
Step_Result set_default_application(const Association& a) {
    return run_program("xdg-mime",
                       {"default", q(desktop_file_id(a.class_name)), q(mime_type(a.class_name))});
}

Step_Result install_icon(const Association& a) {
    const auto picture = largest_image(a.icon_path);
    if (!picture) return failed("the icon file " + a.icon_path + " cannot be read");
    const QByteArray png = icon_png(*picture);
    // The view borrows the PNG bytes, so the array must live until both writes are done.
    const std::string_view bytes(png.constData(), static_cast<std::size_t>(png.size()));
    // The type's icon goes first; if it fails, the program icon is left untouched.
    if (Step_Result r = write_whole(mime_icon_file(a.class_name), bytes); !r.ok) return r;
    return write_whole(program_icon_file(), bytes);
}

}  // namespace platform::file_association
