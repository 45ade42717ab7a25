#pragma once
// The user's office as this program launched it, while the start still waits for it to
// answer. It is launched detached, to outlive the program: once the start has taken it, it is
// the user's office. Until then it is the program's errand, and the display's end (Qt's exit
// when the X server goes, platform::OnStrayExit) ends it with the program: an office that
// had not reached the X server yet went on without a display, kept the user's pipe for good,
// and was attached by the user's next program, which could show nothing of it.
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qv::office::lo {

class LaunchedOffice {
public:
    LaunchedOffice() = default;
    // Forgets it: the start took it, gave it up or failed, and the office is left to run.
    ~LaunchedOffice();
    LaunchedOffice(const LaunchedOffice&) = delete;
    LaunchedOffice& operator=(const LaunchedOffice&) = delete;

    // Launches `program` detached with `args`; false when it could not be started. Launched
    // again, the office launched before is forgotten.
    bool Launch(const QString& program, const QStringList& args);
    // The process group of the office launched last, 0 when it has none of its own.
    pid_t Group() const { return m_target < 0 ? -m_target : 0; }

private:
    void forget();

    // What kill() is given: minus the launched process's group (startDetached gives it a
    // session of its own), else the process itself.
    pid_t m_target = 0;
};

} // namespace qv::office::lo
