/*
 * Rebuilds the printer list from the spooler in a single pass. It reads every queue's state in one
 * request and every unfinished job in another, and groups the jobs by case-folded queue name. It
 * then makes one clsPrinterInfo per destination in the order the spooler lists them, so a queue's
 * instances share that queue's record and jobs. Each destination fills the name map, the ordered
 * list and the joined name string, and emits PrinterAdded.
 */
#include "output/clsPrinters.h"

#include <QHash>
#include <stdexcept>

namespace qv {

clsPrinters::clsPrinters(QObject* parent) : QObject(parent) { Refresh(); }

// An empty name gives null without a lookup; any other name that the map lacks throws.
PrinterInfoPtr clsPrinters::Item(const QString& DevName) const {
    if (DevName.isEmpty())
        return nullptr;
    const auto it = m_printers.find(DevName);
    if (it == m_printers.end())
        throw std::out_of_range("clsPrinters.Item：没有这个名称的打印机");
    return it->second;
}

void clsPrinters::Refresh() {
    auto& spooler = platform::spooler();
    const QStringList names = spooler.Destinations();
    QHash<QString, platform::SpoolerPrinter> queues;
    for (auto& p : spooler.Printers())
        queues.insert(p.name, std::move(p));
    const QString userDefault = spooler.UserDefault();

    m_printers.clear();
    m_order.clear();
    m_allNames.clear();
    // Every queue's jobs in one request: a request per queue made the rebuild, which the
    // print manager runs every second, several times slower.
    int jobsError = 0;
    QHash<QString, std::vector<platform::SpoolerJob>> jobsOf;
    for (auto& job : spooler.AllJobs(&jobsError))
        jobsOf[job.printer.toCaseFolded()].push_back(std::move(job));
    const std::vector<platform::SpoolerJob> none;
    int listed = 0;
    for (const QString& name : names) {
        const QString queue = platform::QueueOf(name);
        // An instance such as "office/draft" reuses the record of queue "office". A destination
        // missing from the bulk listing is asked for on its own. The record is then renamed to the
        // full destination name.
        platform::SpoolerPrinter record = queues.contains(queue) ? queues.value(queue) : spooler.Printer(name);
        record.name = name;
        const auto found = jobsOf.constFind(queue.toCaseFolded());
        // A printer whose own read failed gets no jobs. It also gets no jobs error, so its own
        // error is the one it reports.
        const auto& jobs = record.errorCode || found == jobsOf.constEnd() ? none : *found;
        const int error = record.errorCode ? 0 : jobsError;
        auto printer = std::make_shared<clsPrinterInfo>();
        printer->Load(name, record, jobs, error, userDefault);
        m_printers[name] = printer;
        m_order.push_back(printer);
        // For names "A" and "B" this gives "A", NUL, TAB, NUL, "B".
        m_allNames += (m_allNames.isEmpty() ? QString() : QString(QChar(0)) + u'\t' + QChar(0)) + name;
        listed += int(name.size()) + 1;
        if (printer->IsDefault())
            m_defaultPrinter = name;
        emit PrinterAdded(name);
    }
    // listed counts each name plus one NUL, and the +1 adds the closing NUL. For example, three
    // names of 10 characters give 33 + 1 = 34.
    m_bad = listed + 1 > 1022;
}

} // namespace qv
