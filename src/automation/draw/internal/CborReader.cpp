#include "automation/draw/internal/CborReader.h"

#include <QFloat16>
#include <bit>
#include <cstring>
#include <limits>

namespace qv::draw::internal {

namespace {

constexpr quint64 kMaxInt = quint64(std::numeric_limits<qint64>::max());

struct Head {
    uint8_t major = 0;
    uint8_t info = 0;
    quint64 arg = 0;
    const uchar* next = nullptr; // after the head
    bool indefinite() const { return info == 31; }
};

inline Head readHead(const uchar* p, const uchar* end) {
    if (p >= end) throw CborDamaged{};
    Head h;
    h.major = *p >> 5;
    h.info = *p & 31;
    ++p;
    if (h.info < 24) [[likely]] {
        h.arg = h.info;
    } else if (h.info <= 27) {
        const int n = 1 << (h.info - 24);
        if (end - p < n) throw CborDamaged{};
        for (int i = 0; i < n; ++i) h.arg = h.arg << 8 | p[i];
        p += n;
    } else if (h.info != 31) {
        throw CborDamaged{}; // reserved
    }
    h.next = p;
    return h;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const uchar* p, const uchar* end) {
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xe0) == 0xc0) n = 1, cp = c & 0x1f, min = 0x80;
        else if ((c & 0xf0) == 0xe0) n = 2, cp = c & 0x0f, min = 0x800;
        else if ((c & 0xf8) == 0xf0) n = 3, cp = c & 0x07, min = 0x10000;
        else return false;
        if (end - p <= n) return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xc0) != 0x80) return false;
            cp = cp << 6 | (p[i] & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        p += n + 1;
    }
    return true;
}

// A definite string's bytes after its head.
const uchar* stringEnd(const Head& h, const uchar* end) {
    if (h.arg > quint64(end - h.next)) throw CborDamaged{};
    return h.next + h.arg;
}

// The bytes of a string item, its pieces joined when it was written in pieces.
QByteArray stringBytes(const uchar* p, const uchar* end) {
    const Head h = readHead(p, end);
    if (!h.indefinite()) return QByteArray(reinterpret_cast<const char*>(h.next), qsizetype(stringEnd(h, end) - h.next));
    QByteArray out;
    for (p = h.next; *p != 0xff;) {
        const Head c = readHead(p, end);
        const uchar* e = stringEnd(c, end);
        out.append(reinterpret_cast<const char*>(c.next), qsizetype(e - c.next));
        p = e;
    }
    return out;
}

const uchar* nextItem(const uchar* p, const uchar* end);

// Where an item already checked by cborSkip ends. Most elements of a shape's arrays and
// maps are numbers, small integers and simple values: their end is read from their first
// byte without a call.
inline const uchar* skipItem(const uchar* p, const uchar* end) {
    if (p < end) {
        const uchar b = *p;
        if (b < 0x18 || (b >= 0x20 && b < 0x38) || (b >= 0xe0 && b < 0xf8)) return p + 1;
        const int n = b == 0xfb ? 9 : b == 0xfa ? 5 : b == 0xf9 ? 3 : 0;
        if (n > 0 && end - p >= n) return p + n;
    }
    return nextItem(p, end);
}

// Where an item already checked by cborSkip ends: no texts decoded again, no forms
// looked at twice. Views use it to find their elements.
const uchar* nextItem(const uchar* p, const uchar* end) {
    const Head h = readHead(p, end);
    switch (h.major) {
    case 2:
    case 3:
        if (!h.indefinite()) return stringEnd(h, end);
        [[fallthrough]];
    case 4:
    case 5:
        if (h.indefinite()) {
            const uchar* q = h.next;
            while (q < end && *q != 0xff) q = skipItem(q, end);
            if (q >= end) throw CborDamaged{};
            return q + 1;
        } else {
            const uchar* q = h.next;
            const quint64 items = h.major == 5 ? h.arg * 2 : h.arg;
            for (quint64 i = 0; i < items; ++i) q = skipItem(q, end);
            return q;
        }
    case 6: return nextItem(h.next, end);
    default: return h.next;
    }
}

} // namespace

const uchar* cborSkip(const uchar* p, const uchar* end, int depth) {
    const Head h = readHead(p, end);
    switch (h.major) {
    case 0:
    case 1:
        if (h.indefinite()) throw CborDamaged{};
        return h.next;
    case 2:
    case 3: {
        if (!h.indefinite()) {
            const uchar* e = stringEnd(h, end);
            if (h.major == 3 && !validUtf8(h.next, e)) throw CborDamaged{};
            return e;
        }
        const uchar* q = h.next;
        while (true) {
            if (q >= end) throw CborDamaged{};
            if (*q == 0xff) return q + 1;
            const Head c = readHead(q, end);
            if (c.major != h.major || c.indefinite()) throw CborDamaged{};
            const uchar* e = stringEnd(c, end);
            if (h.major == 3 && !validUtf8(c.next, e)) throw CborDamaged{};
            q = e;
        }
    }
    case 4:
    case 5: {
        if (depth >= kMaxNesting) throw CborDamaged{};
        const uchar* q = h.next;
        if (h.indefinite()) {
            while (true) {
                if (q >= end) throw CborDamaged{};
                if (*q == 0xff) return q + 1;
                q = cborSkip(q, end, depth + 1);
                if (h.major == 5) {
                    if (q < end && *q == 0xff) throw CborDamaged{}; // a key without its value
                    q = cborSkip(q, end, depth + 1);
                }
            }
        }
        // Every item takes a byte at least: a count past the bytes left is refused at once.
        const quint64 items = h.major == 5 ? h.arg * 2 : h.arg;
        if (h.arg > quint64(end - q) || items > quint64(end - q)) throw CborDamaged{};
        for (quint64 i = 0; i < items; ++i) {
            // Numbers, small integers and simple values are sound as their first byte says.
            if (q < end) {
                const uchar b = *q;
                if (b < 0x18 || (b >= 0x20 && b < 0x38) || (b >= 0xe0 && b < 0xf8)) {
                    ++q;
                    continue;
                }
                const int n = b == 0xfb ? 9 : b == 0xfa ? 5 : b == 0xf9 ? 3 : 0;
                if (n > 0 && end - q >= n) {
                    q += n;
                    continue;
                }
            }
            q = cborSkip(q, end, depth + 1);
        }
        return q;
    }
    case 6:
        if (h.indefinite() || depth >= kMaxNesting) throw CborDamaged{};
        return cborSkip(h.next, end, depth + 1);
    default: // 7
        if (h.info == 24 && h.arg < 32) throw CborDamaged{}; // simple value in the wrong form
        if (h.info == 31) throw CborDamaged{};                // a break outside a container
        return h.next;
    }
}

bool CborItem::isInteger() const {
    if (!m_p || *m_p >> 5 > 1) return false;
    return readHead(m_p, m_end).arg <= kMaxInt;
}

bool CborItem::isDouble() const {
    if (!m_p) return false;
    if (*m_p >> 5 <= 1) return !isInteger();
    return *m_p == 0xf9 || *m_p == 0xfa || *m_p == 0xfb;
}

qint64 CborItem::toInteger() const {
    if (!isInteger()) return 0;
    const Head h = readHead(m_p, m_end);
    return h.major == 0 ? qint64(h.arg) : -1 - qint64(h.arg);
}

double CborItem::toDouble(double fallback) const {
    if (!m_p) return fallback;
    const int major = *m_p >> 5;
    if (major <= 1) {
        const Head h = readHead(m_p, m_end);
        if (h.arg <= kMaxInt) return double(h.major == 0 ? qint64(h.arg) : -1 - qint64(h.arg));
        return h.major == 0 ? double(h.arg) : -1.0 - double(h.arg);
    }
    if (*m_p == 0xf9 || *m_p == 0xfa || *m_p == 0xfb) {
        const Head h = readHead(m_p, m_end);
        if (*m_p == 0xfb) return std::bit_cast<double>(h.arg);
        if (*m_p == 0xfa) return double(std::bit_cast<float>(quint32(h.arg)));
        return double(float(std::bit_cast<qfloat16>(quint16(h.arg))));
    }
    return fallback;
}

QString CborItem::toString() const {
    if (!isString()) return QString();
    const Head h = readHead(m_p, m_end);
    if (!h.indefinite()) {
        const uchar* e = stringEnd(h, m_end);
        // ASCII, the common case, converts without the UTF-8 decoder.
        const uchar* q = h.next;
        while (q < e && *q < 0x80) ++q;
        if (q == e) return QLatin1StringView(reinterpret_cast<const char*>(h.next), qsizetype(e - h.next)).toString();
        return QString::fromUtf8(reinterpret_cast<const char*>(h.next), qsizetype(e - h.next));
    }
    return QString::fromUtf8(stringBytes(m_p, m_end));
}

QByteArray CborItem::toByteArray() const { return isByteArray() ? stringBytes(m_p, m_end) : QByteArray(); }

CborArray CborItem::toArray() const { return CborArray(*this); }
CborMap CborItem::toMap() const { return CborMap(*this); }

CborArray::CborArray(const CborItem& v) : m_end(v.end()) {
    if (!v.isArray()) return;
    const Head h = readHead(v.begin(), m_end);
    const uchar* q = h.next;
    if (h.indefinite()) {
        while (*q != 0xff) m_items.push_back(q), q = skipItem(q, m_end);
        return;
    }
    m_items.reserve(qsizetype(h.arg));
    for (quint64 i = 0; i < h.arg; ++i) m_items.push_back(q), q = skipItem(q, m_end);
}

namespace {
// A key's length and three of its bytes: entries whose keys differ there are passed over
// without comparing them, and a key none of them has is refused at once.
quint32 keyHash(const char* p, qsizetype n) {
    if (n == 0) return 0;
    return quint32(n) << 24 ^ quint32(uchar(p[0])) << 16 ^ quint32(uchar(p[n / 2])) << 8 ^ uchar(p[n - 1]);
}
quint64 keyBit(quint32 hash) { return quint64(1) << ((hash * 0x9E3779B1u) >> 26); }
} // namespace

CborMap::CborMap(const CborItem& v) : m_end(v.end()) {
    if (!v.isMap()) return;
    const Head h = readHead(v.begin(), m_end);
    const uchar* q = h.next;
    for (quint64 i = 0; h.indefinite() ? *q != 0xff : i < h.arg; ++i) {
        const uchar* value = nextItem(q, m_end);
        if (*q >> 5 == 3) {
            const Head k = readHead(q, m_end);
            QByteArrayView key;
            if (!k.indefinite()) {
                key = QByteArrayView(k.next, stringEnd(k, m_end) - k.next);
            } else {
                m_joined.push_back(stringBytes(q, m_end));
                key = QByteArrayView(m_joined.back());
            }
            const quint32 hash = keyHash(key.data(), key.size());
            if (m_keys & keyBit(hash))
                for (const Entry& e : m_entries) m_sharedHash |= e.hash == hash;
            m_keys |= keyBit(hash);
            m_entries.push_back({key, value, hash});
        }
        q = skipItem(value, m_end);
    }
}

std::vector<std::pair<CborItem, CborItem>> cborEntries(const CborItem& map) {
    std::vector<std::pair<CborItem, CborItem>> out;
    if (!map.isMap()) return out;
    const uchar* end = map.end();
    const Head h = readHead(map.begin(), end);
    const uchar* q = h.next;
    for (quint64 i = 0; h.indefinite() ? *q != 0xff : i < h.arg; ++i) {
        const uchar* value = nextItem(q, end);
        out.emplace_back(CborItem(q, end), CborItem(value, end));
        q = nextItem(value, end);
    }
    return out;
}

CborItem CborMap::operator[](QLatin1StringView key) const {
    const quint32 hash = keyHash(key.data(), key.size());
    if (!(m_keys & keyBit(hash))) return CborItem();
    const auto same = [&](const Entry& e) {
        return e.hash == hash && e.key.size() == key.size() &&
               std::memcmp(e.key.data(), key.data(), size_t(key.size())) == 0;
    };
    const qsizetype n = m_entries.size();
    if (m_sharedHash) { // a key may come twice: the first one answers
        for (const Entry& e : m_entries)
            if (same(e)) return CborItem(e.value, m_end);
        return CborItem();
    }
    // Each key at most once: the search goes on from the key asked last, since readers ask
    // in about the order the writer wrote.
    for (qsizetype k = 0, i = m_next; k < n; ++k, i = i + 1 == n ? 0 : i + 1)
        if (same(m_entries[i])) {
            m_next = i + 1 == n ? 0 : i + 1;
            return CborItem(m_entries[i].value, m_end);
        }
    return CborItem();
}

} // namespace qv::draw::internal
