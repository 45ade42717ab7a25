#pragma once
// A private CUPS scheduler for tests: its own server root in a temporary folder, listening
// on 127.0.0.1 at a free port and on a socket in that folder, no browsing, no sharing.
// Queues are added with lpadmin from PPD texts the tests write (TestPpd); each queue hands
// every job to a small backend of the fixture's own that keeps the file it receives
// (out/<queue>/job-<id>.pdf), so tests read what the printer got with pdfinfo.
//
// Starting it sets CUPS_SERVER and a temporary HOME (the user's stored options and default
// live there) and installs a fresh CupsSpooler; stopping it kills the scheduler and puts
// both variables back. Needs cupsd (cups-daemon), lpadmin (cups-client), cups-filters and
// root, as on CI; Available() says whether this machine has them.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qv::test {

// A paper of a test PPD: its PPD name, its size in points.
struct TestPaper {
    QString name;
    double width = 0, height = 0;
};

// What a test printer can do; TestPpd writes the PPD for it.
struct TestPrinterModel {
    std::vector<TestPaper> papers;          // in this order; the first is the default
    QStringList trays;                      // InputSlot choices ("Upper", "Lower", "Manual", "Envelope"); first default
    bool duplex = false;
    bool color = false;
    bool customSizes = false;               // a custom size range (min 100 x 100 mm, max A3)
    QString model = QStringLiteral("Quorvilla Test Printer");
};

QString TestPpd(const TestPrinterModel& printer);

// The printers most tests use: "office" prints A4, A3, JIS B5, A4 again (borderless),
// 185 x 260 mm, custom sizes, four trays, duplex and colour; "mono" A4 and A5 only, one
// side, black.
TestPrinterModel OfficePrinterModel();
TestPrinterModel MonoPrinterSpec();

class CupsTestServer {
public:
    // The tests' server: started on first use, stopped after the last test.
    static CupsTestServer& Shared();
    static bool Available();
    // Stops the shared server now (the last test environment does this).
    static void StopShared();
    // A server of the caller's own beside the shared one, for a test that needs a printer
    // list of its own (a single printer): CUPS_SERVER, HOME and the spooler are this
    // server's until it is destroyed, and then the ones before again. Null when it did not
    // start.
    static std::unique_ptr<CupsTestServer> StartOwn();

    ~CupsTestServer();

    // Adds (or replaces) queue `name` with the PPD text; `shared` sets printer-is-shared.
    bool AddQueue(const QString& name, const QString& ppdText, bool shared = false);
    bool DeleteQueue(const QString& name);
    // Runs lpadmin (or cupsdisable, cupsenable, cupsaccept, ...) against the server as its
    // administrator; true when it exited 0.
    bool Admin(const QString& program, const QStringList& args);
    // Stops the queue (jobs wait) or starts it again.
    bool Pause(const QString& name);
    bool Resume(const QString& name);
    // Cancels every job of every queue and waits until the queues are empty.
    void CancelAllJobs();

    // The file the queue received for job `jobId`, waiting for it up to timeoutMs; "" when
    // none came.
    QString WaitForOutput(const QString& queue, int jobId, int timeoutMs = 30000) const;
    QString OutputFolder(const QString& queue) const;

    // The user's stored options file, removed to start a test afresh.
    QString Home() const { return m_home; }
    void ForgetUserOptions() const;
    int Port() const { return m_port; }
    QString Root() const { return m_dir->path(); }

private:
    CupsTestServer();
    bool start();

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    int m_port = 0;
    QString m_socket;
    QString m_home;
    QByteArray m_oldServer, m_oldHome;
    bool m_hadServer = false, m_hadHome = false;
    bool m_started = false;
};

} // namespace qv::test
