#include "Options.h"

#include <QRandomGenerator>

namespace qv::monkey {

QString Options::RepeatCommand() const {
    return QStringLiteral("%1./dev.sh monkey %2 %3")
        .arg(sanitizer ? QStringLiteral("QV_MONKEY_ASAN=1 ") : QString())
        .arg(minutes)
        .arg(seed);
}

bool ParseOptions(const QStringList& args, Options& o) {
    QStringList plain;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--program") && i + 1 < args.size())
            o.program = args[++i];
        else if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
            o.runs = args[++i];
        else if (args[i] == QStringLiteral("--sanitizer"))
            o.sanitizer = true;
        else
            plain << args[i];
    }
    bool ok = true;
    if (!plain.isEmpty())
        o.minutes = plain[0].toDouble(&ok);
    if (!ok || o.minutes <= 0 || plain.size() > 2 || o.program.isEmpty() || o.runs.isEmpty())
        return false;
    if (plain.size() == 2)
        o.seed = plain[1].toULongLong(&ok);
    else
        o.seed = QRandomGenerator::system()->bounded(1000000000u);
    return ok;
}

} // namespace qv::monkey
