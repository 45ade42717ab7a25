#include "automation/draw/internal/ClipboardTable.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace qv::draw::internal {

namespace {

// The sizes a table gets where the HTML fixes none.
constexpr double DefaultColumnWidth = 20; // mm
constexpr double DefaultRowHeight = 8;    // mm
constexpr double LineHeight = 5;          // mm a further line of text adds
constexpr double MmPerPixel = 25.4 / 96;

QTextTable* firstTable(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            return table;
        if (QTextTable* inner = firstTable(child))
            return inner;
    }
    return nullptr;
}

QString cellText(const QTextTableCell& cell) {
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\r');
    text.replace(QChar::LineSeparator, u'\r');
    return text.trimmed();
}

} // namespace

std::optional<ClipboardTable> ReadClipboardTable(const QMimeData* data) {
    if (!data || !data->hasHtml())
        return std::nullopt;
    QTextDocument doc;
    doc.setHtml(data->html());
    QTextTable* table = firstTable(doc.rootFrame());
    if (!table || table->rows() < 1 || table->columns() < 1)
        return std::nullopt;
    ClipboardTable out;
    out.rows = table->rows();
    out.columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    for (int c = 0; c < out.columns; ++c) {
        const bool fixed = c < constraints.size() && constraints[c].type() == QTextLength::FixedLength &&
                           constraints[c].rawValue() > 0;
        out.widths.push_back(fixed ? constraints[c].rawValue() * MmPerPixel : DefaultColumnWidth);
    }
    out.heights.assign(size_t(out.rows), DefaultRowHeight);
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            ClipboardCell pasted;
            pasted.row = r;
            pasted.column = c;
            pasted.rowSpan = cell.rowSpan();
            pasted.columnSpan = cell.columnSpan();
            pasted.text = cellText(cell);
            const QBrush back = cell.format().background();
            if (back.style() != Qt::NoBrush)
                pasted.back = back.color();
            const QTextCharFormat chars = cell.firstCursorPosition().charFormat();
            const QStringList families = chars.fontFamilies().toStringList();
            if (!families.isEmpty())
                pasted.font = families.first();
            if (chars.hasProperty(QTextFormat::FontPointSize))
                pasted.size = chars.fontPointSize();
            if (chars.foreground().style() != Qt::NoBrush)
                pasted.fore = chars.foreground().color();
            // A one-row cell of several lines makes its row higher.
            if (pasted.rowSpan == 1) {
                const double lines = pasted.text.count(u'\r') + 1;
                out.heights[size_t(r)] = std::max(out.heights[size_t(r)], DefaultRowHeight + (lines - 1) * LineHeight);
            }
            out.cells.push_back(pasted);
        }
    return out;
}

} // namespace qv::draw::internal
