#include "vardata/ModlInfoStr.h"

#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "common/Rnd.h"

namespace qv::vardata {

namespace {
const QChar kTab = u'\t';
}

QString JoinElementRow(const ModlElementRow& r) {
    return QStringList{r.Preview, r.StaticID, r.Name, r.Copy, r.Marked, r.Base64, r.Size}.join(kTab);
}

ModlElementRow SplitElementRow(const QString& row) {
    const QStringList c = row.split(kTab);
    auto cell = [&](int i) { return i < c.size() ? c[i] : QString(); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)};
}

QString JoinActionRow(const ModlActionRow& row) {
    return row.Names + kTab + row.Action;
}

ModlActionRow SplitActionRow(const QString& row) {
    const qsizetype tab = row.indexOf(kTab);
    if (tab < 0)
        return {row, QString()};
    return {row.left(tab), row.mid(tab + 1)};
}

QString JoinModlInfoStr(const QString& sn, const QString& previewBase64, const QStringList& elementRows,
                        const QStringList& actionRows) {
    qsizetype size = sn.size() + previewBase64.size() + 4;
    for (const QString& row : elementRows)
        size += row.size() + 1;
    for (const QString& row : actionRows)
        size += row.size() + 1;
    QString s;
    s.reserve(size);
    s += sn + kNulNul + (previewBase64.isEmpty() ? kBlank : previewBase64);
    // Each element row comes after a NUL of its own, behind the NUL that ends the preview.
    if (!elementRows.isEmpty())
        s += kNul;
    for (const QString& row : elementRows) {
        s += QChar(u'\0');
        s += row;
    }
    if (!actionRows.isEmpty())
        s += kNulNul + actionRows.join(kNul);
    return s;
}

ModlSections SplitModlInfoStr(const QString& info) {
    const QStringList parts = info.split(kNulNul);
    ModlSections s;
    s.SN = parts.value(0);
    s.Preview = parts.value(1);
    s.Elements = parts.value(2);
    s.Actions = parts.value(3);
    return s;
}

QStringList SectionRows(const QString& section) {
    if (section.isEmpty())
        return {};
    return section.split(kNul);
}

QString ModlSNOf(const QString& info) {
    const qsizetype at = info.indexOf(kNulNul);
    return at < 0 ? info : info.left(at);
}

QString ElementPreviewText(const QString& story) {
    if (story.size() >= 50)
        return story.left(50) + QStringLiteral("……");
    return story;
}

QString ElementSizeCell(double widthMm, double heightMm) {
    return DoubleToText(widthMm) + QStringLiteral("\r\n") + DoubleToText(heightMm);
}

QString NewModlSN() {
    const float r = float(Rnd());
    return GetTimeString() + DoubleToText(QString::number(r, 'g', 7).toDouble());
}

} // namespace qv::vardata
