#pragma once
// The shell's "open" verb: web pages and folders in the user's own programs.
#include <QString>
#include <QUrl>
#include <functional>

namespace qv::platform {

// Opens `url` with the desktop's handler; false when none took it.
bool ShellOpen(const QUrl& url);
// Opens a web page in the user's browser without waiting for it; `failed` runs (later,
// on this thread) when no browser could be started: no opener, or the opener reported
// that nothing took the address.
void OpenWebPage(const QUrl& url, std::function<void()> failed);
// Opens a folder in the user's file manager without waiting, as after an export; when
// none could show it (no file manager, no opener), tells the user where the files are.
void OpenFolderForUser(const QString& folder);
// Tests see the address instead of starting a browser; an empty function restores it.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook);

} // namespace qv::platform
