// The fixed tables of the symbol: codewords per version, error-correction blocks and
// codewords per block by version and level, alignment-pattern spacing.
#include "codes/clsQRCode.h"

namespace qv {

namespace {

constexpr qint16 TotalCodewords[41] = {
    0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
    581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
    1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

// Levels in the order L, M, Q, H; versions 1 to 40.
constexpr quint8 ECCodewordsPerBlock[4][40] = {
    {7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

constexpr quint8 BlockCount[4][40] = {
    {1,  1,  1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8,  9,  9,  10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Distance between neighbouring alignment centres after the first (6), counted back from
// the last (size − 7); 0 where there is at most one centre besides 6.
constexpr quint8 AlignSpacing[41] = {
    0,  0,  0,  0,  0,  0,  0,  16, 18, 20, 22, 24, 26, 28, 20, 22, 24, 24, 26, 28, 28,
    22, 24, 24, 26, 26, 28, 28, 24, 24, 26, 26, 26, 28, 28, 24, 26, 26, 26, 28, 28};

bool validVersion(qint32 v) { return v >= 1 && v <= 40; }
qint32 levelIndex(qint32 level) { return (level >= 1 && level <= 4) ? level - 1 : 1; }

} // namespace

qint32 clsQRCode::GetQRTotalCodewords(qint32 version) {
    return validVersion(version) ? TotalCodewords[version] : 0;
}

qint32 clsQRCode::GetQRBlockCount(qint32 version, qint32 level) {
    return validVersion(version) ? BlockCount[levelIndex(level)][version - 1] : 0;
}

qint32 clsQRCode::GetQRBlockECCodewords(qint32 version, qint32 level) {
    return validVersion(version) ? ECCodewordsPerBlock[levelIndex(level)][version - 1] : 0;
}

qint32 clsQRCode::GetQRDataCodewords(qint32 version, qint32 level) {
    return GetQRTotalCodewords(version) - GetQRBlockCount(version, level) * GetQRBlockECCodewords(version, level);
}

qint32 clsQRCode::GetQRAlignCount(qint32 version) { return version > 1 ? version / 7 + 2 : 1; }

qint32 clsQRCode::GetQRAlignPatternCount(qint32 version) {
    if (version <= 1) return 0;
    const qint32 n = GetQRAlignCount(version);
    return n * n - 3;
}

std::vector<qint32> clsQRCode::GetQRAlignPositions(qint32 version) {
    std::vector<qint32> out;
    if (!validVersion(version) || version == 1) return out;
    const qint32 n = GetQRAlignCount(version);
    out.resize(size_t(n));
    out[0] = 6;
    qint32 pos = GetQRSize(version) - 7;
    for (qint32 i = n - 1; i >= 1; --i, pos -= AlignSpacing[version]) out[size_t(i)] = pos;
    return out;
}

} // namespace qv
