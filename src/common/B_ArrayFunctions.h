#pragma once
// A weighted random index (palette extraction) and small operations on lists of values.
// Lists are indexed from 0; indices are 16-bit, so a list holds at most 32,768 elements.
#include "common/Rnd.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace qv {

// The first index at which the running sum of the weights, divided by their total, exceeds
// Value; 0 when none does (Value >= 1). With weights 1, 3, 6: below 0.1 gives 0, below 0.4
// gives 1, below 1 gives 2. Throws std::domain_error when the weights sum to 0.
qint16 GetWeightedIndex(double Value, const QList<double>& Weights);

// True when the list has been given bounds.
template <typename T>
bool IsArrayInitialized(const std::optional<QList<T>>& List) {
    return List.has_value();
}

// A new list without the element at Index. Throws std::out_of_range outside the list.
template <typename T>
QList<T> RemoveArrayItem(const QList<T>& List, qint16 Index) {
    if (Index < 0 || Index >= List.size())
        throw std::out_of_range("RemoveArrayItem：序号超出列表");
    QList<T> out = List;
    out.removeAt(Index);
    return out;
}

// A new list with Value at Index and the later elements moved up; Index may be one past
// the end (append). Throws std::out_of_range otherwise.
template <typename T>
QList<T> InsertArrayItem(const QList<T>& List, qint16 Index, const T& Value) {
    if (Index < 0 || Index > List.size())
        throw std::out_of_range("InsertArrayItem：序号超出列表");
    QList<T> out = List;
    out.insert(Index, Value);
    return out;
}

// A new list of the same elements in random order. Each draw takes the remaining element
// at r × (last index) rounded half to even, so the first and the last remaining element
// are drawn half as often as the others.
template <typename T>
QList<T> ShuffleArray(const QList<T>& List) {
    if (List.isEmpty())
        return {};
    QList<T> rest = List;
    QList<T> out;
    out.reserve(List.size());
    while (rest.size() > 1) {
        const auto k = static_cast<qsizetype>(std::nearbyint(Rnd() * double(rest.size() - 1)));
        out.append(rest.takeAt(k));
    }
    out.append(rest.front());
    return out;
}

// Asks a list of texts for its number of dimensions and keeps no answer: a list of
// texts here always has one.
inline void QueryStringArrayDims(const QStringList& List) {
    [[maybe_unused]] const int dims = 1;
    Q_UNUSED(List);
}

} // namespace qv
