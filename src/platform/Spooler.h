#pragma once
// The print spooler as the system sees it: destinations (printers, and the user's instances
// of them as "name/instance"), their state, capabilities and jobs, the controls on both,
// printing a file, and the user's stored options and default destination.
//
// The program installs the CUPS spooler (CupsSpooler.h); tests reach a private CUPS
// server through the same class. Every call is synchronous and answers from the server
// at the time of the call, except Capabilities, which a spooler may keep per destination
// until the destination's configuration changes.
//
// Failures: no member throws. Reads answer empty records with `errorCode` set; controls
// answer false; PrintFile answers 0.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qv::platform {

// Printer states (IPP printer-state).
inline constexpr int PrinterIdle = 3;
inline constexpr int PrinterProcessing = 4;
inline constexpr int PrinterStopped = 5;

// Job states (IPP job-state).
inline constexpr int JobPending = 3;
inline constexpr int JobHeld = 4;
inline constexpr int JobProcessing = 5;
inline constexpr int JobProcessingStopped = 6;
inline constexpr int JobCanceled = 7;
inline constexpr int JobAborted = 8;
inline constexpr int JobCompleted = 9;

// Stored or job options: IPP keyword -> value as text ("copies" -> "2").
using SpoolerOptions = QMap<QString, QString>;

struct SpoolerPrinter {
    QString name;            // the destination's name ("name" or "name/instance")
    int errorCode = 0;       // 0 when read; else the server's status code (IPP status)
    QString errorText;       // the server's text for errorCode ("" when it gave none)
    int state = PrinterIdle;
    QStringList reasons;     // printer-state-reasons, "none" left out
    QString stateMessage;
    QString deviceUri;
    QString makeAndModel;
    QString info;            // the description the administrator gave
    QString location;
    QString documentFormat;  // document-format-default
    bool shared = false;
    bool remote = false;     // a queue that forwards to another server
    bool accepting = true;
    int queuedJobs = 0;
    int pagesPerMinute = 0;
    int jobPriorityDefault = 50;
};

struct SpoolerMedia {
    QString name;  // PWG media name ("iso_a4_210x297mm")
    int width = 0; // hundredths of a millimetre
    int length = 0;
};

struct SpoolerCapabilities {
    int errorCode = 0;
    std::vector<SpoolerMedia> media; // in the printer's order, range entries left out
    QStringList sources;             // media-source keywords in the printer's order
    bool duplex = false;
    bool color = false;
    int maxCopies = 1;
    // Custom size range in hundredths of a millimetre; all 0 when the printer has none.
    int customMinWidth = 0, customMinLength = 0, customMaxWidth = 0, customMaxLength = 0;
    // The queue's defaults, by IPP keyword: copies, sides, print-color-mode,
    // orientation-requested (a number), media, media-source, print-quality (a number),
    // printer-resolution ("600x600"); a keyword the queue does not report is absent.
    SpoolerOptions defaults;
};

struct SpoolerJob {
    int id = 0;
    QString printer;        // the queue's name
    QString name;           // job-name
    QString user;           // job-originating-user-name
    QString host;           // job-originating-host-name
    QString format;         // document-format
    int state = JobPending;
    QStringList reasons;    // job-state-reasons, "none" left out
    int priority = 50;
    qint64 createdAt = 0;   // seconds since 1970 (UTC)
    qint64 processingAt = 0;
    qint64 completedAt = 0;
    int impressions = 0;    // job-impressions, 0 when not reported
    int impressionsCompleted = 0;
    int kOctets = 0;
    SpoolerOptions options; // the job's own copies, sides, media, ... where it has them
};

class Spooler {
public:
    virtual ~Spooler() = default;

    // The destinations in the server's order, each queue followed by the user's instances
    // of it; empty when the server cannot be reached.
    virtual QStringList Destinations() = 0;
    // The user's default destination: the user's stored default, else the server's;
    // "" when there is none.
    virtual QString UserDefault() = 0;
    // Makes `name` the user's default (the user's stored options; the server's default
    // never changes). False when it could not be written.
    virtual bool SetUserDefault(const QString& name) = 0;

    // The user's stored options for `name` (an instance has its own); nullopt when they
    // cannot be read. SetUserOptions replaces them whole.
    virtual std::optional<SpoolerOptions> UserOptions(const QString& name) = 0;
    virtual bool SetUserOptions(const QString& name, const SpoolerOptions& options) = 0;

    virtual SpoolerPrinter Printer(const QString& name) = 0;
    // Every queue at once (one request), in the server's order; instances not included.
    virtual std::vector<SpoolerPrinter> Printers() = 0;
    virtual SpoolerCapabilities Capabilities(const QString& name) = 0;
    // Whether the server lets this user administer the destination.
    virtual bool CanAdminister(const QString& name) = 0;

    // The not-completed jobs of the queue in the spooler's order (priority, then age);
    // errorCode (optional) receives the status of the request.
    virtual std::vector<SpoolerJob> Jobs(const QString& name, int* errorCode = nullptr) = 0;
    // queued-job-count of the queue; -1 when it cannot be read.
    virtual int JobCount(const QString& name) = 0;
    // The not-completed jobs of every queue in one answer, each queue's in the order Jobs
    // gives them; a job's `printer` names its queue. This default asks queue by queue.
    virtual std::vector<SpoolerJob> AllJobs(int* errorCode = nullptr);
    // One job by id, finished ones included (its state tells; a job the server no longer
    // knows answers as completed); nullopt when the spooler cannot tell. This default
    // cannot.
    virtual std::optional<SpoolerJob> Job(int jobId);

    virtual bool PausePrinter(const QString& name) = 0;
    virtual bool ResumePrinter(const QString& name) = 0;
    virtual bool PurgeJobs(const QString& name) = 0;

    virtual bool HoldJob(const QString& name, int jobId) = 0;
    virtual bool ReleaseJob(const QString& name, int jobId) = 0;
    virtual bool RestartJob(const QString& name, int jobId) = 0;
    virtual bool CancelJob(const QString& name, int jobId) = 0;
    virtual bool SetJobPriority(const QString& name, int jobId, int priority) = 0;

    // Prints `path` on destination `name` (an instance adds its stored options under
    // `options`); the job id, 0 on failure. `refusal`, when given, receives the server's
    // own words when it did not take the job ("Bad copies value 0.", a queue that does not
    // accept jobs with the reason its administrator gave); "" when nothing reached it (no
    // such file).
    virtual int PrintFile(const QString& name, const QString& path, const QString& title,
                          const SpoolerOptions& options, QString* refusal = nullptr) = 0;
};

// The spooler every module uses; a CupsSpooler for the server CUPS_SERVER names (else the
// local one) until another is installed.
Spooler& spooler();
// Installs `replacement` (null: a new CupsSpooler, which reads CUPS_SERVER afresh) and
// returns the previous one.
std::unique_ptr<Spooler> SetSpooler(std::unique_ptr<Spooler> replacement);
// Destroys the spooler in use, closing its connection to the server: the program's own
// end. The next spooler() makes a new CupsSpooler.
void LetGoOfSpooler();

// The name of a destination's queue: "name/instance" -> "name".
QString QueueOf(const QString& destination);

// The size of a media keyword as CUPS reads it: a PWG name ("iso_a4_210x297mm"), a
// legacy or PPD name ("A4", "Letter", "Custom.100x150mm"); the first item of a
// comma-separated value counts. nullopt when it names no size. `name` of the answer is
// the PWG name.
std::optional<SpoolerMedia> LookUpMedia(const QString& keyword);

} // namespace qv::platform
