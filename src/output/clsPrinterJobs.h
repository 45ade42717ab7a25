#pragma once
// The jobs of one printer, keyed by id (upper-case hexadecimal), in the spooler's order.
// Every read asks the server; the objects keep what it said at the last read. A job's two
// maxima survive the reads that still see its id.
#include "output/clsPrinterJobInfo.h"

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

namespace qv {

using PrinterJobPtr = std::shared_ptr<clsPrinterJobInfo>;

class clsPrinterJobs {
public:
    QString DeviceName() const { return m_deviceName; }
    // Stores the name and reads the jobs.
    void SetDeviceName(const QString& name);
    // NUL, id, NUL, id, …, NUL (decimal ids, spooler's order); a single NUL without jobs.
    QString AllJobID() const { return m_allJobId; }
    // The jobs in the spooler's order.
    const std::vector<PrinterJobPtr>& Jobs() const { return m_order; }
    // The job count read afresh; the list is read again first when it changed.
    int Count();
    // The job with that id, or null.
    PrinterJobPtr Item(int jobId) const;
    int GetPrinterError() const { return m_error; }
    std::vector<PrinterJobPtr> NewEnum() const { return m_order; }

    // Each answers whether the server accepted; the jobs are read again afterwards.
    bool ControlCancel(int jobId);
    bool ControlRestart(int jobId);
    bool ControlResume(int jobId);
    bool ControlPause(int jobId);
    // Moves the job one place by raising its priority past its neighbour's (or the
    // neighbour's past its own), raising the jobs ahead where they would fall behind; the
    // list is not read again. False at either end, past the highest priority, or when the
    // server refuses.
    bool PositionMoveDown(int jobId);
    bool PositionMoveUp(int jobId);

    void Refresh();
    // The same from jobs of printer `name` read already (the printer reads them with
    // itself); the name is stored without reading again.
    void RefreshFrom(const QString& name, const std::vector<platform::SpoolerJob>& jobs, int error,
                     const platform::SpoolerCapabilities& caps);

private:
    bool movePosition(int jobId, int delta);

    QString m_deviceName;
    QString m_allJobId = QString(QChar(0));
    int m_error = 0;
    QMap<QString, PrinterJobPtr> m_jobs;
    std::vector<PrinterJobPtr> m_order;
};

} // namespace qv
