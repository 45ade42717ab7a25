// The encoder without drawing: segmentation, version choice, codewords, matrix, masks.
#include "codes/clsQRCode.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

using namespace qv;

namespace {

// Reads a segment stream back into its bytes, independently of the writer: mode, count,
// data, until the terminator or the end. Count lengths of versions 1 to 9.
QByteArray readSegments(const std::vector<quint8>& bits, qint32 version, bool* ok) {
    // Count-field widths for the version; the branches below read index 0 for byte mode, 1 for
    // numeric, 2 for alphanumeric and 3 for kanji.
    const QRCountLengths L = clsQRCode::GetQRCountLengths(version);
    size_t pos = 0;
    // Reads n bits, most significant first. Past the end it supplies zeros instead of failing, so
    // a stream cut short still yields a value: with only the bits 1, 1 left, take(4) gives 0b1100.
    auto take = [&](int n) {
        quint32 v = 0;
        for (int k = 0; k < n; ++k) v = (v << 1) | (pos < bits.size() ? bits[pos++] : 0u);
        return v;
    };
    // Indexed by alphanumeric value, so ':' sits at 44, the value GetQRAlnumValue is checked
    // against further down.
    static const char alnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    QByteArray out;
    *ok = true;
    // A mode indicator needs four bits. Fewer left means the stream ended at the capacity with a
    // shortened terminator, which counts as a clean end.
    while (pos + 4 <= bits.size()) {
        const quint32 mode = take(4);
        // Mode 0 is the terminator.
        if (mode == 0) break;
        if (mode == 0b0001) {
            qint32 n = qint32(take(L.bits[1]));
            // Three digits take 10 bits, a trailing pair 7 and a single digit 4. rightJustified
            // restores leading zeros, so a group written as 12 reads back as "012".
            for (; n >= 3; n -= 3) out += QByteArray::number(take(10)).rightJustified(3, '0');
            if (n == 2) out += QByteArray::number(take(7)).rightJustified(2, '0');
            if (n == 1) out += QByteArray::number(take(4));
        } else if (mode == 0b0010) {
            qint32 n = qint32(take(L.bits[2]));
            for (; n >= 2; n -= 2) {
                const quint32 v = take(11);
                // A pair is stored as first * 45 + second in 11 bits. For "A1" that is 10 * 45 + 1
                // = 451; 451 / 45 = 10 gives 'A' and 451 % 45 = 1 gives '1'.
                out += alnum[v / 45];
                out += alnum[v % 45];
            }
            // An odd last character takes 6 bits.
            if (n == 1) out += alnum[take(6)];
        } else if (mode == 0b0100) {
            for (qint32 n = qint32(take(L.bits[0])); n > 0; --n) out += char(take(8));
        } else if (mode == 0b1000) {
            for (qint32 n = qint32(take(L.bits[3])); n > 0; --n) {
                const quint32 v = take(13);
                // A kanji value is high * 0xC0 + low in 13 bits. High values below 0x1F map back
                // to lead bytes from 0x81, the rest to lead bytes from 0xE0. For 0x93 0x5F: 3487 /
                // 192 = 18 and 18 + 0x81 = 0x93; 3487 % 192 = 31 and 31 + 0x40 = 0x5F.
                const quint32 hi = v / 0xC0, lo = v % 0xC0;
                out += char(hi + (hi < 0x1F ? 0x81 : 0xC1));
                out += char(lo + 0x40);
            }
        } else {
            *ok = false;
            // Any other indicator stops the read with ok false; the bytes gathered so far are
            // still returned.
            break;
        }
    }
    return out;
}

// Bits of a numeric segment of `digits` for versions 1 to 9, written here by hand.
std::vector<quint8> numericBits(const QByteArray& digits) {
    // Builds the stream without the class under test, so the terminator test has its own
    // reference.
    std::vector<quint8> bits;
    auto put = [&](quint32 v, int n) {
        for (int k = n - 1; k >= 0; --k) bits.push_back(quint8((v >> k) & 1));
    };
    // Mode 0001, then the count in 10 bits.
    put(1, 4);
    put(quint32(digits.size()), 10);
    for (qsizetype i = 0; i < digits.size(); i += 3) {
        const QByteArray g = digits.mid(i, 3);
        // Each group takes 10, 7 or 4 bits by its length. For 41 digits: 4 + 10 + 13 * 10 + 7 =
        // 151 bits, the figure in the 1-L terminator case.
        put(g.toUInt(), g.size() == 3 ? 10 : g.size() == 2 ? 7 : 4);
    }
    return bits;
}

std::vector<quint8> bytesOf(const std::vector<quint8>& bits) {
    // Packs bits most significant first into (size + 7) / 8 bytes. Nine bits give two bytes, the
    // second holding one bit and seven zeros.
    std::vector<quint8> out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] |= quint8(0x80 >> (i % 8));
    return out;
}

TEST(QRSegments, BytesOfTheText) {
    struct Case {
        QString text, encoding;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("中文 A1"), QStringLiteral("UTF-8"), QByteArray("\xe4\xb8\xad\xe6\x96\x87 A1")},
        {QStringLiteral("中文 A1"), QStringLiteral("ANSI"), QByteArray("\xd6\xd0\xce\xc4 A1")},
        // Only "UTF-8" as written asks for UTF-8; code page 936 lacks the emoji and Hangul.
        {QStringLiteral("中"), QStringLiteral("utf-8"), QByteArray("\xd6\xd0")},
        {QStringLiteral("x😀한y"), QStringLiteral("ANSI"), QByteArray("x??y")},
        {QString(), QStringLiteral("ANSI"), QByteArray()},
    };
    // As the cases show, only the exact name "UTF-8" yields UTF-8. Any other name, lowercase
    // included, goes through the local code page, where each character it cannot hold becomes a
    // single '?', a surrogate-pair emoji included. An empty text gives empty bytes.
    for (const Case& c : cases)
        EXPECT_EQ(clsQRCode::QRBytes(c.text, c.encoding), c.bytes) << c.text.toStdString() << " " << c.encoding.toStdString();
}

TEST(QRSegments, CostsOfTheCheapestSegmentation) {
    struct Case {
        QByteArray data;
        // Expected lengths leave out the 4-bit terminator, which the checks below add. "0123" is 4
        // + 10 + 10 + 4 = 28. "abc123456789" is a byte segment of 4 + 8 + 24 plus a numeric one of
        // 4 + 10 + 30 = 80. The kanji pair is 4 + 8 + 13 = 25.
        int bits; // without the terminator
    } cases[] = {
        {"0123", 28},
        {"A1", 24},
        {"abc123456789", 80},
        {QByteArray("\x93\x5F", 2), 25},
        {"", 0},
        {"HELLO WORLD", 4 + 9 + 5 * 11 + 6},
        {"a", 4 + 8 + 8},
        // Digits inside letters stay alphanumeric until a numeric run pays for its header.
        {"AB12CD", 4 + 9 + 3 * 11},
    };
    // For "AB12CD", splitting into AB, 12 and CD would cost 24 + 21 + 24 = 69 bits against 46 for
    // a single alphanumeric segment, so the cheapest result keeps one segment.
    clsQRCode qr;
    std::vector<quint8> bits;
    for (const Case& c : cases) {
        // Both values of the last flag must report the same length. The bits left by the second
        // call are then read back independently and must give the input.
        EXPECT_EQ(qr.GetQRSegments(bits, c.data, 1, true), c.bits + 4) << c.data.toHex().constData();
        EXPECT_EQ(qr.GetQRSegments(bits, c.data, 1, false), c.bits + 4) << c.data.toHex().constData();
        bool ok = false;
        EXPECT_EQ(readSegments(bits, 1, &ok), c.data);
        EXPECT_TRUE(ok);
    }
}

TEST(QRSegments, MixedTextsReadBackAndSegmentsStayWithinTheirCounts) {
    clsQRCode qr;
    std::vector<quint8> bits;
    const QByteArray kanji = QByteArray::fromHex("93fa967b8cea"); // three Shift-JIS pairs
    // Version 5 still uses the count widths of versions 1 to 9, so readSegments applies. 260 'q'
    // exceed the 255 an 8-bit byte count holds, and 1030 digits exceed the 1023 of a 10-bit
    // numeric count, so each run must be split into several segments of its mode.
    const QByteArray texts[] = {
        "abc123456789DEF:/x",
        kanji + "12345678901234" + kanji + "AB",
        QByteArray::fromHex("eb40ebbfebc0e040") + "9",  // 0xEB pairs below 0xC0 only
        QByteArray(300, '7') + QByteArray(260, 'q'),     // longer than one 8-bit byte count
        QByteArray(1030, '5'),                           // longer than one 10-bit numeric count
    };
    for (const QByteArray& t : texts) {
        const int n = qr.GetQRSegments(bits, t, 5, false);
        // The returned length equals the stream size, terminator included.
        EXPECT_EQ(n, int(bits.size()));
        // The other flag value must give the same count.
        EXPECT_EQ(n, qr.GetQRSegments(bits, t, 5, true));
        bool ok = false;
        EXPECT_EQ(readSegments(bits, 5, &ok), t) << t.left(20).toHex().constData();
        EXPECT_TRUE(ok);
    }
    // Kanji pair bounds: trail 0x5F is accepted and 0x3F is not. Lead 0xEA takes trails up to
    // 0xFF, while 0xEB takes them only up to 0xBF. Lead 0xA0 is outside the range.
    EXPECT_TRUE(clsQRCode::IsQRKanjiPair(0x93, 0x5F));
    EXPECT_TRUE(clsQRCode::IsQRKanjiPair(0xEA, 0xFF));
    EXPECT_TRUE(clsQRCode::IsQRKanjiPair(0xEB, 0xBF));
    EXPECT_FALSE(clsQRCode::IsQRKanjiPair(0xEB, 0xC0));
    EXPECT_FALSE(clsQRCode::IsQRKanjiPair(0x93, 0x3F));
    EXPECT_FALSE(clsQRCode::IsQRKanjiPair(0xA0, 0x80));
    EXPECT_EQ(clsQRCode::GetQRAlnumValue(':'), 44);
    // 'a' is in neither the numeric nor the alphanumeric set and has class 0.
    EXPECT_EQ(clsQRCode::GetQRCharClass('a'), 0);
}

TEST(QRTables, CapacitiesAlignmentAndSizes) {
    for (int v = 1; v <= 40; ++v) {
        // The raw data modules of the symbol, counted from its parts.
        const int size = clsQRCode::GetQRSize(v);
        // Version 1 has no alignment patterns.
        const int align = v == 1 ? 0 : clsQRCode::GetQRAlignPatternCount(v);
        // Subtracts three finders with their separators (8 * 8 each), both timing lines less their
        // overlap with the separators (size - 16 each), 31 for the two format copies and the dark
        // module, and 25 per alignment pattern. Version 1: 441 - 192 - 10 - 31 = 208 modules, 26
        // codewords.
        int modules = size * size - 3 * 64 - 2 * (size - 16) - 31 - 25 * align;
        // Alignment patterns lying on a timing line were subtracted whole but share five modules
        // with it; each timing line crosses GetQRAlignCount(v) - 2 of them.
        if (v >= 2) modules += 10 * (clsQRCode::GetQRAlignCount(v) - 2); // alignment on timing
        // Two version blocks of 6 * 3 modules. Version 7: 2025 - 192 - 58 - 31 - 150 + 10 - 36 =
        // 1568 modules, 196 codewords.
        if (v >= 7) modules -= 36;
        // Integer division drops the remainder bits. Version 2 leaves 359 modules: 44 codewords
        // and 7 spare bits.
        EXPECT_EQ(clsQRCode::GetQRTotalCodewords(v), modules / 8) << v;
        for (int level = 1; level <= 4; ++level) {
            const int blocks = clsQRCode::GetQRBlockCount(v, level);
            const int data = clsQRCode::GetQRDataCodewords(v, level);
            // Every block gets at least one data codeword. A long block, data / blocks + 1, plus
            // its error-correction codewords stays within the 255 of one Reed–Solomon block over
            // GF(256).
            EXPECT_GT(data / blocks, 0);
            EXPECT_LE(data / blocks + 1 + clsQRCode::GetQRBlockECCodewords(v, level), 255);
        }
    }
    // Capacities (bytes at L) that fix the blocks of several versions together.
    EXPECT_EQ(clsQRCode::GetQRDataCodewords(1, 1), 19);
    // Levels 1 to 4 are L, M, Q and H, as the cases of the terminator test name them.
    EXPECT_EQ(clsQRCode::GetQRDataCodewords(10, 2), 216);
    EXPECT_EQ(clsQRCode::GetQRDataCodewords(27, 3), 808);
    EXPECT_EQ(clsQRCode::GetQRDataCodewords(40, 1), 2956);
    EXPECT_EQ(clsQRCode::GetQRDataCodewords(40, 4), 1276);
    EXPECT_EQ(clsQRCode::GetQRAlignPositions(2), (std::vector<qint32>{6, 18}));
    EXPECT_EQ(clsQRCode::GetQRAlignPositions(7), (std::vector<qint32>{6, 22, 38}));
    EXPECT_EQ(clsQRCode::GetQRAlignPositions(32), (std::vector<qint32>{6, 34, 60, 86, 112, 138}));
    EXPECT_EQ(clsQRCode::GetQRAlignPositions(36), (std::vector<qint32>{6, 24, 50, 76, 102, 128, 154}));
    EXPECT_EQ(clsQRCode::GetQRAlignPositions(40), (std::vector<qint32>{6, 30, 58, 86, 114, 142, 170}));
    EXPECT_EQ(clsQRCode::GetQRAlignCount(1), 1);
    EXPECT_EQ(clsQRCode::GetQRAlignPatternCount(1), 0);
    // Version 7 has three positions, which make nine crossings; less the three under finder
    // patterns, that leaves six.
    EXPECT_EQ(clsQRCode::GetQRAlignPatternCount(7), 6);
    // Five format bits give a 10-bit remainder and version 7 gives a 12-bit one. 7 << 12 | 0xC94 =
    // 0x07C94, the version word read off the matrix later.
    EXPECT_EQ(clsQRCode::GetBCHRemainder(0b00101, 0x537, 0x400, 10), 0b0011011100);
    EXPECT_EQ(clsQRCode::GetBCHRemainder(7, 0x1F25, 0x1000, 12), 0xC94);
}

TEST(QRMatrix, VersionsLevelsAndCodewords) {
    clsQRCode qr;
    struct Case {
        QByteArray data;
        int version, level, mask;
        int expectVersion, expectLevel, expectMask; // version 0: fails
    } cases[] = {
        {QByteArray(17, '1'), 0, 4, 0, 1, 4, 0},
        {QByteArray(18, '1'), 0, 4, 0, 2, 4, 0},
        {QByteArray(2953, 'a'), 0, 1, 0, 40, 1, 0},
        {QByteArray(2954, 'a'), 0, 1, 0, 0, 0, 0},
        {QByteArray(2954, 'a'), 40, 1, 0, 0, 0, 0},
        {"x", -1, 2, 0, 0, 0, 0},
        {"x", 41, 2, 0, 1, 2, 0},
        {"x", 0, 0, 8, 1, 2, 0},
        {"x", 0, 5, -7, 1, 2, 0},
        {"x", 12, 3, 5, 12, 3, 5},
        {QByteArray(100, 'Z'), 3, 2, 0, 0, 0, 0}, // too much for the version given
        {QByteArray(7089, '9'), 0, 1, 0, 40, 1, 0},
        {QByteArray(7090, '9'), 0, 1, 0, 0, 0, 0},
    };
    // As the cases show, version 0 picks the smallest version that fits. -1 fails, while 41 ends
    // at version 1 as automatic would. Levels outside 1 to 4 become 2, and masks outside 0 to 7
    // become 0. 17 digits fill 1-H and 18 need version 2. 2953 bytes and 7089 digits are the 40-L
    // limits; one more fails, also when version 40 is given.
    for (const Case& c : cases) {
        // One encoder serves every case; after a failure QRVersion reads 0.
        const bool ok = qr.EncodeQRMatrix(c.data, c.version, c.level, c.mask);
        const QByteArray what = c.data.left(8) + " v" + QByteArray::number(c.version);
        EXPECT_EQ(ok, c.expectVersion != 0) << what.constData();
        EXPECT_EQ(qr.QRVersion(), c.expectVersion) << what.constData();
        if (!ok) continue;
        // The side is 4 * version + 17: 21 for version 1, 45 for version 7.
        EXPECT_EQ(qr.QRMatrixSize(), 4 * c.expectVersion + 17);
        EXPECT_EQ(qr.QRLevel(), c.expectLevel);
        EXPECT_EQ(qr.QRMask(), c.expectMask);
    }

    ASSERT_TRUE(qr.EncodeQRMatrix("01234567", 0, 2, 0));
    EXPECT_EQ(qr.QRVersion(), 1);
    // "01234567" at 1-M is 0001, the count 8 in 10 bits, and the groups 012, 345 and 67: 41 bits.
    // The terminator and three zero bits make six bytes, then alternating 236 and 17 fill the rest
    // up to 16.
    EXPECT_EQ(qr.QRDataCodewords(),
              (std::vector<quint8>{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17}));
    // 1-M has a single block, so the 10 error-correction codewords directly follow the 16 data
    // codewords, 26 in all.
    const std::vector<quint8>& all = qr.QRFinalCodewords();
    EXPECT_EQ(std::vector<quint8>(all.begin() + 16, all.end()),
              (std::vector<quint8>{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));

    // The empty text: terminator, zero bits to the byte, pads.
    ASSERT_TRUE(qr.EncodeQRMatrix("", 0, 2, 0));
    EXPECT_EQ(qr.QRVersion(), 1);
    // Four terminator bits and four zero bits make the 0 byte; fifteen pads follow, starting with
    // 236.
    EXPECT_EQ(qr.QRDataCodewords(),
              (std::vector<quint8>{0, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236}));
}

TEST(QRMatrix, TerminatorAtTheCapacity) {
    clsQRCode qr;
    struct Case {
        int digits, version, level, left; // left: bits of the capacity after the data
    } cases[] = {
        {34, 1, 2, 0}, // 128 of 128 bits at 1-M: no terminator, no pad
        {41, 1, 1, 1}, // 151 of 152 bits at 1-L: one bit of the terminator
        {48, 2, 3, 2}, // 174 of 176 bits at 2-Q: two bits of it
        {26, 1, 3, 3}, // 101 of 104 bits at 1-Q: three bits of it
        {15, 1, 4, 8}, // 64 of 72 bits at 1-H: the whole terminator, then a pad
    };
    for (const Case& c : cases) {
        // Prefixes of one digit string; only the length matters to the bit counts.
        const QByteArray digits = QByteArray("31415926535897932384626433832795028841971693993751").left(c.digits);
        ASSERT_TRUE(qr.EncodeQRMatrix(digits, c.version, c.level, 0)) << c.digits;
        std::vector<quint8> bits = numericBits(digits);
        const size_t capacity = size_t(clsQRCode::GetQRDataCodewords(c.version, c.level)) * 8;
        // The hand-built stream must leave exactly the gap each case names.
        ASSERT_EQ(capacity - bits.size(), size_t(c.left)) << c.digits;
        // The terminator is up to four zero bits, shortened at the capacity: 151 bits at 1-L grow
        // to 152.
        bits.resize(std::min(capacity, bits.size() + 4), 0); // the terminator, cut at the end
        while (bits.size() % 8) bits.push_back(0);
        std::vector<quint8> expect = bytesOf(bits);
        // XOR with 0xEC ^ 0x11 flips between the two pads, starting with 0xEC.
        for (quint8 pad = 0xEC; expect.size() < capacity / 8; pad ^= 0xEC ^ 0x11) expect.push_back(pad);
        EXPECT_EQ(qr.QRDataCodewords(), expect) << c.digits;
    }
}

TEST(QRMatrix, FunctionPatternsAndFormatWord) {
    clsQRCode qr;
    // Version 7, level M, mask 3; the text must fit 7-M.
    ASSERT_TRUE(qr.EncodeQRMatrix("VERSION SEVEN CARRIES ITS NUMBER IN TWO BLOCKS OF EIGHTEEN BITS", 7, 2, 3));
    const int n = qr.QRMatrixSize();
    ASSERT_EQ(n, 45);
    // Finder rings and centres, separators, timing, the dark module.
    for (int k = 0; k < 7; ++k) {
        // Rows 0 and 6 and columns 0 and n - 1 cross the outer rings of the finders. Row 7, column
        // 7 and row n - 8 are separators and stay light.
        EXPECT_TRUE(qr.QRModule(0, k) && qr.QRModule(6, k) && qr.QRModule(k, 0) && qr.QRModule(k, n - 1));
        EXPECT_FALSE(qr.QRModule(7, k) || qr.QRModule(k, 7) || qr.QRModule(n - 8, k));
    }
    // Finder centres.
    EXPECT_TRUE(qr.QRModule(3, 3) && qr.QRModule(n - 4, 3) && qr.QRModule(3, n - 4));
    // Inside a finder's light ring.
    EXPECT_FALSE(qr.QRModule(1, 1));
    for (int i = 8; i < n - 8; ++i) {
        // Timing patterns run between the separators and are dark on even indices.
        EXPECT_EQ(qr.QRModule(6, i), i % 2 == 0) << i;
        EXPECT_EQ(qr.QRModule(i, 6), i % 2 == 0) << i;
    }
    // The dark module sits at (4 * version + 9, 8), here (37, 8).
    EXPECT_TRUE(qr.QRModule(n - 8, 8));
    // An alignment pattern at (22, 22): dark centre, light ring, dark border.
    EXPECT_TRUE(qr.QRModule(22, 22));
    EXPECT_FALSE(qr.QRModule(21, 22));
    EXPECT_TRUE(qr.QRModule(20, 22));
    // Version 7's word 0x07C94, bit k + 3j at row n − 11 + k, column j.
    const int word = 0x07C94;
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 3; ++k) {
            // The lower-left block holds six columns of three rows; the upper-right block is its
            // transpose.
            EXPECT_EQ(qr.QRModule(n - 11 + k, j), bool((word >> (k + 3 * j)) & 1));
            EXPECT_EQ(qr.QRModule(j, n - 11 + k), bool((word >> (k + 3 * j)) & 1));
        }
    // Level M, mask 3: 00 011, its BCH bits, XOR 0x5412; both copies.
    const int format = 0b101101101001011;
    // First copy: bits 0 to 5 run down column 8, bit 6 skips the timing row to row 7, bits 7 and 8
    // sit at the corner, and bits 9 to 14 run along row 8 leftwards from column 5, skipping column
    // 6.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(qr.QRModule(i, 8), bool((format >> i) & 1)) << i;
    EXPECT_EQ(qr.QRModule(7, 8), bool((format >> 6) & 1));
    EXPECT_EQ(qr.QRModule(8, 8), bool((format >> 7) & 1));
    EXPECT_EQ(qr.QRModule(8, 7), bool((format >> 8) & 1));
    for (int i = 9; i < 15; ++i) EXPECT_EQ(qr.QRModule(8, 14 - i), bool((format >> i) & 1)) << i;
    // Second copy: bits 0 to 7 run along row 8 from the right edge, and bits 8 to 14 run down
    // column 8 from row n - 7, below the dark module.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(qr.QRModule(8, n - 1 - i), bool((format >> i) & 1)) << i;
    for (int i = 8; i < 15; ++i) EXPECT_EQ(qr.QRModule(n - 15 + i, 8), bool((format >> i) & 1)) << i;
}

std::vector<quint8> checkerboard(int n) {
    // Dark where row + column is even. It has no runs, blocks or finder shapes, so it scores 0 and
    // any row written over it carries the whole score.
    std::vector<quint8> m(size_t(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m[size_t(r * n + c)] = (r + c) % 2 == 0;
    return m;
}

TEST(QRMatrix, PenaltyRules) {
    struct Case {
        const char* name;
        int size;
        const char* firstRow; // over a checkerboard; null: a plain matrix
        int light;            // plain matrix colour
        // Each score is the sum of the four rules. All light: each of 21 rows and 21 columns is
        // one run scoring 3 + 16 = 19, the 400 two-by-two blocks score 3 each, and full imbalance
        // scores 100. Finder-like row: 40 for the pattern with four light modules before it, plus
        // 8 for the run of ten light (3 + 5). Twice as wide: runs of eight light and six dark give
        // 6 + 4. The last row has the shape with neither side all light, so it scores 0.
        int score;
    } cases[] = {
        {"all light", 21, nullptr, 0, 2 * 21 * 19 * 1 + 0 + 20 * 20 * 3 + 100},
        {"all dark", 21, nullptr, 1, 2 * 21 * 19 + 20 * 20 * 3 + 100},
        {"checkerboard", 21, "", 0, 0},
        {"finder-like with light before", 21, "000010111010000000000", 0, 40 + 8},
        {"twice as wide: no module pattern", 25, "0000000011001111110011000", 0, 6 + 4},
        {"light after it", 21, "101010101010111010000", 0, 40},
        {"at the edge, the quiet zone after it", 21, "101010101010101011101", 0, 40},
        {"no light either side", 21, "010101010111010101010", 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<quint8> m;
        if (!c.firstRow) {
            m.assign(size_t(c.size * c.size), quint8(c.light));
        } else {
            m = checkerboard(c.size);
            // Only the first row is replaced.
            for (int k = 0; c.firstRow[k]; ++k) m[size_t(k)] = c.firstRow[k] == '1';
        }
        EXPECT_EQ(clsQRCode::GetQRPenalty(m, c.size), c.score) << c.name;
    }
}

TEST(QRMatrix, AutomaticMaskTakesTheLowestScore) {
    clsQRCode qr;
    const QByteArray texts[] = {"https://example.com/quorvilla?id=12345", QByteArray(60, 'A'), "0"};
    for (const QByteArray& t : texts) {
        int best = -1, bestMask = -1;
        // Scores every fixed mask with the same penalty function.
        for (int k = 0; k < 8; ++k) {
            ASSERT_TRUE(qr.EncodeQRMatrix(t, 0, 2, k));
            std::vector<quint8> m;
            for (int r = 0; r < qr.QRMatrixSize(); ++r)
                for (int c = 0; c < qr.QRMatrixSize(); ++c) m.push_back(qr.QRModule(r, c));
            const int score = clsQRCode::GetQRPenalty(m, qr.QRMatrixSize());
            // A strict less-than keeps the lowest mask on a tie, so the automatic choice must
            // break ties the same way.
            if (best < 0 || score < best) best = score, bestMask = k;
        }
        ASSERT_TRUE(qr.EncodeQRMatrix(t, 0, 2, QRMaskAutomatic));
        EXPECT_EQ(qr.QRMask(), bestMask) << t.constData();
    }
    // Choice 0 is automatic, 1 to 8 map to masks 0 to 7, and anything else maps to 0.
    EXPECT_EQ(QRMaskFromChoice(0), QRMaskAutomatic);
    EXPECT_EQ(QRMaskFromChoice(1), 0);
    EXPECT_EQ(QRMaskFromChoice(4), 3);
    EXPECT_EQ(QRMaskFromChoice(8), 7);
    EXPECT_EQ(QRMaskFromChoice(9), 0);
    EXPECT_EQ(QRMaskFromChoice(-1), 0);
}

} // namespace
