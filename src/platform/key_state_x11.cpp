/*
 * Asks the X server for its key map in one blocking round trip and unpacks the reply into a
 * bitset; a build without XCB returns nothing.
 */
#include "platform/key_state_x11.h"

#include <QGuiApplication>
#include <cstdlib>

#if defined(KESTROVA_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define KESTROVA_READS_X11_KEYMAP 1
#endif

namespace platform::key_state::x11 {

std::optional<std::bitset<256>> keys_down() {
#ifdef KESTROVA_READS_X11_KEYMAP
    const auto* app = qGuiApp;
    if (!app) return std::nullopt;
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply) return std::nullopt;
    std::bitset<256> keys;
    for (std::size_t code = 0; code < keys.size(); ++code) {
        // Each byte holds eight keys, lowest bit first: key code 38 is bit 6 of byte 4.
        if (reply->keys[code / 8] & (1u << (code % 8))) keys.set(code);
    }
    // XCB allocates the reply with malloc and leaves it to the caller to free.
    std::free(reply);
    return keys;
#else
    return std::nullopt;
#endif
}

}  // namespace platform::key_state::x11
