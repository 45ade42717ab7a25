#pragma once
// The room the calendar's day texts take in the grid's font, measured as the grid's cells
// lay their texts out: the widest line of a text, and the height of its lines wrapped at
// a column's inner width. Answers are kept per text: a month's days come back as the user
// pages, the tables hold only a few dozen names, and laying Chinese out through the
// fallback fonts is the dear part of a month change.
#include <QFont>
#include <QHash>
#include <QString>

namespace qv {

class CalendarTextRoom {
public:
    // The margins a grid cell keeps around its text: three pixels each side and the grid
    // line, across; a pixel above and below, down.
    static constexpr int kAcross = 7;
    static constexpr int kDown = 2;

    // Measures in `font` from now on (what was kept for another font is dropped).
    void SetFont(const QFont& font);
    // The widest line of `text` (lines end at "\n"; a "\r" before it takes no room).
    int Width(const QString& text);
    // The height of `text`'s lines, each wrapped at `width` pixels as the cells wrap them
    // (at a word boundary, else anywhere).
    int Height(const QString& text, int width);

private:
    QFont m_font;
    QHash<QString, int> m_widths;
    QHash<QString, QHash<int, int>> m_heights;
};

} // namespace qv
