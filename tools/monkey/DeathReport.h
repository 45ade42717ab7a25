#pragma once
// death.txt: what a death leaves beside the run's log, and the few lines the terminal shows.
#include "ActionLog.h"
#include "Options.h"
#include "WatchedProgram.h"

namespace qv::monkey {

// Writes <runFolder>/death.txt: the cause, the command that repeats the seed, the last 60
// lines of the log, the sanitizer's report, gdb's backtraces (or the program's last error
// output); logs the death and prints the top of the stack.
void ReportDeath(ActionLog& log, const Options& o, const QString& runFolder, const Ending& e);

} // namespace qv::monkey
