// The penalty score of a masked symbol and the automatic choice of the mask. Rows and
// columns are held as bits (a line of up to 177 modules in three 64-bit words), so that a
// mask is a few hundred XORs and every rule is shifts and bit counts.
#include "codes/clsQRCode.h"

#include <cstdlib>

namespace qv {

namespace {

using Line = clsQRCode::QRLine;
constexpr int Words = 3;

void setBit(Line& x, qint32 p, bool on) {
    const quint64 m = quint64(1) << (p & 63);
    if (on) x[size_t(p >> 6)] |= m;
    else x[size_t(p >> 6)] &= ~m;
}

// Bit p of the result is bit p + k of x (0 < k < 64): the line moved towards bit 0.
Line down(const Line& x, int k) {
    return {(x[0] >> k) | (x[1] << (64 - k)), (x[1] >> k) | (x[2] << (64 - k)), x[2] >> k};
}
// Bit p of the result is bit p − k of x (0 < k < 64); light comes in below bit 0.
Line up(const Line& x, int k) {
    return {x[0] << k, (x[1] << k) | (x[0] >> (64 - k)), (x[2] << k) | (x[1] >> (64 - k))};
}
Line operator&(const Line& a, const Line& b) { return {a[0] & b[0], a[1] & b[1], a[2] & b[2]}; }
Line operator|(const Line& a, const Line& b) { return {a[0] | b[0], a[1] | b[1], a[2] | b[2]}; }
Line operator^(const Line& a, const Line& b) { return {a[0] ^ b[0], a[1] ^ b[1], a[2] ^ b[2]}; }
Line operator~(const Line& a) { return {~a[0], ~a[1], ~a[2]}; }

inline qint32 count(const Line& a) {
    return __builtin_popcountll(a[0]) + __builtin_popcountll(a[1]) + __builtin_popcountll(a[2]);
}

// The scoring runs in a copy for processors with a bit-count instruction, chosen when the
// program loads; elsewhere the bit count is a library call.
#if defined(__x86_64__) && defined(__GNUC__)
#define QV_WITH_POPCOUNT __attribute__((target_clones("popcnt", "default")))
#else
#define QV_WITH_POPCOUNT
#endif

// Bits 0 … n − 1 set.
Line lowBits(qint32 n) {
    Line m{};
    for (qint32 p = 0; p < n; ++p) setBit(m, p, true);
    return m;
}

// Rule 1 (N1 = 3 for five equal modules in a line, one more for each further one) and
// rule 3 (N3 = 40 for each dark-light-dark-light-dark pattern 1:1:3:1:1 of modules,
// 1011101, with four light modules before or after it; beyond the symbol lies the light
// quiet zone) over `n` lines. Bits at and above `size` must be 0.
QV_WITH_POPCOUNT qint32 linesPenalty(const Line* lines, qint32 n, qint32 size) {
    const Line pairs = lowBits(size - 1); // positions p with a neighbour p + 1
    qint32 score = 0;
    for (qint32 i = 0; i < n; ++i) {
        const Line& x = lines[i];
        // e: module p equals p + 1; w: p … p + 4 equal. A run of L ≥ 5 gives L − 4 bits of w
        // and one start: 3 + (L − 5) = (L − 4) + 2.
        const Line e = ~(x ^ down(x, 1)) & pairs;
        const Line w = e & down(e, 1) & down(e, 2) & down(e, 3);
        score += count(w) + 2 * count(w & ~up(w, 1));

        const Line pattern = x & ~down(x, 1) & down(x, 2) & down(x, 3) & down(x, 4) & ~down(x, 5) & down(x, 6);
        const Line lightBefore = ~(up(x, 1) | up(x, 2) | up(x, 3) | up(x, 4));
        const Line lightAfter = ~(down(x, 7) | down(x, 8) | down(x, 9) | down(x, 10));
        score += 40 * count(pattern & (lightBefore | lightAfter));
    }
    return score;
}

// All four rules; rows and columns of the same symbol.
QV_WITH_POPCOUNT qint32 packedPenalty(const Line* rows, const Line* cols, qint32 size) {
    qint32 score = linesPenalty(rows, size, size) + linesPenalty(cols, size, size);
    // Rule 2: N2 = 3 for every 2 × 2 block of one colour.
    const Line pairs = lowBits(size - 1);
    qint32 dark = 0;
    for (qint32 r = 0; r < size; ++r) {
        dark += count(rows[r]);
        if (r + 1 == size) break;
        const Line& a = rows[r];
        const Line& b = rows[r + 1];
        const Line same = ~(a ^ b) & ~(a ^ down(a, 1)) & ~(b ^ down(b, 1)) & pairs;
        score += 3 * count(same);
    }
    // Rule 4: N4 = 10 for every full 5 % the dark share lies away from 50 %.
    const qint32 total = size * size;
    score += 10 * (std::abs(20 * dark - 10 * total) / total);
    return score;
}

void pack(const std::vector<quint8>& m, qint32 size, std::vector<Line>& rows, std::vector<Line>& cols) {
    rows.assign(size_t(size), Line{});
    cols.assign(size_t(size), Line{});
    for (qint32 r = 0; r < size; ++r) {
        const quint8* row = &m[size_t(r) * size_t(size)];
        Line& line = rows[size_t(r)];
        const quint64 rowBit = quint64(1) << (r & 63);
        const size_t rowWord = size_t(r >> 6);
        for (qint32 c = 0; c < size; ++c) {
            const quint64 on = row[c] & 1;
            line[size_t(c >> 6)] |= on << (c & 63);
            cols[size_t(c)][rowWord] |= rowBit & (0 - on);
        }
    }
}

} // namespace

qint32 clsQRCode::GetQRPenalty(const std::vector<quint8>& matrix, qint32 size) {
    std::vector<Line> rows, cols;
    pack(matrix, size, rows, cols);
    return packedPenalty(rows.data(), cols.data(), size);
}

qint32 clsQRCode::chooseMask() {
    const qint32 n = m_size;
    if (m_patternVersion != m_version) {
        // The mask patterns over the data modules of this version, kept for the next symbol
        // of the same version (a batch draws many).
        std::vector<quint8> pattern(size_t(n) * size_t(n));
        m_maskRows.assign(size_t(8) * size_t(n), Line{});
        m_maskCols.assign(size_t(8) * size_t(n), Line{});
        std::vector<Line> rows, cols;
        for (qint32 k = 0; k < 8; ++k) {
            std::fill(pattern.begin(), pattern.end(), quint8(0));
            ApplyQRMask(pattern, k);
            pack(pattern, n, rows, cols);
            std::copy(rows.begin(), rows.end(), m_maskRows.begin() + qsizetype(k) * n);
            std::copy(cols.begin(), cols.end(), m_maskCols.begin() + qsizetype(k) * n);
        }
        m_patternVersion = m_version;
    }
    std::vector<Line> baseRows, baseCols;
    pack(m_matrix, n, baseRows, baseCols);
    const std::vector<std::pair<qint32, qint32>>& cells = formatCells();

    std::vector<Line> rows(static_cast<size_t>(n)), cols(static_cast<size_t>(n));
    qint32 best = -1, use = 0;
    for (qint32 k = 0; k < 8; ++k) {
        for (qint32 i = 0; i < n; ++i) {
            rows[size_t(i)] = baseRows[size_t(i)] ^ m_maskRows[size_t(k * n + i)];
            cols[size_t(i)] = baseCols[size_t(i)] ^ m_maskCols[size_t(k * n + i)];
        }
        const qint32 word = formatWord(k);
        for (size_t b = 0; b < cells.size(); ++b) {
            const bool on = (word >> (b % 15)) & 1;
            setBit(rows[size_t(cells[b].first)], cells[b].second, on);
            setBit(cols[size_t(cells[b].second)], cells[b].first, on);
        }
        const qint32 score = packedPenalty(rows.data(), cols.data(), n);
        if (best < 0 || score < best) best = score, use = k;
    }
    return use;
}

} // namespace qv
