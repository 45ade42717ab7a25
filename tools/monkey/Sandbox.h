#pragma once
// The run's walls. Started by `unshare --mount --net --pid --fork` (dev.sh does it), the
// run is the first process of new mount, network and process namespaces; here it makes
// the machine's whole file system read-only for everything it starts, except one folder
// (the runs' folder, where the program's home lives), a /tmp and a /dev/shm of its own and
// /proc and /dev; and it brings up the namespace's loopback. So a random click cannot
// write, move or delete a file of the machine (the program runs as the user who started
// the run, possibly root), an office or image editor the program starts cannot meet
// another program's on a shared pipe or port, and every process the run started dies
// with it, even when the run itself is killed.
#include <QString>
#include <QStringList>

namespace qv::monkey {

// Whether this process is the first of a process namespace (the way dev.sh starts it).
bool InNamespaces();

// The folders the program at `program` reads from outside the system's folders: its own
// (the shipped database beside it) and those of the sanitizer's suppression files.
QStringList FoldersTheProgramReads(const QString& program);

// Makes the walls described above; `writable` must exist. The folders `readable` and
// `writable` stay where they are, read-only and writable, also where they lie in the
// system's temporary folder (a checkout in /tmp), which the private /tmp would hide.
// "" or what failed.
// REQUIRES: InNamespaces(), before any other process is started.
QString EnterSandbox(const QString& writable, const QStringList& readable);

} // namespace qv::monkey
