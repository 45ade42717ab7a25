/*
 * Converts between column numbers and letters and between A1 text and CellBlock. ParseA1 splits
 * the text at its first colon and reads each corner with parseCorner. parseCorner uses
 * ColumnFromLetters and bounds the column by MaxColumnLetters. ParseA1 then turns the two corners
 * into a top-left cell plus a size. AbsoluteAddress writes a block back with ColumnLetters.
 */
#include "automation/office/CellAddress.h"

#include <algorithm>
#include <limits>

namespace qv::office {

QString ColumnLetters(int column) {
    if (column < 1 || column > MaxColumnLetters)
        return QString();
    QString letters;
    // Bijective base 26: there is no zero digit, so each step takes one off first.
    while (column > 0) {
        // 28 gives digit 1 ('B') and column 1, then digit 0 ('A') and column 0: "AB".
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

qint64 ColumnFromLetters(const QString& letters) {
    qint64 number = 0;
    for (const QChar ch : letters) {
        const QChar up = ch.toUpper();
        if (up < u'A' || up > u'Z')
            return -1;
        // Saturate instead of overflowing on absurdly long texts.
        if (number > (std::numeric_limits<qint64>::max() - 26) / 26)
            number = std::numeric_limits<qint64>::max();
        else
            number = number * 26 + (up.unicode() - u'A' + 1);
    }
    return number;
}

QString AbsoluteAddress(const CellBlock& block) {
    auto corner = [](int row, int column) {
        return u'$' + ColumnLetters(column) + u'$' + QString::number(row);
    };
    const QString first = corner(block.row, block.column);
    if (block.rows == 1 && block.columns == 1)
        return first;
    return first + u':' + corner(block.lastRow(), block.lastColumn());
}

namespace {

struct Corner {
    int row;
    int column;
};

std::optional<Corner> parseCorner(QStringView text) {
    qsizetype i = 0;
    // Each dollar sign is optional, so "B2", "$B2" and "B$2" are all read.
    if (i < text.size() && text[i] == u'$')
        ++i;
    const qsizetype lettersStart = i;
    // isLetter takes any Unicode letter; ColumnFromLetters answers -1 for one outside A to Z, and
    // column < 1 rejects it.
    while (i < text.size() && text[i].isLetter())
        ++i;
    const QString letters = text.mid(lettersStart, i - lettersStart).toString();
    if (i < text.size() && text[i] == u'$')
        ++i;
    const QStringView digits = text.mid(i);
    if (letters.isEmpty() || digits.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, so no sign or blank reaches toInt; a row beyond int range fails
    // through ok, and row 0 through row < 1.
    for (const QChar d : digits)
        if (d < u'0' || d > u'9')
            return std::nullopt;
    const qint64 column = ColumnFromLetters(letters);
    bool ok = false;
    const int row = digits.toInt(&ok);
    if (column < 1 || column > MaxColumnLetters || !ok || row < 1)
        return std::nullopt;
    return Corner{row, int(column)};
}

} // namespace

std::optional<CellBlock> ParseA1(const QString& reference) {
    const QString text = reference.trimmed();
    // Only the first colon splits. In "A1:B2:C3" the second corner's digits are "2:C3", which
    // fail.
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCorner(colon < 0 ? QStringView(text) : QStringView(text).left(colon));
    if (!first)
        return std::nullopt;
    Corner second = *first;
    if (colon >= 0) {
        const auto other = parseCorner(QStringView(text).mid(colon + 1));
        if (!other)
            return std::nullopt;
        second = *other;
    }
    CellBlock block;
    // "F40:B2" gives row 2, column 2, 39 rows and 5 columns.
    block.row = std::min(first->row, second.row);
    block.column = std::min(first->column, second.column);
    block.rows = std::max(first->row, second.row) - block.row + 1;
    block.columns = std::max(first->column, second.column) - block.column + 1;
    return block;
}

} // namespace qv::office
