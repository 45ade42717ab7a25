#pragma once
// The printers (CUPS destinations: queues and the user's instances "name/instance"), keyed
// by name, as the spooler reported them at the last Refresh. Refresh reads every queue's
// state in one request and each queue's jobs in one more; capabilities are read once per
// queue (until its configuration changes).
#include "output/clsPrinterInfo.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace qv {

using PrinterInfoPtr = std::shared_ptr<clsPrinterInfo>;

class clsPrinters : public QObject {
    Q_OBJECT
public:
    // Created empty and refreshed at once.
    explicit clsPrinters(QObject* parent = nullptr);

    int Count() const { return int(m_order.size()); }
    // The names joined by NUL, TAB, NUL; "" without printers.
    QString AllPrinterNames() const { return m_allNames; }
    // The user's default printer at the last Refresh that saw one (kept when none did).
    QString DefaultPrinter() const { return m_defaultPrinter; }
    // The printer of that name; null for ""; throws std::out_of_range for a name the list
    // lacks.
    PrinterInfoPtr Item(const QString& DevName) const;
    // The names, NUL-joined with a closing NUL, pass 1022 characters.
    bool PrintersCollectionBad() const { return m_bad; }
    std::vector<PrinterInfoPtr> NewEnum() const { return m_order; }
    void Refresh();

signals:
    void PrinterAdded(const QString& name);

private:
    std::map<QString, PrinterInfoPtr> m_printers;
    std::vector<PrinterInfoPtr> m_order;
    QString m_allNames;
    QString m_defaultPrinter;
    bool m_bad = false;
};

} // namespace qv
