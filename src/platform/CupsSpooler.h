#pragma once
// The spooler over CUPS (libcups, IPP): the server CUPS_SERVER names ("host:port" or a
// socket path), else the local one. One connection is kept and made again when it drops.
//
// The user's stored options and default live in $HOME/.cups/lpoptions (LpOptions.h),
// written here directly: libcups would write the system-wide file for root. The
// system-wide file (an administrator's lpoptions) and the LPDEST and PRINTER variables are
// not consulted: the stored default is the one this system sets.
//
// Capabilities are read once per queue and read again when the queue's configuration
// change time (seen by Printer and Printers) moves on.
//
// The server is never asked for a password: a request it refuses answers as refused.
#include "platform/Spooler.h"

#include <QHash>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace qv::platform {

class CupsSpooler final : public Spooler {
public:
    CupsSpooler();
    ~CupsSpooler() override;

    QStringList Destinations() override;
    QString UserDefault() override;
    bool SetUserDefault(const QString& name) override;
    std::optional<SpoolerOptions> UserOptions(const QString& name) override;
    bool SetUserOptions(const QString& name, const SpoolerOptions& options) override;

    SpoolerPrinter Printer(const QString& name) override;
    std::vector<SpoolerPrinter> Printers() override;
    SpoolerCapabilities Capabilities(const QString& name) override;
    bool CanAdminister(const QString& name) override;

    std::vector<SpoolerJob> Jobs(const QString& name, int* errorCode) override;
    int JobCount(const QString& name) override;
    std::vector<SpoolerJob> AllJobs(int* errorCode) override;
    std::optional<SpoolerJob> Job(int jobId) override;

    bool PausePrinter(const QString& name) override;
    bool ResumePrinter(const QString& name) override;
    bool PurgeJobs(const QString& name) override;
    bool HoldJob(const QString& name, int jobId) override;
    bool ReleaseJob(const QString& name, int jobId) override;
    bool RestartJob(const QString& name, int jobId) override;
    bool CancelJob(const QString& name, int jobId) override;
    bool SetJobPriority(const QString& name, int jobId, int priority) override;

    int PrintFile(const QString& name, const QString& path, const QString& title, const SpoolerOptions& options,
                  QString* refusal = nullptr) override;

private:
    http_t* connection();
    // Sends `request` (consumed); the response (caller frees) or null. `status` gets the
    // IPP status, `text` the server's message.
    ipp_t* send(ipp_t* request, const char* resource, int* status = nullptr, QString* text = nullptr);
    // Sends a job-list request for the jobs not yet completed and reads them.
    std::vector<SpoolerJob> unfinishedJobs(ipp_t* request, int* errorCode);
    bool control(int operation, const QString& name, int jobId);
    void noteChange(const QString& name, qint64 changeTime);

    http_t* m_http = nullptr;
    struct Cached {
        qint64 changeTime = -1;
        SpoolerCapabilities caps;
    };
    QHash<QString, Cached> m_capabilities;
    QHash<QString, qint64> m_changeTimes;
};

} // namespace qv::platform
