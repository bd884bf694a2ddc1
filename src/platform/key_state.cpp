#include "platform/key_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <bitset>
#include <map>

#include "platform/key_state_x11.h"

namespace platform::key_state {
namespace {

constexpr int vk_lbutton = 0x01, vk_rbutton = 0x02, vk_mbutton = 0x04, vk_xbutton1 = 0x05,
              vk_xbutton2 = 0x06;
constexpr int vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12;

struct Key_Code {
    int qt_key;
    int vk;
};

// Keys whose code does not follow from their character.
constexpr Key_Code key_codes[] = {
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, vk_shift},
    {Qt::Key_Control, vk_control},
    {Qt::Key_Alt, vk_menu},
    {Qt::Key_AltGr, vk_menu},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},
    {Qt::Key_Printer, 0x2A},
    {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // Punctuation of the US layout, unshifted and shifted.
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};

// The digit keys with Shift on the US layout, where no hardware code tells the key.
constexpr Key_Code shifted_digits[] = {
    {Qt::Key_ParenRight, '0'},  {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// X11 and Wayland key codes (Linux input codes + 8) of the top-row keys 1 to 0.
constexpr uint32_t scan_code_1 = 10, scan_code_0 = 19;

int keypad_code(int qt_key) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 0x60 + (qt_key - Qt::Key_0);
    switch (qt_key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            return 0;
    }
}

int button_code(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return vk_lbutton;
        case Qt::RightButton:
            return vk_rbutton;
        case Qt::MiddleButton:
            return vk_mbutton;
        case Qt::XButton1:
            return vk_xbutton1;
        case Qt::XButton2:
            return vk_xbutton2;
        default:
            return 0;
    }
}

bool is_modifier_code(int vk) {
    return vk == vk_shift || vk == vk_control || vk == vk_menu;
}

struct Held {
    std::bitset<256> down;
    // The code each held key got at its press, by hardware code, so that its release lets
    // go of the same code even when Shift was let go in between.
    std::map<uint32_t, int> by_scan_code;
};

Held& held() {
    static Held h;
    return h;
}

void set(int vk, bool down) {
    if (vk > 0 && vk < 256) held().down.set(static_cast<size_t>(vk), down);
}

bool scan_codes_are_x11() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

void sync_modifiers(Qt::KeyboardModifiers modifiers) {
    set(vk_shift, modifiers.testFlag(Qt::ShiftModifier));
    set(vk_control, modifiers.testFlag(Qt::ControlModifier));
    set(vk_menu, modifiers.testFlag(Qt::AltModifier));
}

void on_key(const QKeyEvent& e, bool press) {
    if (e.isAutoRepeat()) return;
    const uint32_t scan = scan_codes_are_x11() ? e.nativeScanCode() : 0;
    int vk = event_virtual_key(e);
    if (!press && scan != 0) {
        if (const auto it = held().by_scan_code.find(scan); it != held().by_scan_code.end()) {
            vk = it->second;
            held().by_scan_code.erase(it);
        }
    } else if (press && scan != 0 && vk != 0) {
        held().by_scan_code[scan] = vk;
    }
    // The modifiers an event carries are the truth about Shift, Ctrl and Alt, also when
    // they went down while another program had the focus; a modifier key's own event may
    // not yet carry its change.
    if (!is_modifier_code(vk)) sync_modifiers(e.modifiers());
    set(vk, press);
}

// A modal box or a menu takes every key and button event while it is open, and the windows
// it blocks get none: a release meant for them is lost. A key that answers a box or closes a
// menu does so at its press, and is no key of the window below. So a modal box or a menu
// opening or closing lets go of everything held; a key still held then counts again at its
// next press.
bool takes_the_input(QObject* watched) {
    if (!watched->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    return widget->isWindow() && (widget->isModal() || widget->windowType() == Qt::Popup);
}

// A key whose hardware code is known counts as held only while the keyboard holds it,
// where the window system can tell (X11); its code is let go when it does not.
bool keyboard_still_holds(int vk) {
    auto& codes = held().by_scan_code;
    bool known = false;
    for (const auto& [scan, code] : codes) known = known || code == vk;
    if (!known) return true;
    const std::optional<std::bitset<256>> keyboard = x11::keys_down();
    if (!keyboard) return true;
    for (const auto& [scan, code] : codes) {
        if (code == vk && scan < keyboard->size() && keyboard->test(scan)) return true;
    }
    std::erase_if(codes, [vk](const auto& entry) { return entry.second == vk; });
    set(vk, false);
    return false;
}

class Key_Filter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
                on_key(static_cast<const QKeyEvent&>(*e), true);
                break;
            case QEvent::KeyRelease:
                on_key(static_cast<const QKeyEvent&>(*e), false);
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto& m = static_cast<const QMouseEvent&>(*e);
                sync_modifiers(m.modifiers());
                set(button_code(m.button()), true);
                break;
            }
            case QEvent::MouseButtonRelease: {
                const auto& m = static_cast<const QMouseEvent&>(*e);
                sync_modifiers(m.modifiers());
                set(button_code(m.button()), false);
                break;
            }
            case QEvent::ApplicationStateChange:
                if (static_cast<const QApplicationStateChangeEvent&>(*e).applicationState() !=
                    Qt::ApplicationActive) {
                    clear();
                }
                break;
            case QEvent::ApplicationDeactivate:
                clear();
                break;
            case QEvent::Show:
            case QEvent::Hide:
                if (takes_the_input(watched)) clear();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }
};

QPointer<Key_Filter>& installed() {
    static QPointer<Key_Filter> filter;
    return filter;
}

}  // namespace

int virtual_key_of(int qt_key, uint32_t native_scan_code) {
    if (native_scan_code >= scan_code_1 && native_scan_code <= scan_code_0) {
        return native_scan_code == scan_code_0
                   ? '0'
                   : '1' + static_cast<int>(native_scan_code - scan_code_1);
    }
    if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) ||
        (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)) {
        return qt_key;
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + (qt_key - Qt::Key_F1);
    for (const Key_Code& k : shifted_digits) {
        if (k.qt_key == qt_key) return k.vk;
    }
    for (const Key_Code& k : key_codes) {
        if (k.qt_key == qt_key) return k.vk;
    }
    return 0;
}

int event_virtual_key(const QKeyEvent& e) {
    const uint32_t scan = scan_codes_are_x11() ? e.nativeScanCode() : 0;
    int vk = 0;
    if (e.modifiers().testFlag(Qt::KeypadModifier)) vk = keypad_code(e.key());
    if (vk == 0) vk = virtual_key_of(e.key(), scan);
    return vk;
}

void install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed()) return;
    auto* filter = new Key_Filter(app);  // owned by the application object
    app->installEventFilter(filter);
    installed() = filter;
    clear();
}

bool is_down(int virtual_key) {
    if (virtual_key <= 0 || virtual_key >= 256) return false;
    return held().down.test(static_cast<size_t>(virtual_key)) && keyboard_still_holds(virtual_key);
}

void clear() {
    held().down.reset();
    held().by_scan_code.clear();
}

int16_t mouse_button_code(Qt::MouseButtons buttons) {
    int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int16_t shift_code(Qt::KeyboardModifiers modifiers) {
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

}  // namespace platform::key_state
