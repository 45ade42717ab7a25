#include "output/CalendarTextRoom.h"

#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            line = QStringLiteral(" ");
    }
    return lines;
}

} // namespace

void CalendarTextRoom::SetFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    m_widths.clear();
    m_heights.clear();
}

int CalendarTextRoom::Width(const QString& text) {
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    int width = 0;
    for (const QString& line : linesOf(text)) {
        QTextLayout layout(line, m_font);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        l.setLineWidth(1e6);
        layout.endLayout();
        width = std::max(width, int(std::ceil(l.naturalTextWidth())));
    }
    m_widths.insert(text, width);
    return width;
}

int CalendarTextRoom::Height(const QString& text, int width) {
    QHash<int, int>& byWidth = m_heights[text];
    if (const auto it = byWidth.constFind(width); it != byWidth.cend())
        return *it;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int height = 0;
    for (const QString& line : linesOf(text)) {
        QTextLayout layout(line, m_font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(std::max(width, 1));
            height += int(std::ceil(l.height()));
        }
        layout.endLayout();
    }
    byWidth.insert(width, height);
    return height;
}

} // namespace qv
