#pragma once
// The user's office as this program launched it, while the start still waits for it to
// answer. It is launched to outlive the program, in a session of its own: once the start has
// taken it, it is the user's office. Until then it is the program's errand, and the display's
// end (Qt's exit when the X server goes, platform::OnStrayExit) ends it with the program: an
// office that had not reached the X server yet went on without a display, kept the user's
// pipe for good, and was attached by the user's next program, which could show nothing of it.
//
// It is ended by its process group, which is numbered after the launched process. The
// program signals only a group whose number it holds: the launched process is its child, and
// is not reaped while the start waits, so that its number (and its group's) cannot be given
// to anything else meanwhile, even once it has ended (it handed its request to an office that
// already ran, or crashed at its start). A number nobody holds may belong to a new group of
// the user's by then: killing "the launched office's group" by that number killed an
// unrelated program of the user's. Once the start lets it go, the child is reaped whenever it
// ends, so that no ended office is left behind as a zombie, and a program that ends leaves it
// running (its parent becomes the system's).
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qv::office::lo {

class LaunchedOffice {
public:
    LaunchedOffice() = default;
    // Lets it go: the start took it, gave it up or failed, and the office is left to run.
    ~LaunchedOffice();
    LaunchedOffice(const LaunchedOffice&) = delete;
    LaunchedOffice& operator=(const LaunchedOffice&) = delete;

    // Launches `program` with `args`, its standard channels this program's; false when it
    // could not be started. Launched again, the office launched before is let go.
    bool Launch(const QString& program, const QStringList& args);
    // Ends it with its process group at once, as at the display's end, and lets it go: the
    // start gave it up because a pipe it was to listen on or to call turned out to be another
    // account's, where it would call that account's listener without end. The group holds only
    // what this launch started: an office of the user's that already ran and took the launch's
    // request over runs in a session of its own and is not touched (StopAccepting).
    void End();
    // The process group of the office launched last, 0 when none is held.
    pid_t Group() const { return m_pid; }

private:
    void letGo();

    // The launched process, not reaped while held; the leader of its session and group.
    pid_t m_pid = 0;
};

// Ends the process group `group` of an office launched here that is still held (its start
// waits for it), from any thread: the start centre nobody waits for any more. False, and
// nothing is signalled, when no launch holds that group: the start let it go (the office is
// the user's now, or has gone and its number may be another group's).
bool EndAwaited(pid_t group);

// Asks an office of the user's that already runs on the launch's profile, and took a launch's
// request to accept on `accept` ("pipe,name=…;urp;") over, to stop accepting there again:
// `program --unaccept=<accept>` with the launch's other arguments `args`, which the office
// takes over through its single instance as it took the launch's. Its acceptor cannot take a
// name another account holds and would call that account's listener without end. Waits up to
// `ms` for the hand-over; a launch still running then (no office ran there after all, and it
// became one of its own) is ended with its process group, held as the launch's is.
void StopAccepting(const QString& program, const QString& accept, const QStringList& args, int ms);

} // namespace qv::office::lo
