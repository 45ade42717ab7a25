#include "DeathReport.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

namespace qv::monkey {

namespace {
QString firstLines(const QString& text, int count) { return text.split(u'\n').mid(0, count).join(u'\n'); }
} // namespace

void ReportDeath(ActionLog& log, const Options& o, const QString& runFolder, const Ending& e) {
    const QString path = runFolder + QStringLiteral("/death.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QString t = QStringLiteral("The program died after action #%1, %2 into the run: %3\n")
                        .arg(log.Actions())
                        .arg(log.Elapsed(), e.cause);
        t += QStringLiteral("Seed %1 (repeat the choices: %2)\n").arg(o.seed).arg(o.RepeatCommand());
        t += QStringLiteral("\n===== the last 60 lines of actions.log\n") + log.Tail(60).join(u'\n') + u'\n';
        if (!e.sanitizerReport.isEmpty())
            t += QStringLiteral("\n===== the sanitizer's report (program.err)\n") + e.sanitizerReport + u'\n';
        if (!e.backtrace.isEmpty())
            t += QStringLiteral("\n===== gdb\n") + e.backtrace + u'\n';
        if (e.sanitizerReport.isEmpty()) {
            QFile err(runFolder + QStringLiteral("/program.err"));
            if (err.open(QIODevice::ReadOnly)) {
                const QStringList all = QString::fromUtf8(err.readAll()).split(u'\n');
                t += QStringLiteral("\n===== the program's last error output\n") +
                     all.mid(std::max<qsizetype>(0, all.size() - 40)).join(u'\n') + u'\n';
            }
        }
        f.write(t.toUtf8());
    }
    log.Event(QStringLiteral("DEATH: %1").arg(e.cause));
    const QString top = firstLines(e.sanitizerReport.isEmpty() ? e.backtrace : e.sanitizerReport, 30);
    if (!top.isEmpty())
        std::fprintf(stdout, "%s\n", top.toUtf8().constData());
    std::fprintf(stdout, "the whole report: %s\n", path.toUtf8().constData());
}

} // namespace qv::monkey
