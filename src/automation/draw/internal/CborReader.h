#pragma once
// CBOR read in place from a file's bytes. An item is checked whole once (well-formed,
// texts valid UTF-8, at most kMaxNesting containers deep) and then read through views that
// answer as QCborValue would for the same bytes: a missing key, an index past the end or
// a value of another kind gives the caller's fallback. Nothing is copied but the texts and
// byte strings taken out.
#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv::draw::internal {

// Thrown for bytes that are not well-formed CBOR (cut, reserved forms, bad UTF-8, too deep).
struct CborDamaged {};

inline constexpr int kMaxNesting = 1024;

// Where the item at p ends; throws CborDamaged unless it is whole and well-formed.
const uchar* cborSkip(const uchar* p, const uchar* end, int depth = 0);

class CborArray;
class CborMap;
class CborItem;

// Every entry of a map in order, keys of any kind (none when the item is not a map).
std::vector<std::pair<CborItem, CborItem>> cborEntries(const CborItem& map);

class CborItem {
public:
    CborItem() = default; // undefined: a missing value
    CborItem(const uchar* p, const uchar* end) : m_p(p), m_end(end) {}

    bool isUndefined() const { return !m_p || *m_p == 0xf7; }
    bool isNull() const { return m_p && *m_p == 0xf6; }
    bool isBool() const { return m_p && (*m_p == 0xf4 || *m_p == 0xf5); }
    bool isMap() const { return m_p && *m_p >> 5 == 5; }
    bool isArray() const { return m_p && *m_p >> 5 == 4; }
    bool isString() const { return m_p && *m_p >> 5 == 3; }
    bool isByteArray() const { return m_p && *m_p >> 5 == 2; }
    // Integers that fit 64 bits signed; larger ones count as doubles, as in QCborValue.
    bool isInteger() const;
    bool isDouble() const;
    qint64 toInteger() const;
    double toDouble(double fallback = 0) const;
    bool toBool(bool fallback = false) const {
        return m_p && *m_p == 0xf5 ? true : m_p && *m_p == 0xf4 ? false : fallback;
    }
    QString toString() const;
    QByteArray toByteArray() const;
    CborArray toArray() const;
    CborMap toMap() const;

    const uchar* begin() const { return m_p; }
    const uchar* end() const { return m_end; }

private:
    const uchar* m_p = nullptr;
    const uchar* m_end = nullptr; // of the buffer
};

// The elements of an array (none when the item is not one).
class CborArray {
public:
    CborArray() = default;
    explicit CborArray(const CborItem& v);
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    CborItem operator[](qsizetype i) const { return i >= 0 && i < size() ? CborItem(m_items[i], m_end) : CborItem(); }
    struct Iter {
        const CborArray* a;
        qsizetype i;
        CborItem operator*() const { return (*a)[i]; }
        Iter& operator++() { return ++i, *this; }
        bool operator!=(const Iter& o) const { return i != o.i; }
    };
    Iter begin() const { return {this, 0}; }
    Iter end() const { return {this, size()}; }

private:
    QVarLengthArray<const uchar*, 16> m_items;
    const uchar* m_end = nullptr;
};

// The entries of a map whose keys are texts (none when the item is not a map). A key
// written twice answers its first value.
class CborMap {
public:
    CborMap() = default;
    explicit CborMap(const CborItem& v);
    CborItem operator[](QLatin1StringView key) const;

private:
    struct Entry {
        QByteArrayView key;
        const uchar* value;
        quint32 hash;
    };
    QVarLengthArray<Entry, 24> m_entries;
    QVarLengthArray<QByteArray, 1> m_joined; // keys written in pieces, joined
    const uchar* m_end = nullptr;
    quint64 m_keys = 0;        // a bit for each key's hash
    bool m_sharedHash = false; // two keys share a hash (perhaps the same key twice)
    mutable qsizetype m_next = 0; // where the next search starts
};

} // namespace qv::draw::internal
