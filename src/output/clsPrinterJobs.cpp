/*
 * Holds a printer's jobs in the server's order, keyed by id, and carries each job's largest size
 * and page count across refreshes. Refresh and every control go through RefreshFrom, which
 * rebuilds the whole list from the spooler's records. Moving a job up or down works only by
 * changing job priorities, since the server orders jobs by priority and then by id.
 */
#include "output/clsPrinterJobs.h"

#include <algorithm>

namespace qv {

namespace {
// Keys are upper-case hex, so id 255 is "FF".
QString keyOf(int id) { return QString::number(id, 16).toUpper(); }
} // namespace

void clsPrinterJobs::SetDeviceName(const QString& name) {
    m_deviceName = name;
    Refresh();
}

int clsPrinterJobs::Count() {
    const int count = platform::spooler().JobCount(m_deviceName);
    // A count that differs from the held list triggers a reload; a failed count is negative, so it
    // too reloads, and the held count is returned instead.
    if (count != int(m_order.size()))
        Refresh();
    return count < 0 ? int(m_order.size()) : count;
}

// An unknown id gives a null pointer.
PrinterJobPtr clsPrinterJobs::Item(int jobId) const { return m_jobs.value(keyOf(jobId)); }

void clsPrinterJobs::Refresh() {
    if (m_deviceName.isEmpty()) {
        // With no printer name the list is emptied without asking the spooler.
        RefreshFrom(m_deviceName, {}, 0, {});
        return;
    }
    int error = 0;
    const auto jobs = platform::spooler().Jobs(m_deviceName, &error);
    RefreshFrom(m_deviceName, jobs, error, platform::spooler().Capabilities(m_deviceName));
}

void clsPrinterJobs::RefreshFrom(const QString& name, const std::vector<platform::SpoolerJob>& jobs, int error,
                                 const platform::SpoolerCapabilities& caps) {
    m_deviceName = name;
    m_error = error;
    QMap<QString, PrinterJobPtr> seen;
    std::vector<PrinterJobPtr> order;
    QString all;
    int position = 0;
    for (const auto& job : jobs) {
        auto info = std::make_shared<clsPrinterJobInfo>();
        info->InitFromJobInfo2(job, ++position, caps);
        // A job seen before keeps the larger of its old and new maxima.
        if (const PrinterJobPtr old = m_jobs.value(keyOf(job.id))) {
            info->SetSizeMax(old->SizeMax());
            info->SetTotalPagesMax(old->TotalPagesMax());
        }
        seen.insert(keyOf(job.id), info);
        order.push_back(info);
        all += QChar(0) + QString::number(job.id);
    }
    // Ids 5 and 7 give NUL 5 NUL 7 NUL; an empty list gives a single NUL.
    m_allJobId = all + QChar(0);
    m_jobs = std::move(seen);
    m_order = std::move(order);
}

bool clsPrinterJobs::ControlCancel(int jobId) {
    const bool ok = platform::spooler().CancelJob(m_deviceName, jobId);
    Refresh();
    return ok;
}

bool clsPrinterJobs::ControlRestart(int jobId) {
    const bool ok = platform::spooler().RestartJob(m_deviceName, jobId);
    Refresh();
    return ok;
}

bool clsPrinterJobs::ControlResume(int jobId) {
    const bool ok = platform::spooler().ReleaseJob(m_deviceName, jobId);
    Refresh();
    return ok;
}

bool clsPrinterJobs::ControlPause(int jobId) {
    const bool ok = platform::spooler().HoldJob(m_deviceName, jobId);
    Refresh();
    return ok;
}

bool clsPrinterJobs::PositionMoveDown(int jobId) { return movePosition(jobId, +1); }

bool clsPrinterJobs::PositionMoveUp(int jobId) { return movePosition(jobId, -1); }

bool clsPrinterJobs::movePosition(int jobId, int delta) {
    // The server's order now, not the one held: another program may have moved jobs.
    std::vector<platform::SpoolerJob> jobs = platform::spooler().Jobs(m_deviceName);
    const auto at = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.id == jobId; });
    if (at == jobs.end())
        return false;
    const qsizetype index = at - jobs.begin();
    // Delta -1 moves the job toward the front and +1 toward the back; a job already at that end is
    // refused.
    const qsizetype neighbour = index + delta;
    if (neighbour < 0 || neighbour >= qsizetype(jobs.size()))
        return false;
    std::swap(jobs[size_t(index)], jobs[size_t(neighbour)]);
    // The server runs higher priorities first and, within one, older jobs first. Walking
    // up from the bottom, a job that would not come before the next one is raised just
    // past it; only jobs up to the moved pair can need it.
    std::vector<int> wanted(jobs.size());
    wanted.back() = jobs.back().priority;
    for (qsizetype k = qsizetype(jobs.size()) - 2; k >= 0; --k) {
        const auto& job = jobs[size_t(k)];
        const int next = wanted[size_t(k + 1)];
        const bool before = job.priority > next || (job.priority == next && job.id < jobs[size_t(k + 1)].id);
        // Example: A (id 1, priority 50) then B (id 2, priority 50). Moving B up gives B, A. A
        // stays at 50, but B at 50 would not come before the older A, so B wants 51.
        wanted[size_t(k)] = before ? job.priority : next + 1;
    }
    // Priorities go up to 100, so a move whose chain would need more is refused and nothing
    // changes.
    if (wanted.front() > 100)
        return false;
    bool ok = true;
    for (size_t k = 0; k < jobs.size(); ++k)
        if (wanted[k] != jobs[k].priority)
            ok = platform::spooler().SetJobPriority(m_deviceName, jobs[k].id, wanted[k]) && ok;
    return ok;
}

} // namespace qv
