#pragma once
// Keeps the desktop from blanking the screen or locking while the program runs: tells
// the freedesktop screen saver (D-Bus service "org.freedesktop.ScreenSaver") that the user
// is active, as a key press would. Without a session bus, or without a screen saver on
// it, nothing happens; the call never waits for an answer and never fails.
class QDBusConnection;
class QString;

namespace platform::keep_awake {

// Sends SimulateUserActivity on the session bus, or on the bus chosen by use_bus.
void simulate_user_activity();

// Sends it on the given bus; false when the bus is not connected or the message could
// not be queued.
bool simulate_user_activity(const QDBusConnection& bus);

// Test seam: from now on the nudge goes to the named connection (QDBusConnection's
// connection name) instead of the session bus; an empty name gives the session bus back.
void use_bus(const QString& connection_name);

}  // namespace platform::keep_awake
