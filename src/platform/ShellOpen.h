#pragma once
// The shell's "open" verb: web pages and folders in the user's own programs.
#include <QUrl>
#include <functional>

namespace qv::platform {

// Opens `url` with the desktop's handler; false when none took it.
bool ShellOpen(const QUrl& url);
// Opens a web page in the user's browser without waiting for it; `failed` runs (later,
// on this thread) when no browser could be started: no opener, or the opener reported
// that nothing took the address.
void OpenWebPage(const QUrl& url, std::function<void()> failed);
// Tests see the address instead of starting a browser; an empty function restores it.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook);

} // namespace qv::platform
