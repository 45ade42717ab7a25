// qv_monkey: random input for the real program on a desktop of its own, until the time is
// up or the program dies. dev.sh's "monkey" command builds and starts it; docs/monkey.md
// describes the run and how to read what it leaves.
//
//   qv_monkey --program PATH --runs FOLDER [--sanitizer] [minutes] [seed]
//
// Exit status: 0 the time ran out with the program alive; 1 the program died (or hung);
// 2 the run could not be set up.
#include "ActionLog.h"
#include "MonkeyRun.h"
#include "Options.h"
#include "Processes.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>

using namespace qv::monkey;

namespace {
volatile std::sig_atomic_t g_stopAsked = 0;
void askStop(int) { g_stopAsked = 1; }
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!ParseOptions(app.arguments(), o)) {
        std::fprintf(stderr, "usage: qv_monkey --program PATH --runs FOLDER [--sanitizer] [minutes] [seed]\n");
        return 2;
    }
    // Before any file is open for writing: a mount with such a file cannot be made read-only.
    if (InNamespaces()) {
        const QString problem = EnterSandbox(QDir(o.runs).absolutePath(), FoldersTheProgramReads(o.program));
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "cannot set the run's walls up: %s\n", problem.toUtf8().constData());
            return 2;
        }
    } else {
        BecomeSubreaper();
    }
    // The first process of a namespace ignores the signals it has no handler for.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, askStop);

    const QString runFolder = QDir(o.runs).absoluteFilePath(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("-seed%1").arg(o.seed));
    for (const char* sub : {"home", "data", "runtime"})
        QDir().mkpath(runFolder + u'/' + QString::fromLatin1(sub));
    QFile::setPermissions(runFolder + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ActionLog log(runFolder + QStringLiteral("/actions.log"));
    log.Plain(QStringLiteral("qv_monkey: seed %1, %2 minutes, %3 (%4)")
                  .arg(o.seed)
                  .arg(o.minutes)
                  .arg(o.program, o.sanitizer ? QStringLiteral("sanitizer build") : QStringLiteral("normal build")));
    log.Plain(QStringLiteral("run folder: %1").arg(runFolder));
    log.Plain(QStringLiteral("repeat the choices: %1").arg(o.RepeatCommand()));
    log.Plain(InNamespaces() ? QStringLiteral("walls: the file system read-only but the runs' folder, a private "
                                              "/tmp, network and process table")
                             : QStringLiteral("WARNING: not started in namespaces of its own (dev.sh does that): the "
                                              "program can write anywhere the user can, and shares /tmp and ports "
                                              "with the machine"));
    return MonkeyRun(o, runFolder, log).Run(g_stopAsked);
}
