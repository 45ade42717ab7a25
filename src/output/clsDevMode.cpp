/*
 * Builds the DEVMODE view of a print queue or job from CUPS-style option keywords, looking each
 * one up first in the given options and then in the defaults. Orientation, copies, colour,
 * collate, scale and n-up are always flagged. Duplex, paper, source, quality and resolution are
 * flagged only when a value for them was found. Paper and bin codes come from the tables of
 * PaperAndBinNames.h, and the printer's capabilities fill in an absent media or source.
 */
#include "output/clsDevMode.h"

#include "output/PaperAndBinNames.h"

namespace qv {

DevModeFields DevModeFromOptions(const platform::SpoolerOptions& defaults, const platform::SpoolerOptions& options,
                                 const platform::SpoolerCapabilities& caps) {
    // A key present in the options wins even when its value is empty; only an absent key falls
    // back to the defaults.
    const auto value = [&](const char* key) {
        const QString k = QString::fromLatin1(key);
        return options.contains(k) ? options.value(k) : defaults.value(k);
    };
    DevModeFields f;
    f.Fields = DM_ORIENTATION | DM_COPIES | DM_COLOR | DM_COLLATE | DM_SCALE;

    bool ok = false;
    const int copies = value("copies").toInt(&ok);
    // Text that is not a number, zero and a negative count all give one copy.
    f.Copies = ok && copies > 0 ? copies : 1;
    f.Color = value("print-color-mode") == u"monochrome" ? 1 : 2;
    f.Collate = 1;

    const QString sides = value("sides");
    f.Duplex = sides == u"one-sided" ? 1 : sides == u"two-sided-long-edge" ? 2 : sides == u"two-sided-short-edge" ? 3 : 0;
    if (f.Duplex)
        f.Fields |= DM_DUPLEX;

    const int orientation = value("orientation-requested").toInt();
    // Values 4 and 5 give landscape (2); anything else, including no value, gives portrait.
    f.Orientation = orientation == 4 || orientation == 5 ? 2 : 1;

    QString media = value("media");
    if (media.isEmpty() && !caps.media.empty())
        media = caps.media.front().name;
    if (const auto size = platform::LookUpMedia(media)) {
        f.PaperSize = PaperCodeOfKeyword(media);
        // The media size is divided by ten and rounded, so 21000 becomes 2100; media the lookup
        // does not know leave the paper fields 0 and unflagged.
        f.PaperWidth = qRound(size->width / 10.0);
        f.PaperLength = qRound(size->length / 10.0);
        f.FormName = media.section(u',', 0, 0).trimmed();
        f.Fields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME;
    }

    // The queue may not say which tray it feeds from by default: its first one.
    QString source = value("media-source");
    if (source.isEmpty() && !caps.sources.isEmpty())
        source = caps.sources.front();
    if (!source.isEmpty()) {
        f.DefaultSource = BinCodeOfSource(source);
        f.Fields |= DM_DEFAULTSOURCE;
    }

    const QString resolution = value("printer-resolution");
    // "600x1200dpi" gives 600 and 1200; "300dpi" has no x, so both are 300; an empty value gives 0
    // and neither flag.
    const int xdpi = resolution.section(u'x', 0, 0).remove(QStringLiteral("dpi")).toInt();
    const int ydpi = resolution.contains(u'x') ? resolution.section(u'x', 1, 1).remove(QStringLiteral("dpi")).toInt() : xdpi;
    // Quality 3 gives -1, which is still non-zero and so is flagged.
    f.PrintQuality = value("print-quality").toInt() == 3 ? -1 : xdpi;
    f.YResolution = ydpi;
    if (f.PrintQuality)
        f.Fields |= DM_PRINTQUALITY;
    if (f.YResolution)
        f.Fields |= DM_YRESOLUTION;

    const int nup = value("number-up").toInt();
    f.Nup = nup > 0 ? nup : 1;
    f.Fields |= DM_NUP;
    return f;
}

} // namespace qv
