#pragma once
// A private GIMP for tests: gimp-console without its interface, its profile and temporary
// files in a temporary folder of its own (the profile a copy of the kept one,
// support/KeptGimpProfile, when there is one of the tester's own), serving Script-Fu on
// 127.0.0.1 at a free port. Tests build images and layers through the server with the
// helpers below. A server whose GIMP quits cleanly keeps its profile for the next ones.
//
// GIMP's Script-Fu server lives in a plug-in process of its own, and killing gimp-console
// does not end its plug-ins: they would keep the test's output open (ctest then waits for
// its time-out). So the fixture asks GIMP to quit over the server first and, whatever
// happens, kills GIMP's whole process group at the end; GIMP's own output goes to a file
// in the temporary folder, never to the test's.
#include "automation/imaging/GimpEditor.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qv::test {

class GimpTestServer {
public:
    static bool Available(); // gimp-console is installed
    // Starts GIMP and waits (up to two minutes) for its server to answer.
    GimpTestServer();
    ~GimpTestServer();
    GimpTestServer(const GimpTestServer&) = delete;
    GimpTestServer& operator=(const GimpTestServer&) = delete;

    bool Ready() const { return m_ready; }
    quint16 Port() const { return m_port; }
    // GIMP's own output so far (for a failure's message).
    QString Log() const;
    // Runs a script; AutomationError on a refusal.
    QString Run(const QString& Script) const;

    int NewImage() const;
    // Layers go on top of the image's top level, or on top inside Group.
    int AddText(int Image, const QString& Text, bool Visible = true, int Group = 0) const;
    int AddPixels(int Image) const;
    int AddGroup(int Image) const;

    // Ends GIMP: (gimp-quit 0) over the server, then its process group is killed.
    void Stop();

private:
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QProcess m_gimp;
    qint64 m_group = 0;
    bool m_ready = false;
    std::unique_ptr<imaging::ScriptFuClient> m_client;
};

} // namespace qv::test
