#include "common/B_SortArray.h"

#include <QStringView>
#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

namespace qv {

QString GetSortKeyValue(const QString& Item, bool KeyPart) {
    const QStringView part = SortKeyValueView(Item, KeyPart);
    // The whole item without a copy.
    return part.size() == Item.size() ? Item : part.toString();
}

QStringView SortKeyValueView(QStringView Item, bool KeyPart) {
    const qsizetype nul = Item.indexOf(QChar(u'\0'));
    if (KeyPart) {
        if (nul < 0)
            throw std::invalid_argument("排序键缺少分隔符");
        return Item.first(nul);
    }
    return nul < 0 ? Item : Item.sliced(nul + 1);
}

double SortKeyNumber(const QString& Item) {
    const qsizetype nul = Item.indexOf(QChar(u'\0'));
    const QStringView key = QStringView(Item).first(nul < 0 ? Item.size() : nul).trimmed();
    const qsizetype n = key.size();
    auto digitAt = [&](qsizetype i) { return i < n && key[i] >= u'0' && key[i] <= u'9'; };

    // The leading number: a sign, digits, a point and digits (either run may be empty, not both).
    qsizetype i = 0;
    if (i < n && (key[i] == u'+' || key[i] == u'-'))
        ++i;
    const qsizetype intStart = i;
    while (digitAt(i))
        ++i;
    const bool intDigits = i > intStart;
    if (i < n && key[i] == u'.') {
        qsizetype j = i + 1;
        while (digitAt(j))
            ++j;
        if (intDigits || j > i + 1)
            i = j;
    }
    if (!intDigits && (i == intStart || !digitAt(i - 1)))
        return 0;
    // An exponent counts only when it ends the key, i.e. the whole key is a number.
    qsizetype end = i;
    if (i < n && (key[i] == u'e' || key[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (key[j] == u'+' || key[j] == u'-'))
            ++j;
        qsizetype k = j;
        while (digitAt(k))
            ++k;
        if (k > j && k == n)
            end = k;
    }
    // A plain decimal of a few dozen characters can neither overflow nor underflow, and a
    // correctly rounded reading of it is the one value Qt's reading gives too: read without
    // Qt's locale machinery, which costs a sort of ten thousand items more than the sort.
    if (end == i && end <= 40) {
        char text[40];
        qsizetype from = key[0] == u'+' ? 1 : 0;
        int length = 0;
        for (qsizetype k = from; k < end; ++k)
            text[length++] = char(key[k].unicode());
        double v = 0;
        const auto [ptr, ec] = std::from_chars(text, text + length, v);
        if (ec == std::errc() && ptr == text + length)
            return v;
    }
    bool ok = false;
    const double v = key.first(end).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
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

namespace {

// Where no two keys are equal there is one sorted order, whatever the sort; an n log n sort
// reaches it sooner on long lists (the passes of the gaps grow faster than n). False, with
// the items untouched, where two keys are equal: their order is the gaps'.
bool sortDistinctKeys(QStringList& items, const std::vector<double>& keys, qint32 order) {
    const size_t n = keys.size();
    std::vector<qint32> at(n);
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(), [&](qint32 a, qint32 b) { return detail::before(keys[a], keys[b], order); });
    for (size_t i = 1; i < n; ++i)
        if (!detail::before(keys[at[i - 1]], keys[at[i]], order))
            return false;
    QStringList sorted;
    sorted.reserve(qsizetype(n));
    for (const qint32 i : at)
        sorted << std::move(items[i]);
    items = std::move(sorted);
    return true;
}

} // namespace

void ShellSortByKey(QStringList& Items, qint32 Order) {
    detail::checkOrder(Order);
    const qint32 n = static_cast<qint32>(Items.size());
    std::vector<double> keys(n);
    for (qint32 i = 0; i < n; ++i)
        keys[i] = SortKeyNumber(Items[i]);
    if (sortDistinctKeys(Items, keys, Order))
        return;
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
