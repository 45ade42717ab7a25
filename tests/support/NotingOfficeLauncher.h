#pragma once
// An office launcher that notes each start in a file (its process and its arguments) and
// starts nothing: the office it stands for never comes, so a start through it waits out its
// bound (or is given up). One that stays runs on as that office would, in the process the
// launch made, until it is killed; a request to stop accepting (--unaccept=…), which an
// office already running takes over, ends at once.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

namespace qv::test {

class NotingOfficeLauncher {
public:
    explicit NotingOfficeLauncher(bool stays = false);
    // Kills the starts that stayed.
    ~NotingOfficeLauncher();
    NotingOfficeLauncher(const NotingOfficeLauncher&) = delete;
    NotingOfficeLauncher& operator=(const NotingOfficeLauncher&) = delete;

    QString Path() const { return m_dir.filePath(QStringLiteral("soffice")); }
    // How many times it was started, once `expected` starts are noted or 5 s have passed,
    // and no start of it is still on its way to its note: the launcher runs detached, so its
    // note may come after the start returned.
    int Starts(int expected) const;
    // Whether it was run at all since it was made: the kernel opens it to run it, so this
    // tells also of a start killed before it could note anything.
    bool Run() const;
    // The starts noted so far: each one's process, and its arguments joined by blanks.
    QList<pid_t> Processes() const;
    QStringList Arguments() const;

private:
    QStringList noted() const;
    // Whether a process runs the launcher now.
    bool running() const;

    QTemporaryDir m_dir;
    bool m_stays = false;
    // The kernel's notes of the launcher's opening (inotify), and whether one came.
    int m_opened = -1;
    mutable bool m_run = false;
};

} // namespace qv::test
