/*
 * Starts a child with posix_spawnp so that it leads a new group or session, has SIGPIPE at its
 * default action and blocks no signals; with quiet its standard channels are /dev/null.
 */
#include "automation/office/libreoffice/ChildGroups.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace qv::office::lo {

pid_t SpawnChild(const QString& program, const QStringList& args, ChildLeads leads, bool quiet) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& arg : args)
        words.push_back(arg.toLocal8Bit());
    // The pointers refer into `words`, which must stay unchanged until the spawn returns; the
    // trailing null ends argv.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (quiet) {
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    const short lead = leads == ChildLeads::Session ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setflags(&attributes, short(lead | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    // Group 0 numbers the new group after the child's own pid, so it can be signalled as -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp reports failure by its return value, mapped here to pid 0.
    return failed == 0 ? pid : 0;
}

} // namespace qv::office::lo
