#pragma once
// The user's office as this program launched it, while the start still waits for it to
// answer. It is launched detached, to outlive the program: once the start has taken it, it is
// the user's office. Until then it is the program's errand, and the display's end (Qt's exit
// when the X server goes, platform::OnStrayExit) ends it with the program: an office that
// had not reached the X server yet went on without a display, kept the user's pipe for good,
// and was attached by the user's next program, which could show nothing of it.
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qv::office::lo {

class LaunchedOffice {
public:
    LaunchedOffice() = default;
    // Forgets it: the start took it, gave it up or failed, and the office is left to run.
    ~LaunchedOffice();
    LaunchedOffice(const LaunchedOffice&) = delete;
    LaunchedOffice& operator=(const LaunchedOffice&) = delete;

    // Launches `program` detached with `args`; false when it could not be started. Launched
    // again, the office launched before is forgotten.
    bool Launch(const QString& program, const QStringList& args);
    // Ends it with its process group at once, as at the display's end: the start gave it up
    // because a pipe it was to listen on or to call turned out to be another account's, where
    // it would call that account's listener without end. The group holds only what this
    // launch started: an office of the user's that already ran and took the launch's request
    // over runs in a session of its own and is not touched (StopAccepting).
    void End();
    // The process group of the office launched last, 0 when it has none of its own.
    pid_t Group() const { return m_target < 0 ? -m_target : 0; }

private:
    void forget();

    // What kill() is given: minus the launched process's group (startDetached gives it a
    // session of its own), else the process itself.
    pid_t m_target = 0;
};

// Asks an office of the user's that already runs on the launch's profile, and took a launch's
// request to accept on `accept` ("pipe,name=…;urp;") over, to stop accepting there again:
// `program --unaccept=<accept>` with the launch's other arguments `args`, which the office
// takes over through its single instance as it took the launch's. Its acceptor cannot take a
// name another account holds and would call that account's listener without end. Waits up to
// `ms` for the hand-over; a launch still running then (no office ran there after all, and it
// became one of its own) is ended with its process group.
void StopAccepting(const QString& program, const QString& accept, const QStringList& args, int ms);

} // namespace qv::office::lo
