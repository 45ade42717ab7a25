/*
 * Talks to a CUPS server over IPP through one connection, opened on first use and then reused.
 * Each request goes through send, which treats any status from redirection upward as failure: it
 * frees the response, returns null and reports the code and text. Responses are split into one
 * attribute group per printer or job, then turned into SpoolerPrinter and SpoolerJob values. Every
 * printer listing records each queue's configuration-change time, and Capabilities reuses its
 * cached answer only while that time is unchanged. The user's default, per-destination options and
 * instances come from the user's lpoptions file, and one process-wide Spooler is created on first
 * use.
 */
#include "platform/CupsSpooler.h"

#include "platform/LpOptions.h"
#include "platform/core/StrayExit.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace qv::platform {

namespace {

// The server would otherwise ask for a password on the terminal.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

QByteArray utf8(const QString& s) { return s.toUtf8(); }

QString printerUri(const QString& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     utf8(QueueOf(name)).constData());
    return QString::fromUtf8(uri);
}

QString jobUri(int jobId) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    return QString::fromUtf8(uri);
}

// Every printer request carries the queue's URI and the current CUPS user as the requesting user.
// The caller owns the request until it passes it to send.
ipp_t* newPrinterRequest(ipp_op_t op, const QString& name) {
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, utf8(printerUri(name)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The list is copied into a vector because ippAddStrings takes a pointer to an array of strings.
void addRequested(ipp_t* request, std::initializer_list<const char*> names) {
    std::vector<const char*> list(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(list.size()), nullptr,
                  list.data());
}

// One object (printer or job) of a response: its attributes by name.
using Group = QHash<QByteArray, ipp_attribute_t*>;

// Objects in a response are separated by a change of group tag or by a nameless separator
// attribute, and either one closes the current group. Empty groups are never pushed, so
// back-to-back separators add nothing. A repeated name within one object keeps the later
// attribute.
std::vector<Group> groupsOf(ipp_t* response, ipp_tag_t tag) {
    std::vector<Group> groups;
    Group current;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (ippGetGroupTag(a) != tag || !ippGetName(a)) {
            if (!current.isEmpty())
                groups.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.insert(QByteArray(ippGetName(a)), a);
    }
    if (!current.isEmpty())
        groups.push_back(std::move(current));
    return groups;
}

// Gives only the first value. An attribute that is absent or "no-value" gives an empty string.
QString text(const Group& g, const char* name) {
    ipp_attribute_t* a = g.value(name);
    if (!a || ippGetValueTag(a) == IPP_TAG_NOVALUE)
        return {};
    const char* s = ippGetString(a, 0, nullptr);
    return s ? QString::fromUtf8(s) : QString();
}

// Only integer and enum values are read. A range, boolean or any other tag gives the fallback, as
// an absent attribute does.
int integer(const Group& g, const char* name, int fallback = 0) {
    ipp_attribute_t* a = g.value(name);
    if (!a)
        return fallback;
    const ipp_tag_t tag = ippGetValueTag(a);
    return tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM ? ippGetInteger(a, 0) : fallback;
}

// Keeps every value except "none", so printer-state-reasons of just "none" gives an empty list.
QStringList keywords(const Group& g, const char* name) {
    QStringList list;
    ipp_attribute_t* a = g.value(name);
    if (!a || ippGetValueTag(a) == IPP_TAG_NOVALUE)
        return list;
    for (int i = 0; i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr); s && qstrcmp(s, "none") != 0)
            list << QString::fromUtf8(s);
    return list;
}

// An option's value as the system keeps it: numbers for enums, "XxY" for resolutions.
QString optionValue(ipp_attribute_t* a) {
    // A resolution of 600 by 600 dpi becomes "600x600"; the units are dropped.
    switch (ippGetValueTag(a)) {
    case IPP_TAG_INTEGER:
    case IPP_TAG_ENUM:
        return QString::number(ippGetInteger(a, 0));
    case IPP_TAG_RESOLUTION: {
        int y = 0;
        ipp_res_t units;
        const int x = ippGetResolution(a, 0, &y, &units);
        return QStringLiteral("%1x%2").arg(x).arg(y);
    }
    // A collection or "no-value" gives "", which copyOptions then skips.
    case IPP_TAG_NOVALUE:
    case IPP_TAG_BEGIN_COLLECTION:
        return {};
    default: {
        const char* s = ippGetString(a, 0, nullptr);
        return s ? QString::fromUtf8(s) : QString();
    }
    }
}

// Each pair maps an IPP attribute to the option name stored. Attributes that are absent or have an
// empty value leave no entry, so an earlier entry is never overwritten with "".
void copyOptions(const Group& g, SpoolerOptions& out, std::initializer_list<std::pair<const char*, const char*>> names) {
    for (const auto& [attribute, option] : names)
        if (ipp_attribute_t* a = g.value(attribute)) {
            const QString value = optionValue(a);
            if (!value.isEmpty())
                out.insert(QString::fromLatin1(option), value);
        }
}

// The media-source member of a media-col collection, if any.
QString mediaSource(ipp_attribute_t* mediaCol) {
    // Only the first collection value is searched.
    if (!mediaCol || ippGetValueTag(mediaCol) != IPP_TAG_BEGIN_COLLECTION)
        return {};
    ipp_t* col = ippGetCollection(mediaCol, 0);
    ipp_attribute_t* source = ippFindAttribute(col, "media-source", IPP_TAG_ZERO);
    const char* s = source ? ippGetString(source, 0, nullptr) : nullptr;
    return s ? QString::fromUtf8(s) : QString();
}

// An empty name takes printer-name from the response. Printer passes the destination asked for, so
// an instance keeps its own name. State defaults to idle and job-priority-default to 50; shared
// and accepting keep their defaults when the server omits them.
SpoolerPrinter printerOf(const Group& g, const QString& name) {
    SpoolerPrinter p;
    p.name = name.isEmpty() ? text(g, "printer-name") : name;
    p.state = integer(g, "printer-state", PrinterIdle);
    p.reasons = keywords(g, "printer-state-reasons");
    p.stateMessage = text(g, "printer-state-message");
    p.deviceUri = text(g, "device-uri");
    p.makeAndModel = text(g, "printer-make-and-model");
    p.info = text(g, "printer-info");
    p.location = text(g, "printer-location");
    p.documentFormat = text(g, "document-format-default");
    if (ipp_attribute_t* a = g.value("printer-is-shared"))
        p.shared = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = g.value("printer-is-accepting-jobs"))
        p.accepting = ippGetBoolean(a, 0);
    // Remote is a single bit of the printer-type bit field; a missing printer-type reads as 0, so
    // the printer counts as local.
    p.remote = (integer(g, "printer-type") & CUPS_PRINTER_REMOTE) != 0;
    p.queuedJobs = integer(g, "queued-job-count");
    p.pagesPerMinute = integer(g, "pages-per-minute");
    p.jobPriorityDefault = integer(g, "job-priority-default", 50);
    return p;
}

// printer-config-change-time is requested so that every listing can feed noteChange.
const char* const PrinterAttributes[] = {
    "printer-name", "printer-state", "printer-state-reasons", "printer-state-message", "device-uri",
    "printer-make-and-model", "printer-info", "printer-location", "document-format-default", "printer-is-shared",
    "printer-is-accepting-jobs", "printer-type", "queued-job-count", "pages-per-minute", "job-priority-default",
    "printer-config-change-time"};

void addPrinterAttributes(ipp_t* request) {
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(PrinterAttributes)), nullptr, PrinterAttributes);
}

// The queue comes from the last path segment of job-printer-uri, percent-decoded:
// ".../printers/My%20Printer" becomes "My Printer". A job lacking the URI gets an empty printer.
// The state defaults to pending and the priority to 50.
SpoolerJob jobOf(const Group& g) {
    SpoolerJob job;
    job.id = integer(g, "job-id");
    const QString uri = text(g, "job-printer-uri");
    job.printer = QUrl::fromPercentEncoding(uri.mid(uri.lastIndexOf(u'/') + 1).toUtf8());
    job.name = text(g, "job-name");
    job.user = text(g, "job-originating-user-name");
    job.host = text(g, "job-originating-host-name");
    job.format = text(g, "document-format");
    job.state = integer(g, "job-state", JobPending);
    job.reasons = keywords(g, "job-state-reasons");
    job.priority = integer(g, "job-priority", 50);
    job.createdAt = integer(g, "time-at-creation");
    job.processingAt = integer(g, "time-at-processing");
    job.completedAt = integer(g, "time-at-completed");
    job.impressions = integer(g, "job-impressions");
    job.impressionsCompleted = integer(g, "job-impressions-completed");
    job.kOctets = integer(g, "job-k-octets");
    copyOptions(g, job.options,
                {{"copies", "copies"}, {"sides", "sides"}, {"media", "media"}, {"print-color-mode", "print-color-mode"},
                 {"orientation-requested", "orientation-requested"}, {"media-source", "media-source"},
                 {"number-up", "number-up"}, {"print-quality", "print-quality"}});
    // A media-source given directly wins; otherwise it is taken from inside media-col.
    if (!job.options.contains(QStringLiteral("media-source")))
        if (const QString source = mediaSource(g.value("media-col")); !source.isEmpty())
            job.options.insert(QStringLiteral("media-source"), source);
    return job;
}

const char* const JobAttributes[] = {
    "job-id", "job-printer-uri", "job-name", "job-originating-user-name", "job-originating-host-name",
    "document-format", "job-state", "job-state-reasons", "job-priority", "time-at-creation", "time-at-processing",
    "time-at-completed", "job-impressions", "job-impressions-completed", "job-k-octets", "copies", "sides", "media",
    "media-col", "print-color-mode", "orientation-requested", "media-source", "number-up", "print-quality"};

} // namespace

// "office/draft" gives "office"; a name without a slash comes back unchanged, and "" stays "".
QString QueueOf(const QString& destination) { return destination.section(u'/', 0, 0); }

// Only the part before the first comma is looked up. It is tried as a PWG name, then as a legacy
// name, then as a PPD name. A size with a zero or negative width or length counts as unknown. The
// result is named by its PWG name when the table has one, else by the keyword itself; widths and
// lengths are in hundredths of a millimetre.
std::optional<SpoolerMedia> LookUpMedia(const QString& keyword) {
    const QByteArray k = keyword.section(u',', 0, 0).trimmed().toUtf8();
    if (k.isEmpty())
        return std::nullopt;
    const pwg_media_t* media = pwgMediaForPWG(k.constData());
    if (!media)
        media = pwgMediaForLegacy(k.constData());
    if (!media)
        media = pwgMediaForPPD(k.constData());
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    return SpoolerMedia{QString::fromUtf8(media->pwg ? media->pwg : k.constData()), media->width, media->length};
}

CupsSpooler::CupsSpooler() {
    // Forget a server chosen earlier in this thread: CUPS_SERVER is read afresh.
    cupsSetServer(nullptr);
    cupsSetPasswordCB2(noPassword, nullptr);
}

CupsSpooler::~CupsSpooler() {
    if (m_http)
        httpClose(m_http);
}

// A failed connect leaves m_http null, so the next call tries again. The connection is blocking,
// with a 10-second timeout. OutsideRuntimeStarted is called only after a connection has opened.
http_t* CupsSpooler::connection() {
    if (!m_http) {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
        if (m_http)
            OutsideRuntimeStarted();
    }
    return m_http;
}

// Takes ownership of request in every case: cupsDoRequest consumes it, and without a connection it
// is deleted here. Callers need only check for null. On success the message is cleared; without a
// connection the status becomes service-unavailable.
ipp_t* CupsSpooler::send(ipp_t* request, const char* resource, int* status, QString* message) {
    http_t* http = connection();
    ipp_t* response = nullptr;
    if (!http) {
        ippDelete(request);
        if (status)
            *status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (message)
            *message = QString::fromUtf8(cupsLastErrorString());
        return nullptr;
    }
    response = cupsDoRequest(http, request, resource);
    // Read right after the request, so the code and text belong to this request.
    const int code = cupsLastError();
    if (status)
        *status = code;
    if (message)
        *message = code >= IPP_STATUS_REDIRECTION_OTHER_SITE ? QString::fromUtf8(cupsLastErrorString()) : QString();
    if (code >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
        ippDelete(response);
        return nullptr;
    }
    return response;
}

// Times are kept per queue, so instances of a queue share one entry.
void CupsSpooler::noteChange(const QString& name, qint64 changeTime) { m_changeTimes.insert(QueueOf(name), changeTime); }

// Returns the server's queues in the server's order, each followed by the user's lpoptions
// instances of it, sorted case-insensitively. For queue "office" with entries "office/b" and
// "Office/a", the result is office, office/a, office/b, spelled as the server spells the queue. If
// the server cannot be reached, the result is empty and lpoptions is not read.
QStringList CupsSpooler::Destinations() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    addRequested(request, {"printer-name", "printer-config-change-time"});
    ipp_t* response = send(request, "/");
    QStringList queues;
    if (!response)
        return queues;
    for (const Group& g : groupsOf(response, IPP_TAG_PRINTER)) {
        const QString name = text(g, "printer-name");
        if (name.isEmpty())
            continue;
        queues << name;
        noteChange(name, integer(g, "printer-config-change-time"));
    }
    ippDelete(response);

    const auto stored = ReadLpOptions(UserLpOptionsPath());
    QStringList names;
    for (const QString& queue : queues) {
        names << queue;
        QStringList instances;
        if (stored)
            for (const auto& entry : *stored)
                if (entry.name.contains(u'/') && QueueOf(entry.name).compare(queue, Qt::CaseInsensitive) == 0)
                    instances << queue + u'/' + entry.name.section(u'/', 1);
        instances.sort(Qt::CaseInsensitive);
        names << instances;
    }
    return names;
}

// A default marked in the user's lpoptions, which may be an instance, wins over the server's
// default. The result is "" when neither gives one.
QString CupsSpooler::UserDefault() {
    if (const auto stored = ReadLpOptions(UserLpOptionsPath()))
        for (const auto& entry : *stored)
            if (entry.isDefault)
                return entry.name;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    addRequested(request, {"printer-name"});
    ipp_t* response = send(request, "/");
    if (!response)
        return {};
    QString name;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
        name = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
    return name;
}

// Fails when the lpoptions file cannot be read or the name is empty. Every other entry loses its
// default mark, so at most one entry carries it, and an unknown name is added without options.
bool CupsSpooler::SetUserDefault(const QString& name) {
    auto stored = ReadLpOptions(UserLpOptionsPath());
    if (!stored || name.isEmpty())
        return false;
    for (auto& entry : *stored)
        entry.isDefault = false;
    if (LpOptionsEntry* entry = FindLpEntry(*stored, name))
        entry->isDefault = true;
    else
        stored->push_back({name, true, {}});
    return WriteLpOptions(UserLpOptionsPath(), *stored);
}

// nullopt only when the file cannot be read; a destination without an entry gets empty options.
std::optional<SpoolerOptions> CupsSpooler::UserOptions(const QString& name) {
    auto stored = ReadLpOptions(UserLpOptionsPath());
    if (!stored)
        return std::nullopt;
    const LpOptionsEntry* entry = FindLpEntry(*stored, name);
    return entry ? entry->options : SpoolerOptions{};
}

bool CupsSpooler::SetUserOptions(const QString& name, const SpoolerOptions& options) {
    auto stored = ReadLpOptions(UserLpOptionsPath());
    if (!stored || name.isEmpty())
        return false;
    if (LpOptionsEntry* entry = FindLpEntry(*stored, name))
        entry->options = options;
    else
        stored->push_back({name, false, options});
    // An entry that says nothing is dropped, as lpoptions does.
    std::erase_if(*stored, [](const LpOptionsEntry& e) { return !e.isDefault && e.options.isEmpty() && !e.name.contains(u'/'); });
    return WriteLpOptions(UserLpOptionsPath(), *stored);
}

// On failure the result holds only the name and the server's error code and text; on success
// printerOf replaces it whole.
SpoolerPrinter CupsSpooler::Printer(const QString& name) {
    ipp_t* request = newPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    addPrinterAttributes(request);
    SpoolerPrinter printer;
    printer.name = name;
    ipp_t* response = send(request, "/", &printer.errorCode, &printer.errorText);
    if (!response)
        return printer;
    const auto groups = groupsOf(response, IPP_TAG_PRINTER);
    if (!groups.empty()) {
        printer = printerOf(groups.front(), name);
        noteChange(name, integer(groups.front(), "printer-config-change-time"));
    }
    ippDelete(response);
    return printer;
}

// One request lists every queue, with names taken from the response; the result is empty when the
// request fails.
std::vector<SpoolerPrinter> CupsSpooler::Printers() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    addPrinterAttributes(request);
    std::vector<SpoolerPrinter> printers;
    ipp_t* response = send(request, "/");
    if (!response)
        return printers;
    for (const Group& g : groupsOf(response, IPP_TAG_PRINTER)) {
        printers.push_back(printerOf(g, QString()));
        noteChange(printers.back().name, integer(g, "printer-config-change-time"));
    }
    ippDelete(response);
    return printers;
}

// The cached answer is used only when both a cached entry and a recorded change time exist and
// they match. For example, a listing that notes time 42 for "office" keeps serving the cache from
// a read made at 42, and a later listing noting 43 forces a fresh read. Failed reads are never
// cached.
SpoolerCapabilities CupsSpooler::Capabilities(const QString& name) {
    const QString queue = QueueOf(name);
    const auto known = m_changeTimes.constFind(queue);
    if (const auto hit = m_capabilities.constFind(queue);
        hit != m_capabilities.constEnd() && known != m_changeTimes.constEnd() && hit->changeTime == *known)
        return hit->caps;

    ipp_t* request = newPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    addRequested(request, {"media-supported", "media-source-supported", "sides-supported", "color-supported",
                           "copies-supported", "copies-default", "sides-default", "print-color-mode-default",
                           "orientation-requested-default", "media-default", "media-col-default",
                           "media-source-default", "print-quality-default", "printer-resolution-default",
                           "printer-config-change-time"});
    SpoolerCapabilities caps;
    ipp_t* response = send(request, "/", &caps.errorCode);
    if (!response)
        return caps;
    const auto groups = groupsOf(response, IPP_TAG_PRINTER);
    // An answer without a printer group is read as an empty group, so every field keeps its
    // default.
    const Group g = groups.empty() ? Group() : groups.front();
    if (ipp_attribute_t* media = g.value("media-supported")) {
        for (int i = 0; i < ippGetCount(media); ++i) {
            const char* keyword = ippGetString(media, i, nullptr);
            const pwg_media_t* size = keyword ? pwgMediaForPWG(keyword) : nullptr;
            if (!size)
                continue;
            const QByteArray k(keyword);
            // The custom_min_ and custom_max_ keywords set the range allowed for custom sizes
            // instead of becoming entries in the media list. Keywords that are not PWG names are
            // skipped.
            if (k.startsWith("custom_min_")) {
                caps.customMinWidth = size->width;
                caps.customMinLength = size->length;
            } else if (k.startsWith("custom_max_")) {
                caps.customMaxWidth = size->width;
                caps.customMaxLength = size->length;
            } else {
                caps.media.push_back({QString::fromUtf8(keyword), size->width, size->length});
            }
        }
    }
    caps.sources = keywords(g, "media-source-supported");
    // Duplex is true once any supported side differs from one-sided.
    for (const QString& side : keywords(g, "sides-supported"))
        caps.duplex = caps.duplex || side != QStringLiteral("one-sided");
    if (ipp_attribute_t* a = g.value("color-supported"))
        caps.color = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = g.value("copies-supported")) {
        int upper = 1;
        if (ippGetValueTag(a) == IPP_TAG_RANGE)
            ippGetRange(a, 0, &upper);
        else if (ippGetValueTag(a) == IPP_TAG_INTEGER)
            upper = ippGetInteger(a, 0);
        // A range takes its upper bound and a single integer is used as is. The result never falls
        // below 1.
        caps.maxCopies = std::max(upper, 1);
    }
    copyOptions(g, caps.defaults,
                {{"copies-default", "copies"}, {"sides-default", "sides"}, {"print-color-mode-default", "print-color-mode"},
                 {"orientation-requested-default", "orientation-requested"}, {"media-default", "media"},
                 {"media-source-default", "media-source"}, {"print-quality-default", "print-quality"},
                 {"printer-resolution-default", "printer-resolution"}});
    if (!caps.defaults.contains(QStringLiteral("media-source")))
        if (const QString source = mediaSource(g.value("media-col-default")); !source.isEmpty())
            caps.defaults.insert(QStringLiteral("media-source"), source);
    const qint64 changeTime = integer(g, "printer-config-change-time");
    ippDelete(response);
    // The change time read here is noted too, so the next call can hit the cache without a listing
    // in between.
    noteChange(queue, changeTime);
    m_capabilities.insert(queue, {changeTime, caps});
    return caps;
}

bool CupsSpooler::CanAdminister(const QString& name) {
    // The server allows changing a queue's description only to its administrators:
    // writing the description it already has asks without changing anything.
    const SpoolerPrinter printer = Printer(name);
    // A printer that cannot be read counts as not administrable, and no write is tried.
    if (printer.errorCode)
        return false;
    ipp_t* request = newPrinterRequest(IPP_OP_SET_PRINTER_ATTRIBUTES, name);
    // The current location is written back unchanged, so a request that the server accepts leaves
    // the queue as it was.
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, utf8(printer.location).constData());
    int status = 0;
    ippDelete(send(request, "/admin/", &status));
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Takes ownership of request. Asks only for jobs that have not completed, and sets the error code
// to 0 on success or to the server's status otherwise. Groups without a positive job-id are
// skipped.
std::vector<SpoolerJob> CupsSpooler::unfinishedJobs(ipp_t* request, int* errorCode) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(JobAttributes)),
                  nullptr, JobAttributes);
    std::vector<SpoolerJob> jobs;
    int status = 0;
    ipp_t* response = send(request, "/", &status);
    if (errorCode)
        *errorCode = status < IPP_STATUS_REDIRECTION_OTHER_SITE ? 0 : status;
    if (!response)
        return jobs;
    for (const Group& g : groupsOf(response, IPP_TAG_JOB))
        if (integer(g, "job-id") > 0)
            jobs.push_back(jobOf(g));
    ippDelete(response);
    return jobs;
}

std::vector<SpoolerJob> CupsSpooler::Jobs(const QString& name, int* errorCode) {
    // For an instance the request goes to its queue, so every instance of a queue sees the same
    // jobs.
    ipp_t* request = newPrinterRequest(IPP_OP_GET_JOBS, name);
    return unfinishedJobs(request, errorCode);
}

std::vector<SpoolerJob> CupsSpooler::AllJobs(int* errorCode) {
    // The server's own URI without a queue asks for the jobs of every queue.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/");
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return unfinishedJobs(request, errorCode);
}

// Returns nullopt when the request fails for any other reason, or when no group in the answer
// carries the job id asked for.
std::optional<SpoolerJob> CupsSpooler::Job(int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, utf8(jobUri(jobId)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(JobAttributes)),
                  nullptr, JobAttributes);
    int status = 0;
    ipp_t* response = send(request, "/", &status);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        // A server that keeps no job history forgets a job once it has finished.
        SpoolerJob gone;
        gone.id = jobId;
        gone.state = JobCompleted;
        return gone;
    }
    if (!response)
        return std::nullopt;
    std::optional<SpoolerJob> job;
    for (const Group& g : groupsOf(response, IPP_TAG_JOB))
        if (integer(g, "job-id") == jobId)
            job = jobOf(g);
    ippDelete(response);
    return job;
}

// -1 when the request fails; 0 when the server answers without the count.
int CupsSpooler::JobCount(const QString& name) {
    ipp_t* request = newPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    addRequested(request, {"queued-job-count"});
    ipp_t* response = send(request, "/");
    if (!response)
        return -1;
    ipp_attribute_t* a = ippFindAttribute(response, "queued-job-count", IPP_TAG_INTEGER);
    const int count = a ? ippGetInteger(a, 0) : 0;
    ippDelete(response);
    return count;
}

// A positive job id sends a job operation to /jobs/ with the job's URI and ignores name. Otherwise
// a printer operation goes to /admin/ with the queue's URI. Success means a status below
// redirection.
bool CupsSpooler::control(int operation, const QString& name, int jobId) {
    ipp_t* request = nullptr;
    if (jobId > 0) {
        request = ippNewRequest(ipp_op_t(operation));
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, utf8(jobUri(jobId)).constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    } else {
        request = newPrinterRequest(ipp_op_t(operation), name);
    }
    int status = 0;
    ippDelete(send(request, jobId > 0 ? "/jobs/" : "/admin/", &status));
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

bool CupsSpooler::PausePrinter(const QString& name) { return control(IPP_OP_PAUSE_PRINTER, name, 0); }
bool CupsSpooler::ResumePrinter(const QString& name) { return control(IPP_OP_RESUME_PRINTER, name, 0); }
bool CupsSpooler::PurgeJobs(const QString& name) { return control(IPP_OP_PURGE_JOBS, name, 0); }
// The job-id check keeps a zero or negative id from falling into control's printer branch, which
// would hold the whole queue instead.
bool CupsSpooler::HoldJob(const QString& name, int jobId) { return jobId > 0 && control(IPP_OP_HOLD_JOB, name, jobId); }
bool CupsSpooler::ReleaseJob(const QString& name, int jobId) {
    return jobId > 0 && control(IPP_OP_RELEASE_JOB, name, jobId);
}
bool CupsSpooler::RestartJob(const QString& name, int jobId) {
    return jobId > 0 && control(IPP_OP_RESTART_JOB, name, jobId);
}
bool CupsSpooler::CancelJob(const QString& name, int jobId) {
    return jobId > 0 && control(IPP_OP_CANCEL_JOB, name, jobId);
}

bool CupsSpooler::SetJobPriority(const QString& name, int jobId, int priority) {
    // Priorities outside IPP's 1..100 are refused without asking the server.
    if (jobId <= 0 || priority < 1 || priority > 100)
        return false;
    ipp_t* request = ippNewRequest(IPP_OP_SET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, utf8(jobUri(jobId)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-priority", priority);
    int status = 0;
    ippDelete(send(request, "/jobs/", &status));
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Returns the new job id, or 0 for an empty name, a path that is not a regular file, or no
// connection. refusal is cleared first and filled only on failure.
int CupsSpooler::PrintFile(const QString& name, const QString& path, const QString& title,
                           const SpoolerOptions& options, QString* refusal) {
    if (refusal)
        refusal->clear();
    if (name.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    http_t* http = connection();
    if (!http) {
        if (refusal)
            *refusal = QString::fromUtf8(cupsLastErrorString());
        return 0;
    }
    // As lp does: the destination's stored options, then the caller's.
    SpoolerOptions all = UserOptions(name).value_or(SpoolerOptions{});
    for (auto it = options.begin(); it != options.end(); ++it)
        all.insert(it.key(), it.value());
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (auto it = all.begin(); it != all.end(); ++it)
        count = cupsAddOption(utf8(it.key()).constData(), utf8(it.value()).constData(), count, &cupsOptions);
    // Jobs for an instance go to its queue; the instance's settings reach the job only through its
    // stored options merged above.
    const int id = cupsPrintFile2(http, utf8(QueueOf(name)).constData(), QFile::encodeName(path).constData(),
                                  utf8(title).constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (id <= 0 && refusal) {
        const ipp_status_t status = cupsLastError();
        QString words = QString::fromUtf8(cupsLastErrorString());
        if (words.isEmpty())
            words = QString::fromUtf8(ippErrorString(status));
        const SpoolerPrinter printer = Printer(name);
        if (printer.errorCode && !printer.errorText.isEmpty()) {
            // For a queue that is not there libcups words the failed submission as a
            // missing file ("No such file or directory"): the server's answer for the queue
            // itself says what is meant.
            words = printer.errorText;
        } else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
            // A queue that takes no jobs says only that; why is in its state message (the
            // reason its administrator gave when rejecting them).
            const QString reason = printer.stateMessage.trimmed();
            if (!reason.isEmpty() && !words.contains(reason))
                words += QStringLiteral(" (") + reason + u')';
        }
        *refusal = words;
    }
    return id;
}

// Fallback that asks each printer in turn. Each job's printer is set to the name of the printer
// that listed it, and the error code keeps the last non-zero error.
std::vector<SpoolerJob> Spooler::AllJobs(int* errorCode) {
    std::vector<SpoolerJob> all;
    if (errorCode)
        *errorCode = 0;
    for (const SpoolerPrinter& printer : Printers()) {
        int error = 0;
        for (SpoolerJob& job : Jobs(printer.name, &error)) {
            job.printer = printer.name;
            all.push_back(std::move(job));
        }
        if (error && errorCode)
            *errorCode = error;
    }
    return all;
}

std::optional<SpoolerJob> Spooler::Job(int) { return std::nullopt; }

namespace {
// Never destroyed by the exit handlers: the spooler's connection to the server is closed
// by the program's own end (LetGoOfSpooler), while libcups and the libraries it uses
// still live; a process that ends without reaching it leaves the connection to go with
// the process.
std::unique_ptr<Spooler>& current() {
    // The holder is allocated and never freed, so no exit-time destructor runs on it.
    static auto* spooler = new std::unique_ptr<Spooler>();
    return *spooler;
}
} // namespace

// Created on first use, and created again after LetGoOfSpooler.
Spooler& spooler() {
    if (!current())
        current() = std::make_unique<CupsSpooler>();
    return *current();
}

void LetGoOfSpooler() { current().reset(); }

// A null replacement installs a fresh CupsSpooler. The previous spooler is returned to the caller,
// and it is null if none existed yet.
std::unique_ptr<Spooler> SetSpooler(std::unique_ptr<Spooler> replacement) {
    auto previous = std::move(current());
    current() = replacement ? std::move(replacement) : std::make_unique<CupsSpooler>();
    return previous;
}

} // namespace qv::platform
