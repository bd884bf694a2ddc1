/*
 * Sends each link through one replaceable function shared by the whole process, which starts out
 * as the desktop's.
 */
#include "platform/shell_open.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace platform::shell_open {
namespace {

bool desktop_open(const std::string& url) {
    const QUrl link = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!link.isValid()) return false;
    return QDesktopServices::openUrl(link);
}

Opener& current() {
    static Opener opener = desktop_open;
    return opener;
}

}  // namespace

bool open_url(const std::string& url) {
    return current()(url);
}

Opener set_opener(Opener opener) {
    if (!opener) opener = desktop_open;
    // After the swap the parameter holds the previous opener, which the caller can install again
    // later.
    std::swap(current(), opener);
    return opener;
}

}  // namespace platform::shell_open
