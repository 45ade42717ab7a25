/*
 * Turns one table row's print settings into spooler job options, checking copies, custom size,
 * paper and bin against the printer's capabilities. A refusal is explained in Chinese through an
 * optional out-parameter. The number parsers accept whole copies in ASCII or full-width digits,
 * and custom sizes as positive millimetres kept in tenths. RowJobOptions adds the options in a
 * fixed order and stops at the first setting it cannot express, returning nullopt.
 */
#include "output/RowJobOptions.h"

#include "output/PaperAndBinNames.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

namespace {

// Trimmed text read as a double; unreadable, infinite or NaN text gives nullopt.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A driver's range is given in points: told to the tenth of a millimetre.
QString millimetres(int hundredths) { return QString::number(std::round(hundredths / 10.0) / 10.0); }

// Sets `why` (when asked for) and answers nothing: the row cannot be printed.
std::optional<platform::SpoolerOptions> refuse(QString* why, const QString& text) {
    // A null why means the caller only wants the yes or no.
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

// Accepts 1 to MaxCopies inclusive; "0", "-1" and values over the limit give nullopt.
std::optional<int> WholeCopies(const QString& text) {
    const auto n = WholeNumberInDigits(text);
    if (!n || *n < 1 || *n > MaxCopies)
        return std::nullopt;
    return int(*n);
}

std::optional<qint64> WholeNumberInDigits(const QString& text) {
    const QString t = text.trimmed();
    qint64 n = 0;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'\uFF10' && c <= u'\uFF19') // full-width digits, as a Chinese input method types them
            digit = c - u'\uFF10';
        if (digit < 0)
            break;
        // Before multiplying, n must be at most (max - digit) / 10, so that n * 10 + digit still
        // fits in qint64.
        if (n > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    // No leading digit at all, as in "", "+3" or ".5", gives nullopt.
    if (i == 0)
        return std::nullopt;
    // "3.0" is still three; "3.5", "1e1", "+3" and "0x3" are not whole numbers in digits.
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] == u'0')
            ++i;
    }
    // Anything left over is refused: "3.5" stops at '5', "3 份" at the space, while "3.00" and "3."
    // pass.
    if (i != t.size())
        return std::nullopt;
    return n;
}

// Example: "210.04" gives 2100 tenths. "0.04" is above 0 but rounds to 0 tenths, and is refused by
// the second check.
std::optional<int> SizeTenths(const QString& text) {
    const auto v = number(text);
    if (!v || *v <= 0)
        return std::nullopt;
    const long tenths = std::lround(*v * 10);
    if (tenths < 1 || tenths > MaxSizeTenths)
        return std::nullopt;
    return int(tenths);
}

QString CopiesRefusal(const QString& copies) {
    return QStringLiteral("份数必须是1到%1之间的整数（现为“%2”）").arg(MaxCopies).arg(copies);
}

QString CustomSizeRefusal(const QString& width, const QString& height) {
    return QStringLiteral("自定义纸张的宽和高必须是大于0、不超过%1的毫米数（现为“%2”×“%3”）")
        .arg(QString::number(MaxSizeTenths / 10.0), width, height);
}

std::optional<platform::SpoolerOptions> RowJobOptions(const RowSettings& row, const platform::SpoolerCapabilities& caps,
                                                      QString* why) {
    // Cleared so that a successful call leaves why empty.
    if (why)
        why->clear();
    platform::SpoolerOptions o;
    const auto copies = WholeCopies(row.copies);
    if (!copies)
        return refuse(why, CopiesRefusal(row.copies));
    o.insert(QStringLiteral("copies"), QString::number(*copies));

    // Any other duplex text, empty included, adds no sides option, so the printer's own setting
    // applies.
    if (row.duplex == QStringLiteral("单面"))
        o.insert(QStringLiteral("sides"), QStringLiteral("one-sided"));
    else if (row.duplex == QStringLiteral("双面_上下翻"))
        o.insert(QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
    else if (row.duplex == QStringLiteral("双面_左右翻"))
        o.insert(QStringLiteral("sides"), QStringLiteral("two-sided-short-edge"));

    // Only the landscape text gives 4; any other text gives portrait, 3, the IPP orientation
    // values.
    o.insert(QStringLiteral("orientation-requested"),
             row.orientation == QStringLiteral("横向") ? QStringLiteral("4") : QStringLiteral("3"));
    o.insert(QStringLiteral("print-color-mode"),
             row.colour == QStringLiteral("黑白") ? QStringLiteral("monochrome") : QStringLiteral("color"));

    if (row.paper == QStringLiteral("自定义")) {
        const auto wt = SizeTenths(row.width), ht = SizeTenths(row.height);
        if (!wt || !ht)
            return refuse(why, CustomSizeRefusal(row.width, row.height));
        // Tenths of a millimetre against the range in hundredths.
        if (caps.customMaxWidth > 0 &&
            (*wt * 10 > caps.customMaxWidth || *ht * 10 > caps.customMaxLength || *wt * 10 < caps.customMinWidth ||
             *ht * 10 < caps.customMinLength))
            return refuse(why, QStringLiteral("自定义纸张%1×%2 mm超出打印机可用的范围（宽%3至%4 mm，高%5至%6 mm）")
                                   .arg(QString::number(*wt / 10.0), QString::number(*ht / 10.0),
                                        millimetres(caps.customMinWidth), millimetres(caps.customMaxWidth),
                                        millimetres(caps.customMinLength), millimetres(caps.customMaxLength)));
        // An empty keyword means the printer's media list has no match for this size.
        const QString media = MediaKeywordOfPaper(CustomPaperCode, *wt, *ht, caps.media);
        if (media.isEmpty())
            return refuse(why, CustomSizeRefusal(row.width, row.height));
        o.insert(QStringLiteral("media"), media);
    } else if (!row.paper.isEmpty()) {
        int code = 0;
        try {
            // When the name starts with '#', every '#' is removed before the lookup; a name the
            // table does not know throws, and the throw becomes a refusal.
            code = GetPaperSizeCode(row.paper.startsWith(u'#') ? QString(row.paper).remove(u'#') : row.paper);
        } catch (const std::exception&) {
            return refuse(why, QStringLiteral("纸张“%1”无法识别").arg(row.paper));
        }
        const QString media = MediaKeywordOfPaper(code, 0, 0, caps.media);
        if (media.isEmpty())
            return refuse(why, QStringLiteral("打印机没有纸张“%1”").arg(row.paper));
        o.insert(QStringLiteral("media"), media);
    }
    if (!row.bin.isEmpty()) {
        int bin = 0;
        try {
            // The "自加纸盒" text maps straight to bin code 256; every other name goes through the
            // source table.
            bin = row.bin == QStringLiteral("自加纸盒") ? 256 : GetPaperSourceCode(row.bin);
        } catch (const std::exception&) {
            return refuse(why, QStringLiteral("纸盒“%1”无法识别").arg(row.bin));
        }
        const QString source = SourceOfBinCode(bin, caps.sources);
        if (source.isEmpty())
            return refuse(why, QStringLiteral("打印机没有纸盒“%1”").arg(row.bin));
        o.insert(QStringLiteral("media-source"), source);
    }
    return o;
}

} // namespace qv
