#pragma once
// The offices a test started, found among this user's processes, and the socket files they
// listen on. LibreOffice puts its pipes (the one it accepts on, OSL_PIPE_<uid>_<name>, and
// its profile's single instance, OSL_PIPE_<uid>_SingleOfficeIPC_<hash>) into the system's
// temporary folder whatever TMPDIR says, and removes them only when it ends in order: an
// office ended by a signal, or dying with its X server, leaves them there, and whoever ended
// it (or saw it live) removes them.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace qv::test {

// The arguments process `pid` was started with (its command line); none once it is gone.
QStringList CommandOf(pid_t pid);

// This user's processes in the process group `group` that have not ended (an ended one
// nobody waits for stays a zombie where the system's first process reaps none).
QList<pid_t> ProcessesOfGroup(pid_t group);

// The children of `parent` that have ended and that it has not reaped (zombies).
QList<pid_t> UnreapedChildrenOf(pid_t parent);

// The processes and every process of their groups (but the caller's own group): an office
// runs in a group of its own with what it started, which may hold its sockets too.
QList<pid_t> WithTheirGroups(const QList<pid_t>& pids);

// Waits up to `ms` until each of the processes has ended (gone, or a zombie nobody reaped,
// with every thread: either way its sockets are closed); whether they all have.
bool WaitUntilEnded(const QList<pid_t>& pids, int ms);

// The processes of this user that were started to listen on the office pipe `pipe` (their
// command line accepts on it): the offices started there, whoever started them.
QList<pid_t> OfficesOnPipe(const QString& pipe);

// The socket files someone listens on (the listening entries of /proc/net/unix with a
// path), by the socket's inode.
QHash<quint64, QString> ListeningSocketFiles();
// The inodes of the sockets the process holds open.
QSet<quint64> SocketsOf(pid_t pid);
// The socket files the processes listen on.
QStringList ListenedSocketFiles(const QList<pid_t>& pids);
// The socket files the processes have bound, listened on or not yet.
QStringList BoundSocketFiles(const QList<pid_t>& pids);

// The socket files an office makes, found by their names: its pipe `pipe` (none for "") and
// its profile's single instance, as the program names it (office::SingleInstancePipeName of
// the profile's URL `profileUrl` as the office makes it, office::OfficeProfileUrl; none for
// ""), in /tmp and /var/tmp. An office that dies with its X server removes neither, and is
// not there to be asked what it held.
QStringList OfficeSocketFiles(const QString& pipe, const QString& profileUrl);

// What an office's single instance says to each caller before it reads the caller's
// arguments (LibreOfficeSuite_test reads it from a real office's).
inline const QByteArray kSingleInstanceGreeting("InternalIPC::SendArguments", 27);

// Whether `file` is a socket file nobody listens on any more: a connection is refused.
bool NobodyListensOn(const QString& file);
// Removes those of `files` that are sockets nobody listens on any more.
void RemoveDeadSocketFiles(const QStringList& files);

// Ends every process started on the office pipe `pipe`, with their groups: held still, their
// socket files noted (those they listen on, the pipe's by its name, and those
// `namedByCommand` gives for each one's command line, when given), killed, waited for, and
// the socket files nobody listens on any more removed; looked for again until a look finds
// none, as a launcher makes its office a moment after a look may have found only the
// launcher.
void EndOfficesOnPipe(const QString& pipe,
                      const std::function<QStringList(const QStringList& args)>& namedByCommand = {});

} // namespace qv::test
