#pragma once
// GIMP as the program starts it, for tests: the program runs imaging::GimpProgram with its
// Script-Fu server's arguments; while this lives that is a launcher of the test's own, which
// notes each start with its arguments and runs gimp-console with a profile, temporary files
// and output in a temporary folder of its own (the profile from the one a test's GIMP left,
// support/KeptGimpProfile, when one of the tester's own was there as this was made), so
// that the test sees how many GIMPs the program started and on which port. The destructor
// ends every GIMP the launcher started (asked over its server, then its process group
// killed) and gives the program its GIMP back.
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace qv::test {

class ProgramsGimp {
public:
    ProgramsGimp();
    ~ProgramsGimp();
    ProgramsGimp(const ProgramsGimp&) = delete;
    ProgramsGimp& operator=(const ProgramsGimp&) = delete;

    bool Ready() const { return m_ready; }
    // How many GIMPs the program started so far.
    int Started() const;
    // The ports they were started to serve on, in order.
    QList<quint16> Ports() const;
    // Their output so far (for a failure's message).
    QString Log() const;
    void EndAll();

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_ready = false;
};

} // namespace qv::test
