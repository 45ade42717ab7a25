#pragma once
// A read-only view of a printer's (or a job's) settings in the DEVMODE's terms: the queue's
// defaults under the user's stored options (docs/printing.md has the mapping).
// copies; colour (1 monochrome, 2 colour); duplex (1 one-sided, 2 long edge, 3 short
// edge, 0 none given); orientation (1 portrait, 2 landscape); paper code with width and
// length in tenths of a millimetre; bin code; print quality (-1 draft, else dpi).
#include "platform/Spooler.h"

#include <QString>

namespace qv {

// DEVMODE field flags.
inline constexpr int DM_ORIENTATION = 0x1;
inline constexpr int DM_PAPERSIZE = 0x2;
inline constexpr int DM_PAPERLENGTH = 0x4;
inline constexpr int DM_PAPERWIDTH = 0x8;
inline constexpr int DM_SCALE = 0x10;
inline constexpr int DM_COPIES = 0x100;
inline constexpr int DM_DEFAULTSOURCE = 0x200;
inline constexpr int DM_PRINTQUALITY = 0x400;
inline constexpr int DM_COLOR = 0x800;
inline constexpr int DM_DUPLEX = 0x1000;
inline constexpr int DM_YRESOLUTION = 0x2000;
inline constexpr int DM_COLLATE = 0x8000;
inline constexpr int DM_FORMNAME = 0x10000;
inline constexpr int DM_NUP = 0x40;

// The fields of the view (the DEVMODE's, in its units).
struct DevModeFields {
    int Fields = 0;
    int Orientation = 0;
    int PaperSize = 0;
    int PaperLength = 0;
    int PaperWidth = 0;
    int Scale = 100;
    int Copies = 0;
    int DefaultSource = 0;
    int PrintQuality = 0;
    int Color = 0;
    int Duplex = 0;
    int YResolution = 0;
    int TTOption = 0;
    int Collate = 0;
    QString FormName;
    int LogPixels = 0;
    int BitsPerPel = 0;
    int PelsWidth = 0;
    int PelsHeight = 0;
    int DisplayFrequency = 0;
    int Nup = 0;
    int SpecVersion = 0x0401;
    int DriverVersion = 0;
};

// The view of `options` over `defaults` (either may lack any keyword); `media` and
// `sources` (the printer's, in its order) give codes to media the tables do not name.
DevModeFields DevModeFromOptions(const platform::SpoolerOptions& defaults, const platform::SpoolerOptions& options,
                                 const platform::SpoolerCapabilities& caps);

class clsDevMode {
public:
    int BitsPerPel() const { return m_f.BitsPerPel; }
    int Collate() const { return m_f.Collate; }
    int Color() const { return m_f.Color; }
    int Copies() const { return m_f.Copies; }
    int DefaultSource() const { return m_f.DefaultSource; }
    QString DeviceName() const { return m_deviceName; }
    void SetDeviceName(const QString& name) { m_deviceName = name; }
    int DisplayFrequency() const { return m_f.DisplayFrequency; }
    int DriverVersion() const { return m_f.DriverVersion; }
    int Duplex() const { return m_f.Duplex; }
    int Fields() const { return m_f.Fields; }
    QString FormName() const { return m_f.FormName; }
    int LogPixels() const { return m_f.LogPixels; }
    int NUP() const { return m_f.Nup; }
    int Orientation() const { return m_f.Orientation; }
    int PaperLength() const { return m_f.PaperLength; }
    int PaperSize() const { return m_f.PaperSize; }
    int PaperWidth() const { return m_f.PaperWidth; }
    int PelsHeight() const { return m_f.PelsHeight; }
    int PelsWidth() const { return m_f.PelsWidth; }
    int PrintQuality() const { return m_f.PrintQuality; }
    int ScaleFactor() const { return m_f.Scale; }
    int SpecVersion() const { return m_f.SpecVersion; }
    int TTOption() const { return m_f.TTOption; }
    int YResolution() const { return m_f.YResolution; }
    // Copies the fields; a null pointer changes nothing.
    void SetDevModeFromPtr(const DevModeFields* fields) {
        if (fields)
            m_f = *fields;
    }
    const DevModeFields& Data() const { return m_f; }

private:
    QString m_deviceName;
    DevModeFields m_f;
};

} // namespace qv
