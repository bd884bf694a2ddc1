#pragma once
// The event name (g_Event_Name) that the next recording is named after and carries in
// its header, and that prints and exports show. The settings, the viewer's "Give event
// name", the capture window's event-name box and an exported recording's own name change
// it; each change goes through Set_Event_Name, which tells every window that shows the
// name, so that what a window shows is the name in use.
#include <QObject>
#include <functional>
#include <string>

namespace Module_canoe {

// g_Event_Name := name; then every follower shows it.
void Set_Event_Name(std::string name);

// `show` is called with the event name after each change, for as long as `owner` lives.
void Follow_Event_Name(QObject& owner, std::function<void(const std::string&)> show);

}  // namespace Module_canoe
