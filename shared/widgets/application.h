#pragma once

#include <QString>

namespace widgets {

// Names the running program as its users know it. Only the application name is set: Qt
// appends a display name to every window title and message box caption, and the windows
// carry their own captions.
void setUpApplication(const QString& title);

} // namespace widgets
