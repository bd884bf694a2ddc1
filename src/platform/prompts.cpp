/*
 * Sends each prompt to a backend, which by default shows it as a modal Qt dialog. The free
 * functions at the end call active(), which takes the backend set for the calling thread if there
 * is one, else the installed one that set_backend exchanges. Qt_Backend builds the dialog, has its
 * stacking arranged, and blocks in exec(); message and input boxes also keep out keys that were
 * already held. The outcome comes back as an Answer, or as a string that is absent when the
 * operator cancelled.
 */
#include "platform/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <bitset>
#include <utility>

#include "platform/key_state_x11.h"
#include "platform/paths.h"

namespace platform::prompts {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::StandardButton standard_button(Answer answer) {
    using B = QMessageBox::StandardButton;
    switch (answer) {
        case Answer::OK:
            return B::Ok;
        case Answer::Cancel:
            return B::Cancel;
        case Answer::Abort:
            return B::Abort;
        case Answer::Retry:
            return B::Retry;
        case Answer::Ignore:
            return B::Ignore;
        case Answer::Yes:
            return B::Yes;
        case Answer::No:
            return B::No;
    }
    // Reached when the value is none of the enumerators, which a cast from an integer can give.
    return B::NoButton;
}

// While a box is shown, a key held down since before it came up does not reach it: a box is
// answered only by a key pressed while it is shown. A key held over one box (Return, Esc,
// an arrow key that stepped onto a damaged frame) would otherwise answer it and every box
// after it, unread, once the keyboard starts repeating. The toolkit marks most repeats, but
// tells them from new presses by the timing of events, which a loaded machine upsets; on
// X11 the keys held when the box came up are taken from the server's key map, and each is
// let go once the key map shows it up (looked at every few hundredths of a second: its
// release may go to another window, or to none of the program's).
class Held_Keys_Kept_From final : public QObject {
  public:
    // The key map is read while the box is still unshown, so the set holds what was down
    // beforehand. Where no key map can be had the set is empty, and the auto-repeat test in
    // eventFilter works alone.
    explicit Held_Keys_Kept_From(QWidget& box)
        : box_(box), held_(key_state::x11::keys_down().value_or(std::bitset<256>())) {
        // Installed on the application rather than on the box, because key events go to whichever
        // child of the box has the focus.
        QApplication::instance()->installEventFilter(this);
        if (held_.none()) return;
        look_.setInterval(Key_Map_Look_Ms);
        connect(&look_, &QTimer::timeout, this, [this] {
            // The AND can clear bits but not set them: with 36 and 50 held and a map showing 38
            // and 50, only 50 is left. A key pressed while the box is up is thus not added, and
            // one seen up stays let go. If the map cannot be read, all keys are let go.
            held_ &= key_state::x11::keys_down().value_or(std::bitset<256>());
            if (held_.none()) look_.stop();
        });
        look_.start();
    }
    ~Held_Keys_Kept_From() override { QApplication::instance()->removeEventFilter(this); }
    Held_Keys_Kept_From(const Held_Keys_Kept_From&) = delete;
    Held_Keys_Kept_From& operator=(const Held_Keys_Kept_From&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Qt sends a ShortcutOverride ahead of the KeyPress for the same key, so both are held
        // back. Releases pass.
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        const quint32 code = key.nativeScanCode();
        // The size is compared first because std::bitset::test throws for a code of 256 or more.
        const bool held = code < held_.size() && held_.test(code);
        if (!key.isAutoRepeat() && !held) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // True swallows the event, and that is done for the box and its children alone, so the
        // program's other windows keep their keys. A receiver that is no widget, such as a
        // QWindow, makes the cast null and the event passes; it is caught if it is then sent on to
        // a widget of the box.
        return widget != nullptr && (widget == &box_ || box_.isAncestorOf(widget));
    }

  private:
    static constexpr int Key_Map_Look_Ms = 30;
    QWidget& box_;
    std::bitset<256> held_;  // X key codes held since before the box came up
    QTimer look_;
};

class Qt_Backend final : public Backend {
  public:
    Answer message_box(const Message& m) override {
        QMessageBox box;
        box.setWindowTitle(q(m.title.empty() ? application_title() : m.title));
        box.setText(q(m.text));
        switch (m.icon) {
            case Icon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case Icon::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case Icon::Exclamation:
                box.setIcon(QMessageBox::Warning);
                break;
            case Icon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case Icon::None:
                break;
        }
        using B = QMessageBox::StandardButton;
        QMessageBox::StandardButtons buttons;
        switch (m.buttons) {
            case Buttons::OK:
                buttons = B::Ok;
                break;
            case Buttons::OK_Cancel:
                buttons = B::Ok | B::Cancel;
                break;
            case Buttons::Abort_Retry_Ignore:
                buttons = B::Abort | B::Retry | B::Ignore;
                break;
            case Buttons::Yes_No_Cancel:
                buttons = B::Yes | B::No | B::Cancel;
                break;
            case Buttons::Yes_No:
                buttons = B::Yes | B::No;
                break;
            case Buttons::Retry_Cancel:
                buttons = B::Retry | B::Cancel;
                break;
        }
        box.setStandardButtons(buttons);
        // Set after the standard buttons, since the default has to be one of the buttons the box
        // already has.
        if (m.default_answer) box.setDefaultButton(standard_button(*m.default_answer));
        // Has to come before exec(): changing the flags of a window that is already shown hides
        // it.
        keep_above_windows_on_top(box);
        // Declared after the box so that it is destroyed first, as its filter refers to the box.
        // It must live through exec(), when the keys arrive.
        const Held_Keys_Kept_From held_keys(box);
        switch (box.exec()) {
            case B::Ok:
                return Answer::OK;
            case B::Abort:
                return Answer::Abort;
            case B::Retry:
                return Answer::Retry;
            case B::Ignore:
                return Answer::Ignore;
            case B::Yes:
                return Answer::Yes;
            case B::No:
                return Answer::No;
            default:
                // The Cancel button and a box closed without a button end here. A box with a lone
                // OK counts as acknowledged; the other button sets give Cancel, whether or not
                // they have such a button.
                return m.buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
        }
    }

    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override {
        QInputDialog dialog;
        dialog.setWindowTitle(q(title.empty() ? application_title() : title));
        dialog.setLabelText(q(prompt));
        dialog.setTextEchoMode(QLineEdit::Normal);
        dialog.setTextValue(q(default_text));
        keep_above_windows_on_top(dialog);
        const Held_Keys_Kept_From held_keys(dialog);
        // A cancelled dialog gives nullopt, while OK on an emptied field gives an empty string;
        // callers can tell the two apart.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue().toStdString();
    }

    std::optional<std::string> open_file(const File_Request& r) override {
        QFileDialog dialog(r.owner, q(r.title), start_folder(r), q(r.filter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return chosen(dialog);
    }

    std::optional<std::string> save_file(const File_Request& r) override {
        QString start = start_folder(r);
        // The proposed name is selected in the folder.
        if (!r.default_name.empty()) start += "/" + q(r.default_name);
        QFileDialog dialog(r.owner, q(r.title), start, q(r.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the operator give a name that does not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        return chosen(dialog);
    }

    std::optional<std::string> choose_folder(const File_Request& r) override {
        QFileDialog::Options options;
        // ReadOnly and DontResolveSymlinks take away what the request's fields allow, hence the
        // two negated tests. With the defaults of Folder_Options just ShowDirsOnly is set.
        if (!r.folder_options.new_folders) options |= QFileDialog::ReadOnly;
        if (r.folder_options.folders_only) options |= QFileDialog::ShowDirsOnly;
        if (!r.folder_options.resolve_links) options |= QFileDialog::DontResolveSymlinks;
        if (r.folder_options.own_dialog) options |= QFileDialog::DontUseNativeDialog;
        QFileDialog dialog(r.owner, q(r.title), start_folder(r));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(options);
        return chosen(dialog);
    }

  private:
    static QString start_folder(const File_Request& r) {
        if (!r.folder.empty()) return q(r.folder);
        try {
            return q(paths::home_folder().string());
        } catch (...) {
            // With an empty folder QFileDialog picks its own starting place, so a home folder that
            // cannot be found does not keep the dialog from opening.
            return {};
        }
    }
    // Shows the file dialog; the file or folder chosen, or nothing when cancelled.
    static std::optional<std::string> chosen(QFileDialog& dialog) {
        keep_above_windows_on_top(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        const QString name = dialog.selectedFiles().value(0);
        if (name.isEmpty()) return std::nullopt;
        return name.toStdString();
    }
};

// Made at first use and given out by reference, so that set_backend can swap the pointer itself.
std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> backend = std::make_unique<Qt_Backend>();
    return backend;
}

// Not owned. It starts null on each thread, which then uses the installed backend until a
// Thread_Backend_Scope sets it.
thread_local Backend* thread_backend = nullptr;

// The backend of the calling thread.
Backend& active() {
    return thread_backend ? *thread_backend : *current();
}

std::string& title_text() {
    static std::string title = "Kestrova";
    return title;
}

}  // namespace

void keep_above_windows_on_top(QWidget& dialog) {
    QWidget* on_top = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // The type test leaves out menus, tool tips and splash screens, so that none of them
        // becomes the dialog's transient parent.
        if (window == &dialog || !window->isVisible() ||
            !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) {
            continue;
        }
        // The first match stays unless a later one is the active window: of A, B and C with B
        // active, A is taken, B replaces it and C does not.
        if (!on_top || window == QApplication::activeWindow()) on_top = window;
    }
    // A changed flag makes the dialog's native window anew: the transient comes after it.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, on_top != nullptr);
    // Asking for the id forces the native window into being. Without it windowHandle() could be
    // null for a dialog not yet shown, and no transient parent could be set.
    dialog.winId();
    QWindow* handle = dialog.windowHandle();
    if (!handle) return;
    if (on_top) {
        handle->setTransientParent(on_top->windowHandle());
    } else if (QWidget* owner = dialog.parentWidget()) {
        // The parent may be a widget inside a window, so window() climbs to the top-level one,
        // which holds the native handle.
        handle->setTransientParent(owner->window()->windowHandle());
    } else {
        // Clears what an earlier call may have set while a window stayed on top.
        handle->setTransientParent(nullptr);
    }
}

std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> backend) {
    // Null is replaced before the swap, so active() finds a backend to call. After the swap the
    // local pointer owns the former one, which the caller can put back later.
    if (!backend) backend = std::make_unique<Qt_Backend>();
    std::swap(current(), backend);
    return backend;
}

// Keeps just the address, so the backend must outlive the scope. The former pointer is saved,
// which lets scopes nest as long as they end in reverse order on the same thread.
Thread_Backend_Scope::Thread_Backend_Scope(Backend& backend)
    : previous_(std::exchange(thread_backend, &backend)) {}

Thread_Backend_Scope::~Thread_Backend_Scope() {
    thread_backend = previous_;
}

void set_application_title(const std::string& title) {
    title_text() = title;
}
const std::string& application_title() {
    return title_text();
}

Answer message_box(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
    // An empty title is passed on as it is; Qt_Backend puts the application title in its place.
    return active().message_box(Message{text, buttons, icon, title, std::nullopt});
}

Answer message_box(const Message& message) {
    return active().message_box(message);
}

std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                     const std::string& default_text) {
    return active().input_box(prompt, title, default_text);
}

std::optional<std::string> open_file(const File_Request& request) {
    return active().open_file(request);
}

std::optional<std::string> save_file(const File_Request& request) {
    return active().save_file(request);
}

std::optional<std::string> choose_folder(const File_Request& request) {
    return active().choose_folder(request);
}

}  // namespace platform::prompts
