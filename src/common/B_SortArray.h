#pragma once
// The in-memory sorts: key items by their numeric key (the super-sort tool), a list of
// values by QuickSort, and the classic sorts no command uses. Order arguments: 0 ascending,
// 1 descending; any other order throws std::invalid_argument. Numbers compare by value,
// texts by character codes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv {

// A SortKeyItem is a key (a number as text), one NUL and a payload: "12.5" NUL "1043".

// With KeyPart the text before the first NUL, else the text after it (the whole item when
// it holds no NUL). Throws std::invalid_argument for the key part of an item without NUL.
QString GetSortKeyValue(const QString& Item, bool KeyPart);
// The same part as a view into Item, without a copy.
QStringView SortKeyValueView(QStringView Item, bool KeyPart);

// The number a key item sorts by: its key text read as a decimal number; a key that is not
// a number counts by its leading number ("12abc" 12), 0 when it has none. An item without
// NUL is all key.
double SortKeyNumber(const QString& Item);

// The gaps of ShellSortByKey for n items, largest first: 2^k - 1 from just below half the
// smallest power of two above n down to 1 (7, 3, 1 for ten items; none for one).
std::vector<qint32> ShellSortGaps(qint32 n);

// Sorts the items in place by SortKeyNumber, Order 0 ascending, 1 descending. Not stable.
// Keys are read once, before the first move, so a bad key cannot leave the list half sorted.
void ShellSortByKey(QStringList& Items, qint32 Order);

namespace detail {
inline void checkOrder(qint32 order) {
    if (order != 0 && order != 1)
        throw std::invalid_argument("排序方式必须是0或1");
}
template <typename T>
bool before(const T& a, const T& b, qint32 order) { // a belongs in front of b
    return order == 0 ? a < b : b < a;
}
} // namespace detail

// Sorts A[low..high] ascending in place: Hoare partitions around the middle element,
// the middle index rounded half to even.
template <typename T>
void QuickSort(QList<T>& A, qsizetype low, qsizetype high) {
    while (low < high) {
        qsizetype i = low, j = high;
        const qsizetype sum = low + high;
        qsizetype m = sum / 2;
        if (sum % 2 != 0 && m % 2 != 0)
            ++m;
        const T pivot = A[m];
        while (i <= j) {
            while (A[i] < pivot && i < high)
                ++i;
            while (pivot < A[j] && j > low)
                --j;
            if (i <= j) {
                std::swap(A[i], A[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side and loop on the larger, so the depth stays logarithmic.
        if (j - low < high - i) {
            if (low < j)
                QuickSort(A, low, j);
            low = i;
        } else {
            if (i < high)
                QuickSort(A, i, high);
            high = j;
        }
    }
}

template <typename T>
void BubbleSort(QList<T>& A, qint32 Order) {
    detail::checkOrder(Order);
    const qsizetype upper = A.size() - 1;
    for (qsizetype i = 0; i < upper; ++i)
        for (qsizetype j = upper; j > i; --j)
            if (detail::before(A[j], A[j - 1], Order))
                std::swap(A[j], A[j - 1]);
}

// Of several equal extremes the one with the highest index is taken.
template <typename T>
void SelectionSort(QList<T>& A, qint32 Order) {
    detail::checkOrder(Order);
    const qsizetype upper = A.size() - 1;
    for (qsizetype i = 0; i < upper; ++i) {
        qsizetype m = upper;
        for (qsizetype j = upper - 1; j >= i; --j)
            if (detail::before(A[j], A[m], Order))
                m = j;
        std::swap(A[m], A[i]);
    }
}

// Stable.
template <typename T>
void InsertionSort(QList<T>& A, qint32 Order) {
    detail::checkOrder(Order);
    for (qsizetype i = 1; i < A.size(); ++i) {
        T v = A[i];
        qsizetype j = i;
        while (j > 0 && detail::before(v, A[j - 1], Order)) {
            A[j] = A[j - 1];
            --j;
        }
        A[j] = std::move(v);
    }
}

// Stable.
template <typename T>
void ExchangeInsertionSort(QList<T>& A, qint32 Order) {
    detail::checkOrder(Order);
    for (qsizetype i = 1; i < A.size(); ++i)
        for (qsizetype j = i; j > 0 && detail::before(A[j], A[j - 1], Order); --j)
            std::swap(A[j], A[j - 1]);
}

// Ascending. The heap's root 0 has the single child 1; element p >= 1 has 2p and 2p + 1.
template <typename T>
void HeapSort(QList<T>& A) {
    const qsizetype upper = A.size() - 1;
    for (qsizetype k = 1; k <= upper; ++k)
        for (qsizetype c = k; c > 0 && A[c / 2] < A[c]; c /= 2)
            std::swap(A[c], A[c / 2]);
    for (qsizetype k = upper; k >= 1; --k) {
        std::swap(A[0], A[k]);
        const qsizetype limit = k - 1;
        qsizetype p = 0, c = 0;
        while (c <= limit) {
            if (c < limit && A[c] < A[c + 1])
                ++c;
            if (!(A[p] < A[c]))
                break;
            std::swap(A[p], A[c]);
            p = c;
            c = 2 * p;
        }
    }
}

} // namespace qv
