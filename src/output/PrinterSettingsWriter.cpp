// The driver-settings writer of clsPrinterInfo: a row's settings become the user's stored
// options for the printer (never the server's defaults), field by field and only where the
// new value differs from what the printer would use now.
#include "output/PaperAndBinNames.h"
#include "output/clsPrinterInfo.h"
#include "platform/Ui.h"

#include <cups/ipp.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace qv {

namespace {

void say(const char* text) { platform::ui().MsgBox(QString::fromLatin1(text), platform::vbOKOnly); }

// What the writer holds between its steps: the printer's capabilities, the user's stored
// options and the view of them.
struct WriterState {
    platform::SpoolerCapabilities caps;
    platform::SpoolerOptions stored;
    DevModeFields current;
};

// Steps 1 to 3: the printer opens, its defaults and the stored options are read. nullopt
// (after its message) when one fails.
std::optional<WriterState> openPrinter(const QString& name) {
    auto& spooler = platform::spooler();
    const platform::SpoolerPrinter printer = spooler.Printer(name);
    if (name.isEmpty() || printer.errorCode) {
        const int e = printer.errorCode;
        if (e == IPP_STATUS_ERROR_FORBIDDEN || e == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
            e == IPP_STATUS_ERROR_NOT_AUTHORIZED)
            say("Access denied -- See the article for more info.");
        else
            say("Cannot open the printer specified (make sure the printer name is correct).");
        return std::nullopt;
    }
    WriterState state;
    state.caps = spooler.Capabilities(name);
    if (state.caps.errorCode) {
        say("Cannot get the size of the DEVMODE structure.");
        return std::nullopt;
    }
    const auto stored = spooler.UserOptions(name);
    if (!stored) {
        say("Cannot get the DEVMODE structure.");
        return std::nullopt;
    }
    state.stored = *stored;
    state.current = DevModeFromOptions(state.caps.defaults, state.stored, state.caps);
    return state;
}

// The changes of one write: options to set, options to remove.
struct Changes {
    platform::SpoolerOptions set;
    QStringList remove;
    QString unmapped; // the first setting the printer has no keyword for

    void put(const char* key, const QString& value) {
        if (value.isEmpty() && unmapped.isEmpty())
            unmapped = QString::fromLatin1(key);
        set.insert(QString::fromLatin1(key), value);
    }
};

// The words of the refusal of a setting: the step's message with the setting named, so
// that a paper the printer cannot take is not told as a duplex problem.
QString settingName(const QString& key) {
    if (key == u"media")
        return QStringLiteral("paper size");
    if (key == u"media-source")
        return QStringLiteral("paper source");
    if (key == u"sides")
        return QStringLiteral("duplex");
    if (key == u"print-color-mode")
        return QStringLiteral("color");
    if (key == u"orientation-requested")
        return QStringLiteral("orientation");
    if (key == u"printer-resolution" || key == u"print-quality")
        return QStringLiteral("print quality");
    return key;
}

void sayUnset(const QString& key) {
    platform::ui().MsgBox(QStringLiteral("Unable to set %1 setting to this printer.").arg(settingName(key)),
                          platform::vbOKOnly);
}

QString sidesOf(int duplex) {
    return duplex == 1 ? QStringLiteral("one-sided") : duplex == 2 ? QStringLiteral("two-sided-long-edge")
                                                                     : QStringLiteral("two-sided-short-edge");
}

void changeCustomSize(Changes& c, const WriterState& s, int widthTenths, int lengthTenths) {
    if (widthTenths > 32767 || lengthTenths > 32767)
        throw std::overflow_error("自定义尺寸超出16位范围");
    if (s.current.PaperSize != CustomPaperCode || s.current.PaperLength != lengthTenths ||
        s.current.PaperWidth != widthTenths)
        c.put("media", MediaKeywordOfPaper(CustomPaperCode, widthTenths, lengthTenths, s.caps.media));
}

// Steps 5 and 6: the changes are turned into the stored options and written. Nothing
// written when nothing changed.
bool writeChanges(const QString& name, const WriterState& s, const Changes& c) {
    if (!c.unmapped.isEmpty()) {
        sayUnset(c.unmapped);
        return false;
    }
    if (c.set.isEmpty() && c.remove.isEmpty())
        return true;
    auto& spooler = platform::spooler();
    // Read again just before the write: another program may have stored options meanwhile.
    auto stored = spooler.UserOptions(name);
    if (!stored) {
        say("Unable to get shared printer settings.");
        return false;
    }
    for (const QString& key : c.remove)
        stored->remove(key);
    for (auto it = c.set.begin(); it != c.set.end(); ++it)
        stored->insert(it.key(), it.value());
    if (!spooler.SetUserOptions(name, *stored)) {
        say("Unable to set shared printer settings.");
        return false;
    }
    return true;
}

} // namespace

bool clsPrinterInfo::SetAllProperties(const QString& NewDuplex, const QString& NewOrientation, const QString& NewColor,
                                      int NewCopies, const QString& NewSource, const QString& NewPaperSize,
                                      double NewPaperWidth, double NewPaperHeight) {
    const auto state = openPrinter(m_deviceName);
    if (!state)
        return false;
    const WriterState& s = *state;
    // Stored copies below 1 make the queue refuse every job, of every program.
    if (NewCopies < 1) {
        sayUnset(QStringLiteral("copies"));
        return false;
    }
    Changes c;
    try {
        if (NewCopies != s.current.Copies)
            c.put("copies", QString::number(NewCopies));
        const int color = NewColor == QStringLiteral("黑白") ? 1 : 2;
        if (color != s.current.Color)
            c.put("print-color-mode", color == 1 ? QStringLiteral("monochrome") : QStringLiteral("color"));
        const int duplex = NewDuplex == QStringLiteral("单面")         ? 1
                           : NewDuplex == QStringLiteral("双面_上下翻") ? 2
                           : NewDuplex == QStringLiteral("双面_左右翻") ? 3
                                                                       : 0;
        if (duplex != s.current.Duplex) {
            if (duplex == 0)
                c.remove << QStringLiteral("sides");
            else
                c.put("sides", sidesOf(duplex));
        }
        const int orientation = NewOrientation == QStringLiteral("横向") ? 2 : 1;
        if (orientation != s.current.Orientation)
            c.put("orientation-requested", orientation == 2 ? QStringLiteral("4") : QStringLiteral("3"));
        if (NewPaperSize == QStringLiteral("自定义")) {
            if (!std::isfinite(NewPaperWidth) || !std::isfinite(NewPaperHeight))
                throw std::invalid_argument("自定义尺寸不是数字");
            // A fraction of a millimetre is kept to the tenth, the unit the sizes are stored in.
            changeCustomSize(c, s, int(std::lround(std::clamp(NewPaperWidth * 10, -1.0, 1e9))),
                             int(std::lround(std::clamp(NewPaperHeight * 10, -1.0, 1e9))));
        } else {
            const int paper = NewPaperSize.startsWith(u'#') ? GetPaperSizeCode(QString(NewPaperSize).remove(u'#'))
                                                            : GetPaperSizeCode(NewPaperSize);
            if (paper != s.current.PaperSize)
                c.put("media", MediaKeywordOfPaper(paper, 0, 0, s.caps.media));
        }
        // A printer without bins has no bin to name: an empty one leaves the bin alone.
        if (!(NewSource.isEmpty() && s.caps.sources.isEmpty())) {
            const int bin = NewSource == QStringLiteral("自加纸盒") ? 256 : GetPaperSourceCode(NewSource);
            if (bin != s.current.DefaultSource)
                c.put("media-source", SourceOfBinCode(bin, s.caps.sources));
        }
    } catch (const std::exception&) {
        // A name no table knows: the writer fails without a message.
        return false;
    }
    const bool ok = writeChanges(m_deviceName, s, c);
    Refresh();
    return ok;
}

bool clsPrinterInfo::SetSingleProperty(int iPropertyType, int iPropertyValue) {
    const auto state = openPrinter(m_devMode.DeviceName().isEmpty() ? m_deviceName : m_devMode.DeviceName());
    if (!state)
        return false;
    const WriterState& s = *state;
    const auto has = [&](int flag) { return (s.current.Fields & flag) != 0; };
    Changes c;
    try {
        switch (iPropertyType) {
        case 1:
            if (!has(DM_ORIENTATION))
                return false;
            c.put("orientation-requested", iPropertyValue == 2 ? QStringLiteral("4") : QStringLiteral("3"));
            break;
        case 2:
            if (!has(DM_PAPERSIZE))
                return false;
            c.put("media", MediaKeywordOfPaper(iPropertyValue, s.current.PaperWidth, s.current.PaperLength, s.caps.media));
            break;
        case 512:
            if (!has(DM_DEFAULTSOURCE))
                return false;
            c.put("media-source", SourceOfBinCode(iPropertyValue, s.caps.sources));
            break;
        case 1024:
            if (!has(DM_PRINTQUALITY))
                return false;
            if (iPropertyValue == -1)
                c.put("print-quality", QStringLiteral("3"));
            else
                c.put("printer-resolution", QStringLiteral("%1dpi").arg(iPropertyValue));
            break;
        case 1140:
            changeCustomSize(c, s, s.current.PaperWidth, iPropertyValue);
            break;
        case 1900:
            changeCustomSize(c, s, iPropertyValue, s.current.PaperLength);
            break;
        case 2048:
            if (!has(DM_COLOR))
                return false;
            c.put("print-color-mode", iPropertyValue == 1 ? QStringLiteral("monochrome") : QStringLiteral("color"));
            break;
        case 4096:
            if (!has(DM_DUPLEX))
                return false;
            if (iPropertyValue >= 1 && iPropertyValue <= 3)
                c.put("sides", sidesOf(iPropertyValue));
            else
                c.remove << QStringLiteral("sides");
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        return false;
    }
    const bool ok = writeChanges(m_deviceName, s, c);
    Refresh();
    return ok;
}

} // namespace qv
