/*
 * Fills a printer's PRINTER_INFO_2 fields, capability lists, DEVMODE view and job list from the
 * spooler's records. Refresh reads the printer and its jobs and hands them to Load. Load clears
 * every field and copies the record's fields when the read succeeded. It then asks for the
 * capabilities and derives the jobs, the DEVMODE and the extents from them, in that order. Each
 * control asks the spooler and then calls Refresh, so the object shows the server's state after
 * the change.
 */
#include "output/clsPrinterInfo.h"

#include "output/PaperAndBinNames.h"
#include "output/PrinterStatus.h"
#include "platform/ShellOpen.h"

#include <QUrl>
#include <algorithm>

namespace qv {

QString GetDefaultPrinterName() { return platform::spooler().UserDefault(); }

void clsPrinterInfo::SetDeviceName(const QString& name) {
    m_deviceName = name;
    Refresh();
}

void clsPrinterInfo::Refresh() {
    m_defaultKnown = false;
    const platform::SpoolerPrinter printer = platform::spooler().Printer(m_deviceName);
    int jobsError = 0;
    // A printer that could not be read gets no job request, and its job error stays 0.
    const auto jobs = printer.errorCode ? std::vector<platform::SpoolerJob>{}
                                        : platform::spooler().Jobs(m_deviceName, &jobsError);
    Load(m_deviceName, printer, jobs, jobsError, QString());
    // Load has just marked the empty name as the known default; clearing the mark makes IsDefault
    // ask the spooler instead.
    m_defaultKnown = false;
}

void clsPrinterInfo::Load(const QString& name, const platform::SpoolerPrinter& p,
                          const std::vector<platform::SpoolerJob>& jobs, int jobsError, const QString& userDefault) {
    m_deviceName = name;
    m_knownDefault = userDefault;
    m_defaultKnown = true;
    m_serverName.clear();
    m_printerName.clear();
    m_shareName.clear();
    m_portName.clear();
    m_driverName.clear();
    m_comment.clear();
    m_location.clear();
    m_dataType.clear();
    // Every field is reset first, so a failed read leaves blanks and zeros rather than the
    // previous printer's values.
    m_attributes = m_defaultPriority = m_status = m_jobCount = m_averagePpm = 0;
    m_error = p.errorCode;
    m_errorText = p.errorText;
    if (!p.errorCode) {
        m_printerName = name;
        m_portName = p.deviceUri;
        m_driverName = p.makeAndModel;
        m_comment = p.info;
        m_location = p.location;
        m_dataType = p.documentFormat;
        m_shareName = p.shared ? name : QString();
        // Bits 8 (shared), 16 (network) and 64 (local) are the ones IsShared, IsNetwork and
        // IsLocal test; a printer gets exactly one of network or local.
        m_attributes = (p.shared ? 8 : 0) | (p.remote ? 16 : 64);
        if (p.remote) {
            const QString host = QUrl(p.deviceUri).host();
            m_serverName = host.isEmpty() ? QString() : QStringLiteral("\\\\") + host;
        }
        m_defaultPriority = p.jobPriorityDefault;
        m_status = PrinterStatusBits(p.state, p.reasons);
        m_jobCount = p.queuedJobs;
        m_averagePpm = p.pagesPerMinute;
    }
    m_displayName = m_deviceName;
    // The search starts at index 2 to skip the two leading backslashes: with name "\\srv\laser"
    // and server "\\srv" the display name is "laser on srv"; otherwise it stays the device name.
    const qsizetype slash = m_printerName.indexOf(u'\\', 2);
    if (IsNetwork() && m_serverName.size() > 2 && m_serverName.startsWith(u"\\\\") && slash > 1)
        m_displayName = m_printerName.mid(slash + 1) + QStringLiteral(" on ") + m_serverName.mid(2);

    const platform::SpoolerCapabilities caps =
        p.errorCode ? platform::SpoolerCapabilities{} : platform::spooler().Capabilities(name);
    m_jobs.RefreshFrom(name, jobs, jobsError, caps);
    // A fresh view, so no field from an earlier printer survives where the options give none.
    m_devMode = clsDevMode();
    m_devMode.SetDeviceName(name);
    readDevMode(caps);
    readCapabilities(caps);
}

void clsPrinterInfo::readDevMode(const platform::SpoolerCapabilities& caps) {
    // No stored options means the queue's defaults alone decide the view.
    const auto stored = platform::spooler().UserOptions(m_deviceName).value_or(platform::SpoolerOptions{});
    const DevModeFields fields = DevModeFromOptions(caps.defaults, stored, caps);
    m_devMode.SetDevModeFromPtr(&fields);
}

void clsPrinterInfo::readCapabilities(const platform::SpoolerCapabilities& caps) {
    const PaperLists papers = BuildPaperLists(caps.media);
    m_paperNames = papers.names.join(QChar(0));
    m_paperSizes = papers.sizes.join(QChar(0));
    m_binNames = BuildBinList(caps.sources).join(QChar(0));
    m_duplex = caps.duplex;
    m_color = caps.color;
    m_maxCopies = caps.maxCopies;
    if (caps.customMaxWidth > 0) {
        // Capability sizes are divided by ten and rounded, giving tenths of a millimetre.
        m_maxWidth = qRound(caps.customMaxWidth / 10.0);
        m_maxHeight = qRound(caps.customMaxLength / 10.0);
        m_minWidth = qRound(caps.customMinWidth / 10.0);
        m_minHeight = qRound(caps.customMinLength / 10.0);
    } else {
        // Without custom sizes the extents are those of the printer's own papers.
        m_maxWidth = m_maxHeight = m_minWidth = m_minHeight = 0;
        for (const auto& m : caps.media) {
            const int w = qRound(m.width / 10.0), l = qRound(m.length / 10.0);
            m_maxWidth = std::max(m_maxWidth, w);
            m_maxHeight = std::max(m_maxHeight, l);
            // 0 stands for no paper seen yet, so the first paper sets the minimum; with no papers
            // every extent stays 0.
            m_minWidth = m_minWidth ? std::min(m_minWidth, w) : w;
            m_minHeight = m_minHeight ? std::min(m_minHeight, l) : l;
        }
    }
}

bool clsPrinterInfo::IsDefault() const {
    // After Load was given a default name, that name is used without asking the server.
    const QString def = m_defaultKnown ? m_knownDefault : GetDefaultPrinterName();
    return !m_deviceName.isEmpty() && def.compare(m_deviceName, Qt::CaseInsensitive) == 0;
}

void clsPrinterInfo::SetIsDefault(bool value) {
    if (!value)
        return;
    // False returns early, so the default is never cleared from here.
    platform::spooler().SetUserDefault(m_deviceName);
    Refresh();
}

bool clsPrinterInfo::CanAdminister() const { return platform::spooler().CanAdminister(m_deviceName); }

QString clsPrinterInfo::StatusText() const { return PrinterStatusText(quint32(m_status), m_error, m_errorText); }

bool clsPrinterInfo::ControlPause() {
    const bool ok = platform::spooler().PausePrinter(m_deviceName);
    Refresh();
    return ok;
}

bool clsPrinterInfo::ControlPurge() {
    const bool ok = platform::spooler().PurgeJobs(m_deviceName);
    Refresh();
    return ok;
}

bool clsPrinterInfo::ControlResume() {
    const bool ok = platform::spooler().ResumePrinter(m_deviceName);
    Refresh();
    return ok;
}

void clsPrinterInfo::ShowPropertiesDialog(QWidget*) {
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    // An unset CUPS_SERVER, or one naming a local socket path, means the local server on port 631.
    const QString host = server.isEmpty() || server.startsWith(u'/') ? QStringLiteral("localhost:631") : server;
    // The parent widget is not used.
    platform::ShellOpen(QUrl(QStringLiteral("http://%1/printers/%2").arg(host, platform::QueueOf(m_deviceName))));
}

} // namespace qv
