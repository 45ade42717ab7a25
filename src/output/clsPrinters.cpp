#include "output/clsPrinters.h"

#include <QHash>
#include <stdexcept>

namespace qv {

clsPrinters::clsPrinters(QObject* parent) : QObject(parent) { Refresh(); }

PrinterInfoPtr clsPrinters::Item(const QString& DevName) const {
    if (DevName.isEmpty())
        return nullptr;
    const auto it = m_printers.find(DevName);
    if (it == m_printers.end())
        throw std::out_of_range("clsPrinters.Item: no printer of that name");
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
    struct QueueJobs {
        std::vector<platform::SpoolerJob> jobs;
        int error = 0;
    };
    QHash<QString, QueueJobs> jobsOf;
    int listed = 0;
    for (const QString& name : names) {
        const QString queue = platform::QueueOf(name);
        platform::SpoolerPrinter record = queues.contains(queue) ? queues.value(queue) : spooler.Printer(name);
        record.name = name;
        if (!jobsOf.contains(queue)) {
            QueueJobs j;
            if (!record.errorCode)
                j.jobs = spooler.Jobs(queue, &j.error);
            jobsOf.insert(queue, std::move(j));
        }
        auto printer = std::make_shared<clsPrinterInfo>();
        printer->Load(name, record, jobsOf[queue].jobs, jobsOf[queue].error, userDefault);
        m_printers[name] = printer;
        m_order.push_back(printer);
        m_allNames += (m_allNames.isEmpty() ? QString() : QString(QChar(0)) + u'\t' + QChar(0)) + name;
        listed += int(name.size()) + 1;
        if (printer->IsDefault())
            m_defaultPrinter = name;
        emit PrinterAdded(name);
    }
    m_bad = listed + 1 > 1022;
}

} // namespace qv
