#pragma once
// Printing a file "through the shell": on this system the file goes to the spooler
// directly (docs/printing.md). PDF, PostScript, pictures and plain text are submitted as
// they are; office documents become PDF through the office link first, drawings (the
// host's native files) through the host's PDF publishing; other types cannot be printed
// and answer 0. The "process handle" is the job id.
#include <QMap>
#include <QString>

namespace qv {

// Prints `path` on the user's default destination with its stored options; the job id,
// 0 when the file cannot be printed. `showMode` is kept for the callers; nothing shows.
qint64 ShellPrintFile(const QString& path, int showMode);
// The same on a named destination with job options over the user's stored options for it
// (the print manager's rows carry their own printer and settings). When it answers 0,
// `why` (when given) receives what to tell the user: the spooler's own refusal, or why a
// drawing could not be published; "" when no program prints the type (or the file could
// not become PDF).
qint64 ShellPrintFileTo(const QString& printer, const QString& path, const QMap<QString, QString>& jobOptions,
                        QString* why = nullptr);
// A handle of ShellPrintFile is a job, never a program: nothing is ended.
void KillPrintProcess(qint64 handle);
// The computer's host name.
QString GetLocalComputerName();
// ShellPrintFile without a handle.
void ShellPrintHidden(const QString& path);
// Opens the file in the desktop's program for its type; 1 when one took it, else 0.
qint64 ShellOpenFile(const QString& path, int showMode);
// The user's logon name.
QString GetLocalUserName();

// Whether ShellPrintFile takes this extension (lower case) as it is, through the office
// link, through a converter (XPS), through the drawing host (its native files), or not at
// all.
enum class ShellPrintRoute { Direct, Office, Converter, Drawing, None };
ShellPrintRoute ShellPrintRouteOf(const QString& extension);

} // namespace qv
