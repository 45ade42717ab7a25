#pragma once
// The system's link to the drawing host: which version it drives, the application and
// document it works on, and the window ids that tell whether they are still there.
//
// The host runs in-process: every Application registers under its version name, and
// GetCorelDrawApp looks the chosen version up there (the first instance started wins).
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// The version the system drives; "" until one is known (start-up reads the stored
// default, the version chooser sets it).
inline QString CDRVersionName;
// The attached application; replaced at every CheckAppRun, null when attaching failed.
inline draw::Application CDRApp;
// The document that was active at the last successful CheckAppRun with NeedDoc (other
// tools may point it at a document they work on).
inline draw::Document CDRActiveDoc;
// The main-window id of the instance GetCorelDrawApp found last; kept from the last match.
inline qint32 CDRMainHwnd = 0;
// The id of CDRActiveDoc's active window at the last CheckAppRun with NeedDoc.
inline qint32 CDRDocHwnd = 0;

// Class names GetWindowClassName answers for the host's two kinds of window.
inline constexpr const char16_t* HostMainWindowClass = u"QvDrawHostMainWindow";
inline constexpr const char16_t* HostDocumentWindowClass = u"QvDrawDocumentWindow";

// The text the user gets when the chosen version is not running.
QString NotRunningMessage(const QString& versionName);

// The number of CDRVersionName as text ("14" … "23"); "" for a name not in the table.
QString GetCorelDrawVersionNumber();

// The running instance of CDRVersionName (the first started when there are several),
// with CDRMainHwnd set to its main window. When none runs — "" and names outside the
// table included — the user is told and the answer is null.
draw::Application GetCorelDrawApp();

// 2 while the window CDRDocHwnd exists, else 1 while CDRMainHwnd exists, else 0.
qint32 GetCorelWindowState();
// Whether a host window with that id exists (0 never does).
bool IsWindowAlive(qint32 hWnd);
// The class name of a host window: "" for 0 or a window that is gone.
QString GetWindowClassName(qint32 hWnd);

// Attaches to the running host of CDRVersionName (asking for the version first, in a
// modal chooser, when none is chosen) and makes it visible. With NeedDoc it also requires
// an active document: CDRActiveDoc and CDRDocHwnd then name it and the end wrapper's
// closing steps have run on it. True when ready. Never throws; only a host that is not
// running is told to the user, a missing document is not.
bool CheckAppRun(bool NeedDoc);

} // namespace qv
