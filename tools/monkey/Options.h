#pragma once
// The run's options, from the command line:
//   qv_monkey --program PATH --runs FOLDER [--sanitizer] [minutes] [seed]
#include <QString>
#include <QStringList>

namespace qv::monkey {

struct Options {
    QString program;        // the program to run
    QString runs;           // the folder that gets one folder per run
    bool sanitizer = false; // the program is the ASan/UBSan build
    double minutes = 5;
    quint64 seed = 0;       // a new one when none is given

    // The command that repeats this run's choices.
    QString RepeatCommand() const;
};

// False when the arguments do not make a run.
bool ParseOptions(const QStringList& args, Options& o);

} // namespace qv::monkey
