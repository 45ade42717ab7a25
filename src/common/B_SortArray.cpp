#include "common/B_SortArray.h"

#include <QRegularExpression>

namespace qv {

QString GetSortKeyValue(const QString& Item, bool KeyPart) {
    const qsizetype nul = Item.indexOf(QChar(u'\0'));
    if (KeyPart) {
        if (nul < 0)
            throw std::invalid_argument("sort key item without NUL");
        return Item.left(nul);
    }
    return nul < 0 ? Item : Item.mid(nul + 1);
}

double SortKeyNumber(const QString& Item) {
    const qsizetype nul = Item.indexOf(QChar(u'\0'));
    const QString key = (nul < 0 ? Item : Item.left(nul)).trimmed();
    static const QRegularExpression whole(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    QRegularExpressionMatch m = whole.match(key);
    if (!m.hasMatch())
        m = leading.match(key);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(0).toDouble();
    return std::isfinite(v) ? v : 0;
}

std::vector<qint32> ShellSortGaps(qint32 n) {
    qint64 c = 1;
    while (c <= n)
        c *= 2;
    std::vector<qint32> gaps;
    for (qint64 g = c / 2 - 1; g > 0; g = (g - 1) / 2)
        gaps.push_back(static_cast<qint32>(g));
    return gaps;
}

void ShellSortByKey(QStringList& Items, qint32 Order) {
    detail::checkOrder(Order);
    const qint32 n = static_cast<qint32>(Items.size());
    std::vector<double> keys(n);
    for (qint32 i = 0; i < n; ++i)
        keys[i] = SortKeyNumber(Items[i]);
    for (const qint32 g : ShellSortGaps(n)) {
        for (qint32 i = g; i < n; ++i) {
            for (qint32 j = i; j >= g; j -= g) {
                if (!detail::before(keys[j], keys[j - g], Order))
                    break;
                std::swap(keys[j], keys[j - g]);
                Items.swapItemsAt(j, j - g);
            }
        }
    }
}

} // namespace qv
