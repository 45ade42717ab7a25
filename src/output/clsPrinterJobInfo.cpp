/*
 * Turns one spooler job record into JOB_INFO_2 fields, including a DEVMODE view built from the
 * job's own options alone, and names the machine the job came from.
 */
#include "output/clsPrinterJobInfo.h"

#include "output/PrinterStatus.h"
#include "output/ShellPrinting.h"

#include <QDateTime>
#include <QHostAddress>
#include <algorithm>

namespace qv {

QString JobMachineName(const QString& host) {
    const QString own = GetLocalComputerName();
    const QHostAddress address(host);
    // A host counts as this machine when it is empty, "localhost", a loopback address, this
    // computer's name, or a dotted name whose first label is that name; names are compared
    // ignoring case.
    const bool local = host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
                       (!address.isNull() && address.isLoopback()) || host.compare(own, Qt::CaseInsensitive) == 0 ||
                       host.section(u'.', 0, 0).compare(own, Qt::CaseInsensitive) == 0;
    return QStringLiteral("\\\\") + (local ? own : host);
}

QString clsPrinterJobInfo::StatusText() const { return JobStatusText(quint32(m_status)); }

void clsPrinterJobInfo::SetSizeMax(int value) { m_sizeMax = std::max(m_sizeMax, value); }

void clsPrinterJobInfo::SetTotalPagesMax(int value) { m_totalPagesMax = std::max(m_totalPagesMax, value); }

void clsPrinterJobInfo::InitFromJobInfo2(const platform::SpoolerJob& job, int position,
                                         const platform::SpoolerCapabilities& caps) {
    m_jobId = job.id;
    m_printerName = job.printer;
    m_machineName = JobMachineName(job.host);
    m_userName = job.user;
    m_notifyName = job.user;
    m_document = job.name;
    m_dataType = job.format;
    m_status = JobStatusBits(job.state, job.reasons);
    m_priority = job.priority;
    m_position = position;
    m_totalPages = job.impressions;
    m_pagesPrinted = job.impressionsCompleted;
    // Kilo-octets become bytes: 3 becomes 3072.
    m_size = job.kOctets * 1024;
    const qint64 end = job.completedAt > 0 ? job.completedAt : QDateTime::currentSecsSinceEpoch();
    // Milliseconds from the start of processing to completion, or to now while the job still runs:
    // started at 100 and completed at 130 gives 30000. A job not yet processing gives 0, and a
    // negative span is clamped to 0.
    m_time = job.processingAt > 0 ? int(std::max<qint64>(0, end - job.processingAt) * 1000) : 0;
    m_submitted = QDateTime::fromSecsSinceEpoch(job.createdAt).toLocalTime();
    // No defaults are passed: only the options the job carries fill the view.
    DevModeFields fields = DevModeFromOptions({}, job.options, caps);
    m_devMode.SetDevModeFromPtr(&fields);
    m_devMode.SetDeviceName(job.printer);
    // A new object's maxima start at 0, so here they become this job's values; clsPrinterJobs then
    // raises them to any older ones.
    SetSizeMax(m_size);
    SetTotalPagesMax(m_totalPages);
}

} // namespace qv
