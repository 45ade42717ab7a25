#pragma once
// The shell's "open" verb: web pages and folders in the user's own programs.
#include <QUrl>
#include <functional>

namespace qv::platform {

// Opens `url` with the desktop's handler; false when none took it.
bool ShellOpen(const QUrl& url);
// Tests see the address instead of starting a browser; an empty function restores it.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook);

} // namespace qv::platform
