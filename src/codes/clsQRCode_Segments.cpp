// Cutting the bytes into numeric, alphanumeric, byte and Kanji segments at the least bit
// cost, and writing the segment stream.
#include "codes/clsQRCode.h"

#include <algorithm>

namespace qv {

namespace {

enum Mode : int { ModeByte = 0, ModeNumeric = 1, ModeAlnum = 2, ModeKanji = 3 };
constexpr qint32 Infinite = 1 << 29;
constexpr quint32 ModeIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};

// The bits a new segment of mode m costs for its first character (indicator and count).
qint32 newCost(int m, const QRCountLengths& L) {
    static constexpr qint32 first[4] = {8, 4, 6, 13};
    return 4 + L.bits[m] + first[m];
}

// The bits one more character adds to a segment of mode m that holds `length` already.
qint32 continueCost(int m, qint32 length) {
    switch (m) {
    case ModeNumeric: return length % 3 == 0 ? 4 : 3;
    case ModeAlnum: return length % 2 == 0 ? 6 : 5;
    case ModeKanji: return 13;
    default: return 8;
    }
}

// One entry per bit, as GetQRSegments hands the stream out.
struct BitSink {
    std::vector<quint8>& bits;
    void put(quint32 value, int length) {
        for (int k = length - 1; k >= 0; --k) bits.push_back(quint8((value >> k) & 1));
    }
    qint32 size() const { return qint32(bits.size()); }
};

// Eight bits a byte, first bit the highest, as the codewords take them.
struct ByteSink {
    std::vector<quint8>& bytes;
    quint64 pending = 0;
    int pendingBits = 0;
    qint32 total = 0;
    void put(quint32 value, int length) {
        pending = (pending << length) | (value & ((quint64(1) << length) - 1));
        pendingBits += length;
        total += length;
        while (pendingBits >= 8) {
            pendingBits -= 8;
            bytes.push_back(quint8(pending >> pendingBits));
        }
    }
    void flush() {
        if (pendingBits) bytes.push_back(quint8(pending << (8 - pendingBits)));
        pendingBits = 0;
    }
    qint32 size() const { return total; }
};

constexpr std::array<quint8, 256> CharClasses = [] {
    std::array<quint8, 256> t{};
    for (int b = '0'; b <= '9'; ++b) t[size_t(b)] = 1;
    for (int b = 'A'; b <= 'Z'; ++b) t[size_t(b)] = 2;
    for (char b : {' ', '$', '%', '*', '+', '-', '.', '/', ':'}) t[size_t(quint8(b))] = 2;
    return t;
}();

bool kanjiPair(quint8 first, quint8 second) {
    if (second < 0x40) return false;
    return (first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xEA) || (first == 0xEB && second < 0xC0);
}

} // namespace

qint32 clsQRCode::GetQRCharClass(quint8 b) { return CharClasses[b]; }

qint32 clsQRCode::GetQRAlnumValue(quint8 b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'Z') return b - 'A' + 10;
    switch (b) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return 0;
    }
}

bool clsQRCode::IsQRKanjiPair(quint8 first, quint8 second) { return kanjiPair(first, second); }

QRCountLengths clsQRCode::GetQRCountLengths(qint32 version) {
    if (version <= 9) return {{8, 10, 9, 8}};
    if (version <= 26) return {{16, 12, 11, 10}};
    return {{16, 14, 13, 12}};
}

qint32 clsQRCode::GetQRSegments(std::vector<quint8>& bits, const QByteArray& data, qint32 version, bool countOnly) {
    const qint32 total = segmentCost(data, version);
    if (countOnly) return total;
    bits.clear();
    bits.reserve(size_t(total));
    BitSink sink{bits};
    return writeSegments(sink, data, version);
}

qint32 clsQRCode::writeSegmentBytes(std::vector<quint8>& bytes, const QByteArray& data, qint32 version) {
    bytes.clear();
    ByteSink sink{bytes};
    const qint32 n = writeSegments(sink, data, version);
    sink.flush();
    return n;
}

qint32 clsQRCode::segmentCost(const QByteArray& data, qint32 version) {
    const QRCountLengths L = GetQRCountLengths(version);
    const qint32 n = qint32(data.size());
    const auto* b = reinterpret_cast<const quint8*>(data.constData());
    if (n == 0) return 4;
    qint32 maxCount[4];
    for (int m = 0; m < 4; ++m) maxCount[m] = (1 << L.bits[m]) - 1;

    using State = SegmentState;
    m_states.resize(size_t(n));
    auto* st = m_states.data();
    for (qint32 i = 0; i < n; ++i) {
        const qint32 cls = CharClasses[b[i]];
        const bool possible[4] = {true, cls == 1, cls == 1 || cls == 2, i >= 1 && kanjiPair(b[i - 1], b[i])};
        for (int m = 0; m < 4; ++m) {
            State& s = st[i];
            s.cost[m] = Infinite;
            s.length[m] = 0;
            s.prev[m] = -1;
            if (!possible[m]) continue;
            const qint32 pi = (m == ModeKanji) ? i - 2 : i - 1;
            if (pi < 0) {
                s.cost[m] = newCost(m, L);
                s.length[m] = 1;
                continue;
            }
            const State& p = st[pi];
            for (int q = 0; q < 4; ++q) {
                if (p.cost[q] >= Infinite) continue;
                const bool cont = q == m && p.length[q] < maxCount[m];
                const qint32 c = p.cost[q] + (cont ? continueCost(m, p.length[q]) : newCost(m, L));
                if (c < s.cost[m]) {
                    s.cost[m] = c;
                    s.length[m] = cont ? p.length[q] + 1 : 1;
                    s.prev[m] = qint8(q);
                }
            }
        }
    }
    int last = 0;
    for (int m = 1; m < 4; ++m)
        if (st[n - 1].cost[m] < st[n - 1].cost[last]) last = m;
    return st[n - 1].cost[last] + 4;
}

template <class Sink> qint32 clsQRCode::writeSegments(Sink& sink, const QByteArray& data, qint32 version) {
    // REQUIRES: segmentCost(data, version) ran last, for this data.
    const QRCountLengths L = GetQRCountLengths(version);
    const qint32 n = qint32(data.size());
    const auto* b = reinterpret_cast<const quint8*>(data.constData());
    qint32 maxCount[4];
    for (int m = 0; m < 4; ++m) maxCount[m] = (1 << L.bits[m]) - 1;
    const SegmentState* st = m_states.data();
    int last = 0;
    if (n > 0)
        for (int m = 1; m < 4; ++m)
            if (st[n - 1].cost[m] < st[n - 1].cost[last]) last = m;

    // Every byte's mode, traced back from the last; a Kanji state covers two bytes.
    m_modes.resize(size_t(n));
    for (qint32 i = n - 1, m = last; i >= 0;) {
        const int p = st[i].prev[m];
        m_modes[size_t(i)] = qint8(m);
        if (m == ModeKanji) m_modes[size_t(--i)] = qint8(m);
        --i;
        m = p;
    }

    for (qint32 start = 0; start < n;) {
        const int m = m_modes[size_t(start)];
        qint32 end = start;
        while (end < n && m_modes[size_t(end)] == m) ++end;
        const qint32 unit = m == ModeKanji ? 2 : 1;
        for (qint32 s = start; s < end;) {
            const qint32 chars = std::min((end - s) / unit, maxCount[m]);
            sink.put(ModeIndicator[m], 4);
            sink.put(quint32(chars), L.bits[m]);
            const quint8* d = b + s;
            switch (m) {
            case ModeNumeric:
                for (qint32 k = 0; k < chars; k += 3) {
                    const qint32 left = std::min(3, chars - k);
                    quint32 v = 0;
                    for (qint32 j = 0; j < left; ++j) v = v * 10 + quint32(d[k + j] - '0');
                    sink.put(v, left == 3 ? 10 : left == 2 ? 7 : 4);
                }
                break;
            case ModeAlnum:
                for (qint32 k = 0; k < chars; k += 2) {
                    if (k + 1 < chars)
                        sink.put(quint32(45 * GetQRAlnumValue(d[k]) + GetQRAlnumValue(d[k + 1])), 11);
                    else
                        sink.put(quint32(GetQRAlnumValue(d[k])), 6);
                }
                break;
            case ModeKanji:
                for (qint32 k = 0; k < chars; ++k) {
                    const quint32 hi = d[2 * k], lo = d[2 * k + 1];
                    const quint32 base = hi <= 0x9F ? 0x81 : 0xC1;
                    sink.put((hi - base) * 0xC0 + (lo - 0x40), 13);
                }
                break;
            default:
                for (qint32 k = 0; k < chars; ++k) sink.put(d[k], 8);
            }
            s += chars * unit;
        }
        start = end;
    }
    sink.put(0, 4);
    return sink.size();
}

} // namespace qv
