#include "vardata/ModlInfoStr.h"

#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "common/Rnd.h"

namespace qv::vardata {

namespace {

const QChar kTab = u'\t';
const QChar kEsc = u'\x1b';

// The letter after ESC that stands for ch; 0 for a character written as it is.
char16_t escapeLetter(QChar ch) {
    return ch == kTab ? u't' : ch == QChar(u'\0') ? u'0' : ch == kEsc ? u'e' : 0;
}

// An older string's section with its rows' cells escaped: element rows are cut at every
// TAB, action rows at their first one, as they were always read.
QString escapeOlderSection(const QString& section, bool actionRows) {
    if (section.isEmpty())
        return section;
    QStringList rows = section.split(kNul);
    for (QString& row : rows) {
        if (!actionRows) {
            row = JoinModlCells(row.split(kTab));
            continue;
        }
        const qsizetype tab = row.indexOf(kTab);
        row = tab < 0 ? EscapeModlCell(row) : EscapeModlCell(row.left(tab)) + kTab + EscapeModlCell(row.mid(tab + 1));
    }
    return rows.join(kNul);
}

} // namespace

QString EscapeModlCell(const QString& cell) {
    qsizetype at = 0;
    while (at < cell.size() && !escapeLetter(cell[at]))
        ++at;
    if (at == cell.size())
        return cell;
    QString out = cell.left(at);
    out.reserve(cell.size() + 8);
    for (; at < cell.size(); ++at) {
        if (const char16_t letter = escapeLetter(cell[at])) {
            out += kEsc;
            out += QChar(letter);
        } else {
            out += cell[at];
        }
    }
    return out;
}

QString UnescapeModlCell(const QString& cell) {
    qsizetype at = cell.indexOf(kEsc);
    if (at < 0)
        return cell;
    QString out = cell.left(at);
    out.reserve(cell.size());
    for (; at < cell.size(); ++at) {
        const QChar ch = cell[at];
        const QChar next = at + 1 < cell.size() ? cell[at + 1] : QChar();
        if (ch == kEsc && (next == u't' || next == u'0' || next == u'e')) {
            out += next == u't' ? kTab : next == u'0' ? QChar(u'\0') : kEsc;
            ++at;
        } else {
            out += ch;
        }
    }
    return out;
}

QString JoinModlCells(const QStringList& cells) {
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += kTab;
        row += EscapeModlCell(cells[i]);
    }
    return row;
}

QStringList SplitModlCells(const QString& row) {
    QStringList cells = row.split(kTab);
    for (QString& cell : cells)
        cell = UnescapeModlCell(cell);
    return cells;
}

QString JoinElementRow(const ModlElementRow& r) {
    return JoinModlCells({r.Preview, r.StaticID, r.Name, r.Copy, r.Marked, r.Base64, r.Size});
}

ModlElementRow SplitElementRow(const QString& row) {
    const QStringList c = SplitModlCells(row);
    auto cell = [&](int i) { return i < c.size() ? c[i] : QString(); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)};
}

QString JoinActionRow(const ModlActionRow& row) {
    return EscapeModlCell(row.Names) + kTab + EscapeModlCell(row.Action);
}

ModlActionRow SplitActionRow(const QString& row) {
    const qsizetype tab = row.indexOf(kTab);
    if (tab < 0)
        return {UnescapeModlCell(row), QString()};
    return {UnescapeModlCell(row.left(tab)), UnescapeModlCell(row.mid(tab + 1))};
}

QString JoinModlInfoStr(const QString& sn, const QString& previewBase64, const QStringList& elementRows,
                        const QStringList& actionRows) {
    qsizetype size = kModlMark.size() + sn.size() + previewBase64.size() + 4;
    for (const QString& row : elementRows)
        size += row.size() + 1;
    for (const QString& row : actionRows)
        size += row.size() + 1;
    QString s;
    s.reserve(size);
    s += kModlMark + sn + kNulNul + (previewBase64.isEmpty() ? kBlank : previewBase64);
    // Each element row comes after a NUL of its own, behind the NUL that ends the preview.
    if (!elementRows.isEmpty())
        s += kNul;
    for (const QString& row : elementRows) {
        s += QChar(u'\0');
        s += row;
    }
    if (!actionRows.isEmpty()) {
        // Without element rows the element section is still there, empty: else the
        // reader would take the action rows for element rows.
        if (elementRows.isEmpty())
            s += kNulNul;
        s += kNulNul + actionRows.join(kNul);
    }
    return s;
}

ModlSections SplitModlInfoStr(const QString& info) {
    const bool escaped = info.startsWith(kModlMark);
    const QStringList parts = (escaped ? info.mid(kModlMark.size()) : info).split(kNulNul);
    ModlSections s;
    s.SN = parts.value(0);
    s.Preview = parts.value(1);
    s.Elements = parts.value(2);
    s.Actions = parts.value(3);
    if (!escaped) {
        s.Elements = escapeOlderSection(s.Elements, false);
        s.Actions = escapeOlderSection(s.Actions, true);
    }
    return s;
}

QString JoinModlSections(const ModlSections& s) {
    QString out = kModlMark + s.SN + kNulNul + s.Preview + kNulNul + s.Elements;
    if (!s.Actions.isEmpty())
        out += kNulNul + s.Actions;
    return out;
}

QStringList SectionRows(const QString& section) {
    if (section.isEmpty())
        return {};
    return section.split(kNul);
}

QString ModlSNOf(const QString& info) {
    const qsizetype from = info.startsWith(kModlMark) ? kModlMark.size() : 0;
    const qsizetype at = info.indexOf(kNulNul, from);
    return at < 0 ? info.mid(from) : info.mid(from, at - from);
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
