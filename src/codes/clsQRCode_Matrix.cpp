// From bytes to the finished module matrix: version, pads, blocks and error correction,
// function patterns, data placement, masks, format and version information.
#include "codes/clsQRCode.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// Two level bits by level number, L 01, M 00, Q 11, H 10; index 0 is unused because levels start
// at 1.
constexpr qint32 FormatLevelBits[5] = {0, 0b01, 0b00, 0b11, 0b10}; // by level 1 L … 4 H

// K is the mask number; mask 0, (r + c) even, is the final branch, which any other K also reaches.
template <int K> bool maskBit(qint32 r, qint32 c) {
    if constexpr (K == 1) return r % 2 == 0;
    else if constexpr (K == 2) return c % 3 == 0;
    else if constexpr (K == 3) return (r + c) % 3 == 0;
    else if constexpr (K == 4) return (r / 2 + c / 3) % 2 == 0;
    else if constexpr (K == 5) return (r * c) % 2 + (r * c) % 3 == 0;
    else if constexpr (K == 6) return ((r * c) % 2 + (r * c) % 3) % 2 == 0;
    else if constexpr (K == 7) return ((r + c) % 2 + (r * c) % 3) % 2 == 0;
    else return (r + c) % 2 == 0;
}

template <int K> void xorMask(std::vector<quint8>& m, const std::vector<quint8>& function, qint32 n) {
    for (qint32 r = 0; r < n; ++r) {
        const size_t row = size_t(r) * size_t(n);
        // !function is 1 only on data modules, so function patterns stay as drawn; the mask is a
        // template argument so no switch runs per module.
        for (qint32 c = 0; c < n; ++c)
            m[row + size_t(c)] ^= quint8(!function[row + size_t(c)] & maskBit<K>(r, c));
    }
}

} // namespace

// Shifting and XORing the polynomial whenever topBit appears is long division over GF(2), leaving
// the remainder of value shifted left by steps.
qint32 clsQRCode::GetBCHRemainder(qint32 value, qint32 polynomial, qint32 topBit, qint32 steps) {
    qint32 r = value;
    for (qint32 k = 0; k < steps; ++k) {
        r <<= 1;
        if (r & topBit) {
            r ^= polynomial;
            r &= topBit - 1;
        }
    }
    return r & (topBit - 1);
}

void clsQRCode::DrawQRFunctionPatterns() {
    const qint32 n = m_size;
    auto set = [&](qint32 r, qint32 c, bool dark) {
        // Cells off the symbol are dropped, which trims the separator rows and columns at −1 and 7
        // that fall outside the edge.
        if (r < 0 || c < 0 || r >= n || c >= n) return;
        m_matrix[size_t(r) * size_t(n) + size_t(c)] = dark ? 1 : 0;
        m_function[size_t(r) * size_t(n) + size_t(c)] = 1;
    };
    // Finder patterns with their separators.
    const qint32 corners[3][2] = {{0, 0}, {0, n - 7}, {n - 7, 0}};
    for (const auto& corner : corners)
        for (qint32 dr = -1; dr <= 7; ++dr)
            for (qint32 dc = -1; dc <= 7; ++dc) {
                // Within the 7 × 7 square the outer ring and the 3 × 3 core are dark; the ring
                // between and the separator band are light.
                const bool inside = dr >= 0 && dr <= 6 && dc >= 0 && dc <= 6;
                const bool ring = dr == 0 || dr == 6 || dc == 0 || dc == 6;
                const bool core = dr >= 2 && dr <= 4 && dc >= 2 && dc <= 4;
                set(corner[0] + dr, corner[1] + dc, inside && (ring || core));
            }
    // Timing patterns.
    for (qint32 i = 8; i < n - 8; ++i) {
        set(6, i, i % 2 == 0);
        set(i, 6, i % 2 == 0);
    }
    // Alignment patterns, except where they would cover a finder.
    const std::vector<qint32> pos = GetQRAlignPositions(m_version);
    const qint32 k = qint32(pos.size());
    for (qint32 i = 0; i < k; ++i)
        for (qint32 j = 0; j < k; ++j) {
            // The three corners that coincide with finders are skipped; with two centres only the
            // pattern at the larger one on both axes is drawn.
            if ((i == 0 && j == 0) || (i == 0 && j == k - 1) || (i == k - 1 && j == 0)) continue;
            for (qint32 dr = -2; dr <= 2; ++dr)
                for (qint32 dc = -2; dc <= 2; ++dc)
                    set(pos[size_t(i)] + dr, pos[size_t(j)] + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
        }
    // Format areas (written last, with the mask) and the dark module.
    for (qint32 i = 0; i <= 8; ++i) {
        // Skipping 6 keeps the timing modules at (8, 6) and (6, 8) dark.
        if (i != 6) {
            set(8, i, false);
            set(i, 8, false);
        }
    }
    for (qint32 i = 0; i < 8; ++i) set(8, n - 1 - i, false);
    for (qint32 i = 0; i < 7; ++i) set(n - 1 - i, 8, false);
    set(n - 8, 8, true);
    drawVersionBits();
}

void clsQRCode::drawVersionBits() {
    if (m_version < 7) return;
    const qint32 n = m_size;
    // Six version bits above a 12-bit remainder make 18 bits; version 7 gives 7 << 12 plus its
    // remainder.
    const qint32 word = (m_version << 12) | GetBCHRemainder(m_version, 0x1F25, 0x1000, 12);
    for (qint32 j = 0; j < 6; ++j)
        for (qint32 k = 0; k < 3; ++k) {
            // Bit k + 3j goes to row n − 11 + k, column j at bottom left and to its mirror at top
            // right, so both blocks read alike.
            const quint8 bit = quint8((word >> (k + 3 * j)) & 1);
            const size_t a = size_t(n - 11 + k) * size_t(n) + size_t(j);
            const size_t b = size_t(j) * size_t(n) + size_t(n - 11 + k);
            m_matrix[a] = m_matrix[b] = bit;
            m_function[a] = m_function[b] = 1;
        }
}

qint32 clsQRCode::formatWord(qint32 mask) const {
    const qint32 data = (FormatLevelBits[m_level] << 3) | mask;
    // Two level bits and three mask bits gain the 10-bit remainder and are then XORed with 0x5412;
    // level M with mask 5 starts from data 5.
    return ((data << 10) | GetBCHRemainder(data, 0x537, 0x400, 10)) ^ 0x5412;
}

const std::vector<std::pair<qint32, qint32>>& clsQRCode::formatCells() {
    // Cached by size: sizes start at 21, so the initial 0 always rebuilds.
    if (m_formatCellsSize == m_size) return m_formatCells;
    const qint32 n = m_size;
    auto& cells = m_formatCells;
    cells.clear();
    // Beside the top-left finder, bits 0 to 14.
    for (qint32 i = 0; i <= 5; ++i) cells.emplace_back(i, 8);
    cells.emplace_back(7, 8);
    cells.emplace_back(8, 8);
    cells.emplace_back(8, 7);
    // Bits 9 to 14 run along row 8 from column 5 to column 0, past the timing column.
    for (qint32 i = 9; i < 15; ++i) cells.emplace_back(8, 14 - i);
    // The second copy, split between the other two finders.
    for (qint32 i = 0; i < 8; ++i) cells.emplace_back(8, n - 1 - i);
    for (qint32 i = 8; i < 15; ++i) cells.emplace_back(n - 15 + i, 8);
    m_formatCellsSize = n;
    return cells;
}

void clsQRCode::drawFormatBits(std::vector<quint8>& m, qint32 mask) {
    const qint32 n = m_size;
    const qint32 word = formatWord(mask);
    const auto& cells = formatCells();
    // b % 15 repeats bits 0 to 14 over the second copy's cells.
    for (size_t b = 0; b < cells.size(); ++b)
        m[size_t(cells[b].first) * size_t(n) + size_t(cells[b].second)] = quint8((word >> (b % 15)) & 1);
    m[size_t(n - 8) * size_t(n) + 8] = 1;
}

void clsQRCode::prepareLayout() {
    // The layout depends on the version only, so m_function and m_dataOrder are reused and only
    // the matrix is reset; the initial 0 matches no version.
    if (m_layoutVersion == m_version) {
        m_matrix = m_layoutMatrix;
        return;
    }
    const qint32 n = m_size;
    m_matrix.assign(size_t(n) * size_t(n), 0);
    m_function.assign(size_t(n) * size_t(n), 0);
    DrawQRFunctionPatterns();
    m_layoutMatrix = m_matrix;
    // The data modules in the order the bits fill them: two-module columns from the right,
    // upward and downward in turn, the right module first, the timing column skipped.
    m_dataOrder.clear();
    for (qint32 right = n - 1; right >= 1; right -= 2) {
        // The pair left of the timing column is 5 and 4, so n = 21 walks 20, 18, …, 8, then 5, 3,
        // 1.
        if (right == 6) right = 5;
        // Taking the direction from right + 1 keeps the alternation across the jump: 20 upward, 18
        // downward, 8 upward, 5 downward, 3 upward, 1 downward.
        const bool upward = ((right + 1) & 2) == 0;
        for (qint32 v = 0; v < n; ++v) {
            const qint32 r = upward ? n - 1 - v : v;
            for (qint32 j = 0; j < 2; ++j) {
                const quint32 idx = quint32(r * n + right - j);
                if (!m_function[idx]) m_dataOrder.push_back(idx);
            }
        }
    }
    m_layoutVersion = m_version;
}

void clsQRCode::placeData() {
    const size_t totalBits = std::min(m_finalCodewords.size() * 8, m_dataOrder.size());
    for (size_t i = 0; i < totalBits; ++i)
        m_matrix[m_dataOrder[i]] = quint8((m_finalCodewords[i >> 3] >> (7 - (i & 7))) & 1);
    // Remainder modules past the last codeword stay light.
    for (size_t i = totalBits; i < m_dataOrder.size(); ++i) m_matrix[m_dataOrder[i]] = 0;
}

qint32 clsQRCode::ApplyQRMask(std::vector<quint8>& m, qint32 mask) const {
    // The mask actually applied is returned, so the format word names it too.
    if (mask < 0 || mask > 7) mask = 0;
    const qint32 n = m_size;
    switch (mask) {
    case 1: xorMask<1>(m, m_function, n); break;
    case 2: xorMask<2>(m, m_function, n); break;
    case 3: xorMask<3>(m, m_function, n); break;
    case 4: xorMask<4>(m, m_function, n); break;
    case 5: xorMask<5>(m, m_function, n); break;
    case 6: xorMask<6>(m, m_function, n); break;
    case 7: xorMask<7>(m, m_function, n); break;
    default: xorMask<0>(m, m_function, n); break;
    }
    return mask;
}

void clsQRCode::buildCodewords(const std::vector<quint8>& stream, qint32 bitCount) {
    const qint32 v = m_version;
    const qint32 dataCount = GetQRDataCodewords(v, m_level);
    // Terminator cut to the capacity, zero bits to a whole byte, then the pad codewords.
    m_dataCodewords.assign(size_t(dataCount), 0);
    // A stream of 154 bits, terminator included, in 19 data codewords is cut to 152, keeping 2 of
    // the 4 terminator bits.
    const qint32 used = std::min(bitCount, dataCount * 8);
    std::copy(stream.begin(), stream.begin() + (used + 7) / 8, m_dataCodewords.begin());
    // used % 8 = 3 keeps the top three bits: 0xFF00 >> 3 is 0x1FE0, whose low byte is 0xE0.
    if (used % 8) m_dataCodewords[size_t(used / 8)] &= quint8(0xFF00 >> (used % 8));
    for (qint32 k = (used + 7) / 8, pad = 0; k < dataCount; ++k, pad ^= 1) m_dataCodewords[size_t(k)] = pad ? 0x11 : 0xEC;

    const qint32 blocks = GetQRBlockCount(v, m_level);
    const qint32 ec = GetQRBlockECCodewords(v, m_level);
    const qint32 shortLen = dataCount / blocks;
    const qint32 longCount = dataCount % blocks; // the last blocks are one longer
    const qint32 longLen = shortLen + (longCount ? 1 : 0);
    if (!m_rs) m_rs = std::make_unique<clsReedSolomon>();
    m_rs->InitReedSolomon(longLen, ec, m_field, 0, 0);

    m_finalCodewords.assign(size_t(GetQRTotalCodewords(v)), 0);
    std::vector<quint8>& code = m_scratch;
    std::vector<quint8> checks(size_t(blocks) * size_t(ec));
    std::vector<qint32> starts(size_t(blocks) + 1, 0);
    for (qint32 b = 0; b < blocks; ++b)
        starts[size_t(b) + 1] = starts[size_t(b)] + shortLen + (b >= blocks - longCount ? 1 : 0);
    for (qint32 b = 0; b < blocks; ++b) {
        const qint32 len = starts[size_t(b) + 1] - starts[size_t(b)];
        code.assign(size_t(ec + longLen), 0);
        // The first codeword of the block at the highest power; a short block leaves the
        // top one 0.
        for (qint32 k = 0; k < len; ++k) code[size_t(ec + len - 1 - k)] = m_dataCodewords[size_t(starts[size_t(b)] + k)];
        m_rs->EncodeECC(std::span<quint8>(code));
        for (qint32 k = 0; k < ec; ++k) checks[size_t(b) * size_t(ec) + size_t(k)] = code[size_t(ec - 1 - k)];
    }
    size_t out = 0;
    // Short blocks have no codeword in the last column: with 15, 15, 16, 16, column 15 takes only
    // blocks 2 and 3.
    for (qint32 col = 0; col < longLen; ++col)
        for (qint32 b = 0; b < blocks; ++b)
            if (col < starts[size_t(b) + 1] - starts[size_t(b)])
                m_finalCodewords[out++] = m_dataCodewords[size_t(starts[size_t(b)] + col)];
    for (qint32 col = 0; col < ec; ++col)
        for (qint32 b = 0; b < blocks; ++b) m_finalCodewords[out++] = checks[size_t(b) * size_t(ec) + size_t(col)];
}

bool clsQRCode::EncodeQRMatrix(const QByteArray& data, qint32 version, qint32 level, qint32 mask) {
    m_version = 0;
    m_size = 0;
    m_matrix.clear();
    if (version < 0) return false;
    m_level = (level >= 1 && level <= 4) ? level : 2;

    // One segmentation per group of versions that share their count lengths; the one of
    // the version chosen is then written.
    qint32 chosen = 0;
    if (version == 0 || version > 40) {
        static constexpr qint32 groups[3][2] = {{1, 9}, {10, 26}, {27, 40}};
        for (const auto& g : groups) {
            // Count lengths are fixed within a group, so one cost serves all its versions; the 4
            // terminator bits are left out because they may be cut.
            const qint32 need = segmentCost(data, g[0]) - 4;
            // The smallest version of the first group that holds the data wins.
            for (qint32 v = g[0]; v <= g[1] && !chosen; ++v)
                if (8 * GetQRDataCodewords(v, m_level) >= need) chosen = v;
            if (chosen) break;
        }
    } else if (8 * GetQRDataCodewords(version, m_level) >= segmentCost(data, version) - 4) {
        chosen = version;
    }
    if (!chosen) return false;

    m_version = chosen;
    m_size = GetQRSize(chosen);
    // writeSegmentBytes reuses the segmentation left by the last segmentCost, which was for the
    // chosen version's group.
    const qint32 bitCount = writeSegmentBytes(m_bits, data, chosen);
    buildCodewords(m_bits, bitCount);

    prepareLayout();
    placeData();

    // chooseMask scores the masks against the placed data, still unmasked in m_matrix.
    const qint32 use = mask == QRMaskAutomatic ? chooseMask() : (mask >= 0 && mask <= 7) ? mask : 0;
    m_mask = ApplyQRMask(m_matrix, use);
    // Format bits go in after masking: they carry the mask number and, being function modules, are
    // never masked.
    drawFormatBits(m_matrix, m_mask);
    return true;
}

} // namespace qv
