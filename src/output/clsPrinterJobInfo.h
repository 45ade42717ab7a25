#pragma once
// One job of a printer as the spooler last reported it (JOB_INFO_2's fields, over CUPS:
// docs/printing.md), with the largest Size and TotalPages ever seen for its id.
#include "output/clsDevMode.h"
#include "platform/Spooler.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace qv {

class clsPrinterJobInfo {
public:
    bool IsPaused() const { return (m_status & 1) != 0; }
    int SizeMax() const { return m_sizeMax; }
    int TotalPagesMax() const { return m_totalPagesMax; }
    QString DataType() const { return m_dataType; }
    const clsDevMode& DevMode() const { return m_devMode; }
    QString Document() const { return m_document; }
    QString DriverName() const { return m_driverName; }
    int JobId() const { return m_jobId; }
    // "\\" and this computer's name for a job of this machine, else "\\" and its host.
    QString MachineName() const { return m_machineName; }
    QString NotifyName() const { return m_notifyName; }
    int PagesPrinted() const { return m_pagesPrinted; }
    QString Parameters() const { return QString(); }
    int Position() const { return m_position; }
    QString PrinterName() const { return m_printerName; }
    QString PrintProcessor() const { return QString(); }
    int Priority() const { return m_priority; }
    int Size() const { return m_size; }
    // The submission time, local.
    QDateTime Submitted() const { return m_submitted; }
    int StartTime() const { return 0; }
    int Status() const { return m_status; }
    QString StatusText() const;
    int Time() const { return m_time; }
    int TotalPages() const { return m_totalPages; }
    int UntilTime() const { return 0; }
    QString UserName() const { return m_userName; }

    // Raise the maxima to `value` when it is larger (used by clsPrinterJobs).
    void SetSizeMax(int value);
    void SetTotalPagesMax(int value);

    // Fills the object from the spooler's record (`position` from 1); the maxima rise to
    // Size and TotalPages.
    void InitFromJobInfo2(const platform::SpoolerJob& job, int position, const platform::SpoolerCapabilities& caps);

private:
    int m_jobId = 0, m_status = 0, m_priority = 0, m_position = 0, m_totalPages = 0, m_size = 0, m_time = 0;
    int m_pagesPrinted = 0, m_sizeMax = 0, m_totalPagesMax = 0;
    QString m_printerName, m_machineName, m_userName, m_document, m_notifyName, m_dataType, m_driverName;
    QDateTime m_submitted;
    clsDevMode m_devMode;
};

// "\\" + the computer's name when `host` is this machine (localhost, a loopback address,
// its own name), else "\\" + host.
QString JobMachineName(const QString& host);

} // namespace qv
