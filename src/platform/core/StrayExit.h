#pragma once
// An exit() that is not the program's own end. Qt calls exit(1) from inside the event loop
// when its X connection breaks (the X server ended, the program's connection killed with
// xkill); the exit handlers then ran while outside runtimes still worked beside them: UNO's
// bridge thread released type descriptions into UNO's type library while the exit handlers
// tore that library down (a segmentation fault, seen under ASan when the office died with
// the X server).
//
// While the program runs (a StrayExitGuard lives), such an exit ends the process at once
// with the status it was given, stdio flushed, and runs none of the exit handlers that were
// registered before the guard's handler: those of every runtime that started before the
// guard, and of every outside runtime that said so (OutsideRuntimeStarted) after it
// started. Exit handlers run in the reverse order of their registration, so the guard's
// handler is registered again each time. The program's own end (main returning, after it let
// go of those runtimes while they lived) runs every exit handler, as any program's does.
namespace qv::platform {

class StrayExitGuard {
public:
    // From here on, an exit() ends the process at once.
    StrayExitGuard();
    // The program's own end has been reached: exit() runs the exit handlers again.
    ~StrayExitGuard();
    StrayExitGuard(const StrayExitGuard&) = delete;
    StrayExitGuard& operator=(const StrayExitGuard&) = delete;
};

// Called by the code that has just started an outside runtime or connected to one (UNO's
// runtime and each bridge to an office, a connection to the CUPS server or an ODBC
// database): what that runtime registered among the exit handlers as it started stays out
// of a stray exit. Does nothing while no guard lives.
void OutsideRuntimeStarted();

// `work` is done when a stray exit ends the process, before it ends: for what the program
// started that must not outlive the desktop that went (an office still starting, which would
// go on without a display and keep the user's pipe). It runs in an exit handler, possibly
// while other threads work: only what a signal handler may do (kill). At most 4 of them;
// the program's own end does none.
void OnStrayExit(void (*work)() noexcept);

} // namespace qv::platform
