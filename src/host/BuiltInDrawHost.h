#pragma once
// The drawing host the program carries: started with the shell, so that the version the
// user works with is running when the first command attaches to it.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"

#include <QString>
#include <functional>

class QWidget;

namespace qv {

namespace draw {
class HostMainWindow;
}

// The version the built-in host serves when the stored default names none of the ten.
inline constexpr const char16_t* FallbackHostVersion = u"CorelDRAW 2021";

// Makes the platform's colour dialog (platform::ui().ChooseColor) the host's, the one
// Color::UserAssignEx shows. StartBuiltInDrawHost does it.
void UsePlatformColorDialog();
// Makes the platform's manual tracing dialog (platform::ui().AdjustTrace) the host's, the
// one a trace's ShowDialog shows. StartBuiltInDrawHost does it.
void UsePlatformTraceDialog();

// Starts a host instance serving `versionName` (the stored default when not given; a
// name outside the ten starts FallbackHostVersion), opens `documentPath` in it or, when
// that is "" or cannot be read, OpenStartDocument's document, and shows its main window, whose
// title names the version. Answers the instance.
// REQUIRES: a QApplication.
draw::Application StartBuiltInDrawHost(const QString& versionName, const QString& documentPath = {});

// The program's own host: starts the stored default version as above and remembers it as
// the version the program keeps running. Only this one version is served; a command on
// any of the other nine finds it not running.
draw::Application StartBuiltInDrawHost();

// The document the host's window starts with when none is asked for: the sample document
// at the first start, later the document open when the program last ended, or a new one
// when that file is gone. The window keeps its place, size and recent files in Config.
draw::Document OpenStartDocument(draw::HostMainWindow& window);

// The version the program's own host serves ("" before StartBuiltInDrawHost()).
QString BuiltInHostVersion();
// When `versionName` is the program's own host's version and no instance of it is alive
// (its window was closed), starts it again with a new document. True when an instance
// of that version now runs because of this call.
bool RestartBuiltInDrawHost(const QString& versionName);
// Forgets the program's own host (tests): nothing is restarted afterwards.
void ForgetBuiltInDrawHost();

// The host's windows at the desktop session's end (a logout), each window of every running
// instance: whether a drawing has unsaved changes; the user asked about each such drawing
// as at the leave (false when one was kept open: the logout is to be cancelled); what the
// next start restores stored now; and, at the very end, the windows closing without asking
// again.
bool BuiltInHostHasUnsavedChanges();
bool AskAboutBuiltInHostChanges();
void KeepBuiltInHostSettings();
void CloseBuiltInHostWithoutAsking();

// Whether a window of the host is on its way to close, or to close a document (its close
// box, the leave, the File menu), where its question about changes may wait; `then` is then
// called once that way has ended, from the event loop, with whether the user kept a drawing
// open (取消, or its save not done). Not called when the program ends first.
bool AfterBuiltInHostQuestion(std::function<void(bool keptOpen)> then);
// Whether `w` is a window of the host.
bool IsBuiltInHostWindow(const QWidget* w);

} // namespace qv
