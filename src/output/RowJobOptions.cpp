#include "output/RowJobOptions.h"

#include "output/PaperAndBinNames.h"

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<platform::SpoolerOptions> RowJobOptions(const RowSettings& row, const platform::SpoolerCapabilities& caps) {
    platform::SpoolerOptions o;
    const auto copies = number(row.copies);
    if (!copies || std::lround(*copies) < 1 || *copies > 32767)
        return std::nullopt;
    o.insert(QStringLiteral("copies"), QString::number(std::lround(*copies)));

    if (row.duplex == QStringLiteral("单面"))
        o.insert(QStringLiteral("sides"), QStringLiteral("one-sided"));
    else if (row.duplex == QStringLiteral("双面_上下翻"))
        o.insert(QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
    else if (row.duplex == QStringLiteral("双面_左右翻"))
        o.insert(QStringLiteral("sides"), QStringLiteral("two-sided-short-edge"));

    o.insert(QStringLiteral("orientation-requested"),
             row.orientation == QStringLiteral("横向") ? QStringLiteral("4") : QStringLiteral("3"));
    o.insert(QStringLiteral("print-color-mode"),
             row.colour == QStringLiteral("黑白") ? QStringLiteral("monochrome") : QStringLiteral("color"));

    try {
        if (row.paper == QStringLiteral("自定义")) {
            const auto w = number(row.width), h = number(row.height);
            if (!w || !h)
                return std::nullopt;
            // Whole millimetres, as the size boxes are written to a driver.
            const long wt = std::lround(*w) * 10, ht = std::lround(*h) * 10;
            if (wt <= 0 || ht <= 0 || wt > 32767 || ht > 32767)
                return std::nullopt;
            if (caps.customMaxWidth > 0 &&
                (wt * 10 > caps.customMaxWidth || ht * 10 > caps.customMaxLength || wt * 10 < caps.customMinWidth ||
                 ht * 10 < caps.customMinLength))
                return std::nullopt;
            const QString media = MediaKeywordOfPaper(CustomPaperCode, int(wt), int(ht), caps.media);
            if (media.isEmpty())
                return std::nullopt;
            o.insert(QStringLiteral("media"), media);
        } else if (!row.paper.isEmpty()) {
            const int code = GetPaperSizeCode(row.paper.startsWith(u'#') ? QString(row.paper).remove(u'#') : row.paper);
            const QString media = MediaKeywordOfPaper(code, 0, 0, caps.media);
            if (media.isEmpty())
                return std::nullopt;
            o.insert(QStringLiteral("media"), media);
        }
        if (!row.bin.isEmpty()) {
            const int bin = row.bin == QStringLiteral("自加纸盒") ? 256 : GetPaperSourceCode(row.bin);
            const QString source = SourceOfBinCode(bin, caps.sources);
            if (source.isEmpty())
                return std::nullopt;
            o.insert(QStringLiteral("media-source"), source);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return o;
}

} // namespace qv
