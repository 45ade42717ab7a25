/*
 * Translates between the print manager's paper and bin codes, their display names, and the
 * spooler's PWG media and media-source keywords. Display names come from the two small
 * code-to-name tables, and the name-to-code direction reads a plain number back when no name
 * matches. A media is matched to a code by its PWG base name first, then by its size within a
 * tolerance, then by a custom_ prefix, and last by a hash of its name; a source is matched by
 * keyword, by the tray-N or roll-N pattern, or by a hash. The keyword lookups for a code run these
 * same mappings over the printer's own keywords first, so a code leads back to the keyword that
 * produced it. The list builders give the deduplicated names a printer offers.
 */
#include "output/PaperAndBinNames.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

struct PaperName {
    int code;
    const char16_t* name;
};
constexpr PaperName PaperNames[] = {{8, u"A3"},         {9, u"A4"},        {11, u"A5"},        {12, u"B4"},
                                    {13, u"B5"},        {70, u"A6"},       {88, u"B6"},        {146, u"正度16开"},
                                    {147, u"正度8开"}, {148, u"大度16开"}, {149, u"大度8开"}, {256, u"自定义"}};

constexpr PaperName BinNames[] = {{1, u"上纸盒"},       {2, u"下纸盒"},   {3, u"中纸盒"},     {4, u"手送"},
                                  {5, u"信封进纸器"},   {6, u"手送信封进纸器"}, {7, u"自动"}, {8, u"拖拉进纸器"},
                                  {9, u"小型进纸器"},   {10, u"大型纸盒"}, {11, u"大容量纸盒"}, {14, u"卡式纸盒"},
                                  {15, u"--"},          {256, u"自加纸盒"}};

// Media with a paper code: the PWG name (without its size) and the standard keyword.
struct StandardMedia {
    int code;
    const char* base;
    const char* keyword;
    int width, length; // hundredths of a millimetre
};
// Size matching takes the first entry within tolerance, so order matters; the four entries with an
// empty base are matched only by size. Sizes are compared in the given orientation only.
constexpr StandardMedia Standard[] = {
    {8, "iso_a3", "iso_a3_297x420mm", 29700, 42000},
    {9, "iso_a4", "iso_a4_210x297mm", 21000, 29700},
    {11, "iso_a5", "iso_a5_148x210mm", 14800, 21000},
    {70, "iso_a6", "iso_a6_105x148mm", 10500, 14800},
    {12, "jis_b4", "jis_b4_257x364mm", 25700, 36400},
    {13, "jis_b5", "jis_b5_182x257mm", 18200, 25700},
    {88, "jis_b6", "jis_b6_128x182mm", 12800, 18200},
    {146, "", "custom_185x260mm_185x260mm", 18500, 26000},
    {147, "", "custom_260x370mm_260x370mm", 26000, 37000},
    {148, "", "custom_210x285mm_210x285mm", 21000, 28500},
    {149, "", "custom_285x420mm_285x420mm", 28500, 42000},
    // Windows codes of other common media.
    {1, "na_letter", "na_letter_8.5x11in", 21590, 27940},
    {3, "na_ledger", "na_ledger_11x17in", 27940, 43180},
    {5, "na_legal", "na_legal_8.5x14in", 21590, 35560},
    {6, "na_invoice", "na_invoice_5.5x8.5in", 13970, 21590},
    {7, "na_executive", "na_executive_7.25x10.5in", 18415, 26670},
    {14, "na_foolscap", "na_foolscap_8.5x13in", 21590, 33020},
    {19, "na_number-9", "na_number-9_3.875x8.875in", 9843, 22543},
    {20, "na_number-10", "na_number-10_4.125x9.5in", 10478, 24130},
    {27, "iso_dl", "iso_dl_110x220mm", 11000, 22000},
    {28, "iso_c5", "iso_c5_162x229mm", 16200, 22900},
    {30, "iso_c4", "iso_c4_229x324mm", 22900, 32400},
    {31, "iso_c6", "iso_c6_114x162mm", 11400, 16200},
    {33, "iso_b4", "iso_b4_250x353mm", 25000, 35300},
    {34, "iso_b5", "iso_b5_176x250mm", 17600, 25000},
    {35, "iso_b6", "iso_b6_125x176mm", 12500, 17600},
    {37, "na_monarch", "na_monarch_3.875x7.5in", 9843, 19050},
    {43, "jpn_hagaki", "jpn_hagaki_100x148mm", 10000, 14800},
    {66, "iso_a2", "iso_a2_420x594mm", 42000, 59400},
    {93, "prc_16k", "prc_16k_146x215mm", 14600, 21500},
    {94, "prc_32k", "prc_32k_97x151mm", 9700, 15100},
};

// PPD sizes are given in points: the Chinese sizes come back a few hundredths off.
constexpr int SizeTolerance = 100;

// Example: a width of 18492 against 18500 differs by 8, which is within 100, so it matches.
bool sameSize(int w, int l, const StandardMedia& m) {
    return std::abs(w - m.width) <= SizeTolerance && std::abs(l - m.length) <= SizeTolerance;
}

// A fixed number from a name (FNV-1a), for codes of our own.
quint32 nameHash(const QString& name) {
    quint32 h = 2166136261u;
    for (const char c : name.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

QString mediaBase(const QString& pwgName) {
    // "iso_a4_210x297mm" gives "iso_a4"; a name without '_', or with '_' only at index 0, stays
    // whole.
    const qsizetype cut = pwgName.lastIndexOf(u'_');
    return cut > 0 ? pwgName.left(cut) : pwgName;
}

int numberOrThrow(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("不是纸张或纸盒代码");
    return value;
}

struct SourceCode {
    int code;
    const char* keyword;
};
constexpr SourceCode Sources[] = {
    {1, "top"},         {2, "bottom"},       {3, "middle"},      {4, "manual"},     {5, "envelope"},
    {7, "auto"},        {8, "tractor"},      {11, "large-capacity"}, {14, "main"},
    // Codes of our own for the other PWG sources.
    {1001, "by-pass-tray"}, {1002, "side"}, {1003, "rear"},    {1004, "left"},    {1005, "right"},
    {1006, "center"},   {1007, "alternate"}, {1008, "photo"},  {1009, "disc"},    {1010, "main-roll"},
    {1011, "alternate-roll"},
};

} // namespace

QString GetPaperSizeName(int code) {
    for (const auto& p : PaperNames)
        if (p.code == code)
            return QString::fromUtf16(p.name);
    // An unlisted code such as 1234 gives "#1234", which GetPaperSizeCode reads back as 1234.
    return u'#' + QString::number(code);
}

int GetPaperSizeCode(const QString& name) {
    for (const auto& p : PaperNames)
        if (name == QString::fromUtf16(p.name))
            return p.code;
    return numberOrThrow(QString(name).remove(u'#'));
}

QString GetPaperSourceName(int code) {
    for (const auto& b : BinNames)
        if (b.code == code)
            return QString::fromUtf16(b.name);
    // For example, 300 gives "自加纸盒300", which GetPaperSourceCode turns back into 300; unlisted
    // codes from 16 to 255, and 0, give "".
    if (code > 256)
        return QStringLiteral("自加纸盒") + QString::number(code);
    return {};
}

int GetPaperSourceCode(const QString& name) {
    for (const auto& b : BinNames)
        if (name == QString::fromUtf16(b.name))
            return b.code;
    return numberOrThrow(QString(name).remove(QStringLiteral("自加纸盒")));
}

int PaperCodeOfMedia(const QString& pwgName, int width, int length) {
    const QString base = mediaBase(pwgName);
    // Entries with an empty base are skipped here, so the Chinese sizes are found only by size.
    for (const auto& m : Standard)
        if (*m.base && base == QLatin1String(m.base))
            return m.code;
    // A media with an unknown name but a size of 21000 x 29700 gets code 9.
    for (const auto& m : Standard)
        if (sameSize(width, length, m))
            return m.code;
    if (pwgName.startsWith(u"custom_"))
        return CustomPaperCode;
    // Gives codes 1000 to 31999 that stay the same from run to run for the same base name; two
    // names can share a code.
    return 1000 + int(nameHash(base) % 31000u);
}

int PaperCodeOfKeyword(const QString& keyword) {
    const auto media = platform::LookUpMedia(keyword);
    if (!media)
        return 0;
    // Only the first comma-separated item decides whether the keyword is a custom size.
    const QString first = keyword.section(u',', 0, 0).trimmed();
    // "Custom.WxH" and the like are custom sizes whatever PWG name libcups gives them.
    const bool custom = first.startsWith(u"Custom.", Qt::CaseInsensitive) || first.startsWith(u"custom_");
    // The prefix only matters if neither the base name nor the size matches first: a custom 210 x
    // 297 mm still gets code 9.
    return PaperCodeOfMedia(custom ? QStringLiteral("custom_") + media->name : media->name, media->width, media->length);
}

QString MediaKeywordOfPaper(int code, int widthTenths, int lengthTenths, const std::vector<platform::SpoolerMedia>& media) {
    if (code == CustomPaperCode) {
        if (widthTenths <= 0 || lengthTenths <= 0)
            return {};
        // Example: 1855 x 2600 tenths gives "custom_185.5x260mm_185.5x260mm", since
        // QString::number drops the trailing ".0" of 260.
        const QString size = QStringLiteral("%1x%2mm").arg(QString::number(widthTenths / 10.0), QString::number(lengthTenths / 10.0));
        return QStringLiteral("custom_") + size + u'_' + size;
    }
    // The first media of the printer whose computed code equals `code` wins, which keeps the
    // printer's own spelling of the keyword.
    for (const auto& m : media)
        if (PaperCodeOfMedia(m.name, m.width, m.length) == code)
            return m.name;
    // Used when the printer lists no media of that code; the Chinese codes give their custom_
    // keyword here.
    for (const auto& m : Standard)
        if (m.code == code)
            return QString::fromLatin1(m.keyword);
    return {};
}

int BinCodeOfSource(const QString& keyword) {
    for (const auto& s : Sources)
        if (keyword == QLatin1String(s.keyword))
            return s.code;
    // "tray-3" gives 259 and "roll-2" gives 1102.
    static const QRegularExpression numbered(QStringLiteral("^(tray|roll)-(\\d+)$"));
    if (const auto m = numbered.match(keyword); m.hasMatch())
        return (m.captured(1) == u"tray" ? 256 : 1100) + m.captured(2).toInt();
    if (keyword.isEmpty())
        return 0;
    // Hashed codes run from 2000 to 31999.
    return 2000 + int(nameHash(keyword) % 30000u);
}

QString SourceOfBinCode(int code, const QStringList& sources) {
    for (const QString& s : sources)
        if (BinCodeOfSource(s) == code)
            return s;
    for (const auto& s : Sources)
        if (s.code == code)
            return QString::fromLatin1(s.keyword);
    // Reverses the tray pattern for printers that do not list the source: 259 gives "tray-3".
    if (code > 256 && code < 1000)
        return QStringLiteral("tray-%1").arg(code - 256);
    return {};
}

PaperLists BuildPaperLists(const std::vector<platform::SpoolerMedia>& media) {
    PaperLists lists;
    for (const auto& m : media) {
        // Two media that map to the same code, such as two A4 variants, produce the same name, so
        // only the first is kept along with its size.
        const QString name = GetPaperSizeName(PaperCodeOfMedia(m.name, m.width, m.length));
        if (lists.names.contains(name))
            continue;
        lists.names << name;
        // Hundredths are rounded to tenths: 21000 x 29700 gives "2100-2970".
        lists.sizes << QStringLiteral("%1-%2").arg(qRound(m.width / 10.0)).arg(qRound(m.length / 10.0));
    }
    return lists;
}

QStringList BuildBinList(const QStringList& sources) {
    QStringList bins;
    for (const QString& s : sources) {
        // Codes above 256, hashed ones included, get a "自加纸盒" name; only unlisted codes of 256 or
        // less, such as 0 for an empty keyword, give "" and are dropped.
        const QString name = GetPaperSourceName(BinCodeOfSource(s));
        if (!name.isEmpty() && !bins.contains(name))
            bins << name;
    }
    return bins;
}

} // namespace qv
