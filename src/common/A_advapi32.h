#pragma once
// The current user's desktop folder.
#include <QString>

namespace qv {

// The desktop folder of the user that runs the program, as the desktop names it
// (XDG_DESKTOP_DIR: "~/Desktop", "~/桌面", ...), with a trailing "/"; "" when there is
// no home folder to put it in.
QString GetDesktopPath();

} // namespace qv
