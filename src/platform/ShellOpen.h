#pragma once
// The shell's "open" verb: web pages and folders in the user's own programs.
#include <QString>
#include <QUrl>
#include <functional>

namespace qv::platform {

// Opens `url` with the desktop's handler; false when none took it.
bool ShellOpen(const QUrl& url);
// Opens a web page in the user's browser without waiting for it. The opener (xdg-open)
// runs detached and outlives the program. `failed` runs, before this returns, when the
// opener could not be started (none, or it cannot be run), or when no opener exists and
// the desktop services took nothing; never while the program is quitting. What a
// started opener answers later is not heard.
void OpenWebPage(const QUrl& url, std::function<void()> failed);
// Opens a folder in the user's file manager without waiting, as after an export; when
// no opener could be started, tells the user where the files are.
void OpenFolderForUser(const QString& folder);
// Tests see the address instead of starting a browser; an empty function restores it.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook);

} // namespace qv::platform
