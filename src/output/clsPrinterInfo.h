#pragma once
// One printer (a CUPS destination) as the spooler last reported it: the PRINTER_INFO_2
// fields (docs/printing.md has where each comes from), its capability lists, its DEVMODE
// view (the queue's defaults under the user's stored options), its jobs, and the
// printer-wide controls. Every read asks the server; nothing stays open between calls.
// No member shows a message except SetAllProperties and SetSingleProperty.
#include "output/clsDevMode.h"
#include "output/clsPrinterJobs.h"
#include "platform/Spooler.h"

#include <QString>

class QWidget;

namespace qv {

class clsPrinterInfo {
public:
    // NUL-joined lists of the capability names (PaperAndBinNames.h).
    QString AllBinCode() const { return m_binNames; }
    bool IsDuplexAvilable() const { return m_duplex; }
    bool IsColorPrinter() const { return m_color; }
    int MaxCopys() const { return m_maxCopies; }
    QString PrinterPaperNames() const { return m_paperNames; }
    QString PrinterPaperSizes() const { return m_paperSizes; }
    // Extents in tenths of a millimetre, as decimal text.
    QString MaxWidth() const { return QString::number(m_maxWidth); }
    QString MaxHeight() const { return QString::number(m_maxHeight); }
    QString MinWidth() const { return QString::number(m_minWidth); }
    QString MinHeight() const { return QString::number(m_minHeight); }

    QString DeviceName() const { return m_deviceName; }
    // Stores the name and reads the printer.
    void SetDeviceName(const QString& name);
    // This printer is the user's default (names compared ignoring case).
    bool IsDefault() const;
    // True makes it the user's default (never the server's) and reads it again; False
    // does nothing.
    void SetIsDefault(bool value);
    bool CanAdminister() const;
    QString DisplayName() const { return m_displayName; }
    // The server's status code of the last failed read; 0 after a good one.
    int GetPrinterError() const { return m_error; }
    bool IsPaused() const { return (m_status & 1) != 0; }
    bool IsShared() const { return (m_attributes & 8) != 0; }
    bool IsToFile() const { return m_portName.contains(QStringLiteral("FILE:"), Qt::CaseInsensitive); }
    bool IsLocal() const { return (m_attributes & 64) != 0; }
    bool IsNetwork() const { return (m_attributes & 16) != 0; }
    QString StatusText() const;

    int Attributes() const { return m_attributes; }
    int AveragePPM() const { return m_averagePpm; }
    QString Comment() const { return m_comment; }
    QString DataType() const { return m_dataType; }
    int DefaultPriority() const { return m_defaultPriority; }
    const clsDevMode& DevMode() const { return m_devMode; }
    QString DriverName() const { return m_driverName; }
    clsPrinterJobs& Jobs() { return m_jobs; }
    QString Location() const { return m_location; }
    QString Parameters() const { return QString(); }
    QString PortName() const { return m_portName; }
    QString PrinterName() const { return m_printerName; }
    QString PrintProcessor() const { return QString(); }
    int Priority() const { return 0; }
    QString SeparatorPageFile() const { return QString(); }
    QString ServerName() const { return m_serverName; }
    QString ShareName() const { return m_shareName; }
    int StartTime() const { return 0; }
    int Status() const { return m_status; }
    int UntilTime() const { return 0; }
    int cJobs() const { return m_jobCount; }

    bool ControlPause();
    bool ControlPurge();
    bool ControlResume();
    void Refresh();
    // The server's page for the printer, where its administrators change its settings.
    void ShowPropertiesDialog(QWidget* parent);
    // The driver-settings writer (PrinterSettingsWriter.cpp). Custom sizes are millimetres,
    // kept to the tenth; copies below 1 are refused. Each refusal names its setting.
    bool SetSingleProperty(int iPropertyType, int iPropertyValue);
    bool SetAllProperties(const QString& NewDuplex, const QString& NewOrientation, const QString& NewColor,
                          int NewCopies, const QString& NewSource, const QString& NewPaperSize, double NewPaperWidth,
                          double NewPaperHeight);

    // Fills the printer from records read already (the printer list reads every printer at
    // once); `userDefault` is the user's default destination.
    void Load(const QString& name, const platform::SpoolerPrinter& printer, const std::vector<platform::SpoolerJob>& jobs,
              int jobsError, const QString& userDefault);

private:
    void readCapabilities(const platform::SpoolerCapabilities& caps);
    void readDevMode(const platform::SpoolerCapabilities& caps);

    QString m_deviceName, m_displayName;
    int m_error = 0;
    QString m_errorText;
    // PRINTER_INFO_2
    QString m_serverName, m_printerName, m_shareName, m_portName, m_driverName, m_comment, m_location, m_dataType;
    int m_attributes = 0, m_defaultPriority = 0, m_status = 0, m_jobCount = 0, m_averagePpm = 0;
    // capabilities
    QString m_paperNames, m_paperSizes, m_binNames;
    bool m_duplex = false, m_color = false;
    int m_maxCopies = 1, m_maxWidth = 0, m_maxHeight = 0, m_minWidth = 0, m_minHeight = 0;
    clsDevMode m_devMode;
    clsPrinterJobs m_jobs;
    QString m_knownDefault;
    bool m_defaultKnown = false;
};

// The user's default destination ("" when none).
QString GetDefaultPrinterName();

} // namespace qv
