#pragma once
// LibreOffice on the tests' desktop (Xvfb): offices of the test's own that end with the
// test, a user's office the program itself starts (noted by a launcher so that the test
// ends it), and the office windows the X server shows.
#include "XDisplay.h"
#include "support/OfficeProcesses.h"

#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qv::e2e {

// LibreOffice's own program beside the soffice on PATH (the launcher would fork it away
// from us); "" without LibreOffice.
QString OfficeProgram(const QString& name);

// The first start with windows would greet the user with a dialog: the profile keeps the
// setting that it does not (a profile set up in the office's default place keeps no
// settings file yet: it starts with this one). "" or what went wrong.
QString NoTipOfTheDay(const QString& profile);

// The top-level windows whose caption names the office, once one shows (or `ms` passed).
QStringList OfficeWindows(XDisplay& x, int ms);

// The socket files of an office started with `args`, found by their names
// (test::OfficeSocketFiles): the pipe of its --accept, and the single instance of the profile
// of its -env:UserInstallation, or of the user's default profile without one, as the office
// names them (office::OfficeProfileUrl, office::UsersOfficeProfileUrl).
QStringList OfficeSocketFilesOfCommand(const QStringList& args);

// The offices the program started on the office pipe `pipe`, whoever started them.
using test::OfficesOnPipe;
// Ends them (test::EndOfficesOnPipe, with the socket files named by their command lines),
// so that no office the program started outlives the test.
void EndOfficesOnPipe(const QString& pipe);

// An office of the test's own, in a process group of its own that dies with the test
// process; the destructor ends the whole group, so no office outlives a failed test.
class OwnOffice {
public:
    ~OwnOffice() { stop(); }

    // With `withoutNetwork` it runs in a network namespace of its own (`unshare -n`, as a
    // sandbox without network runs it; as root): it reaches an X server through its socket
    // file only.
    bool start(const QString& program, const QStringList& args, bool withoutNetwork = false);
    bool finished(int ms) { return m_process.waitForFinished(ms); }
    // Whether it still runs: false once it has ended, whether or not this process had seen
    // that already (then finished() answers false and pid() 0).
    bool runs() { return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0); }
    // The first process of its group; 0 once it has ended and was reaped.
    pid_t pid() const { return pid_t(m_process.processId()); }
    // Sends `signal` to its process group while its first process is not reaped (its group
    // is still its own then); whether it was sent.
    bool signal(int signal);
    void stop();

private:
    QProcess m_process;
    QStringList m_sockets; // its pipes' files, by their names
};

// A user who has used LibreOffice but does not run it now: a home of the test's own, where
// the office's profile is set up without its first greeting. The program starts the office
// detached, for the user to keep; its launcher here notes the process, so that the test
// ends the office (EndOffices, and the destructor) with the test.
class UsersOffice {
public:
    explicit UsersOffice(const QString& folder) : m_folder(folder) {}
    ~UsersOffice();

    // "" or what is missing.
    QString Prepare();
    QString Profile() const { return m_folder + QStringLiteral("/home/.config/libreoffice/4"); }
    QString Launcher() const { return m_folder + QStringLiteral("/soffice"); }
    // How many offices the launcher has started so far.
    int Started() const;
    // Ends every office the launcher started, and waits until they are gone.
    void EndOffices();

private:
    void setEnv(const char* name, const QString& value);

    QString m_folder;
    QHash<QByteArray, QByteArray> m_saved;
};

} // namespace qv::e2e
