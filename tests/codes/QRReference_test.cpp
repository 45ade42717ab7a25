// The finished matrices beside libqrencode's for the same segments, version and level:
// module by module, function patterns, format and version information, the interleaved
// blocks and the remainder bits included. zbar's error correction would read a symbol
// with a few wrong modules all the same; this comparison does not.
#include "codes/clsQRCode.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <qrencode.h>
#include <vector>

using namespace qv;

namespace {

struct Segment {
    QRencodeMode mode;
    QByteArray data;
};

// libqrencode's symbol of exactly these segments, or an empty matrix (1 dark).
std::vector<quint8> reference(const std::vector<Segment>& segments, int version, QRecLevel level, int* size) {
    QRinput* input = QRinput_new2(version, level);
    for (const Segment& s : segments)
        if (QRinput_append(input, s.mode, int(s.data.size()), reinterpret_cast<const unsigned char*>(s.data.constData())))
            ADD_FAILURE() << "libqrencode refused a segment";
    QRcode* code = QRcode_encodeInput(input);
    QRinput_free(input);
    std::vector<quint8> out;
    *size = 0;
    if (!code) return out;
    if (code->version == version) {
        *size = code->width;
        for (int i = 0; i < code->width * code->width; ++i) out.push_back(code->data[i] & 1);
    }
    QRcode_free(code);
    return out;
}

std::vector<quint8> ours(const clsQRCode& qr) {
    std::vector<quint8> out;
    for (int r = 0; r < qr.QRMatrixSize(); ++r)
        for (int c = 0; c < qr.QRMatrixSize(); ++c) out.push_back(qr.QRModule(r, c) ? 1 : 0);
    return out;
}

QByteArray repeatedTo(const QByteArray& piece, int length) {
    QByteArray out;
    while (out.size() < length) out += piece;
    return out.left(length);
}

TEST(QRReference, MatricesAgreeWithLibqrencodeModuleByModule) {
    const QByteArray kanji = QByteArray::fromHex("93fa967b8cea88ea8cc2"); // five Shift-JIS pairs
    struct Case {
        const char* what;
        std::vector<Segment> segments;
        int version, level; // level 1 L … 4 H
    } cases[] = {
        {"numeric, the data of the check-symbol example", {{QR_MODE_NUM, "01234567"}}, 1, 2},
        {"numeric, one bit of terminator", {{QR_MODE_NUM, repeatedTo("31415926535", 41)}}, 1, 1},
        {"alphanumeric", {{QR_MODE_AN, "HELLO WORLD"}}, 1, 3},
        {"bytes then digits", {{QR_MODE_8, "abc"}, {QR_MODE_NUM, "123456789"}}, 2, 4},
        {"Kanji", {{QR_MODE_KANJI, kanji}}, 3, 2},
        {"short and long blocks", {{QR_MODE_8, repeatedTo("five q blocks ", 60)}}, 5, 3},
        {"version blocks", {{QR_MODE_8, repeatedTo("version seven, ", 150)}}, 7, 1},
        {"second count group", {{QR_MODE_8, repeatedTo("ten m ", 200)}}, 10, 2},
        {"third count group", {{QR_MODE_8, repeatedTo("twenty-seven q ", 800)}}, 27, 3},
        {"version 40-H", {{QR_MODE_8, repeatedTo("forty h ", 1200)}}, 40, 4},
        {"version 40-L full", {{QR_MODE_8, repeatedTo("forty l full ", 2953)}}, 40, 1},
    };
    clsQRCode qr;
    int sameAutomatic = 0;
    for (const Case& c : cases) {
        QByteArray data;
        for (const Segment& s : c.segments) data += s.data;
        int size = 0;
        const std::vector<quint8> ref =
            reference(c.segments, c.version, QRecLevel(c.level == 1 ? QR_ECLEVEL_L : c.level == 2 ? QR_ECLEVEL_M
                                                                                : c.level == 3 ? QR_ECLEVEL_Q
                                                                                               : QR_ECLEVEL_H),
                      &size);
        ASSERT_EQ(size, 4 * c.version + 17) << c.what;
        // libqrencode chooses its mask itself: one of ours must be the same symbol.
        int matching = -1;
        for (int mask = 0; mask < 8 && matching < 0; ++mask) {
            ASSERT_TRUE(qr.EncodeQRMatrix(data, c.version, c.level, mask)) << c.what;
            if (ours(qr) == ref) matching = mask;
        }
        EXPECT_GE(matching, 0) << c.what;
        ASSERT_TRUE(qr.EncodeQRMatrix(data, c.version, c.level, QRMaskAutomatic));
        sameAutomatic += qr.QRMask() == matching;
    }
    // Both choose by the standard's penalty rules; their readings of rule 3 differ, so the
    // choices may differ now and then, but not mostly.
    EXPECT_GE(sameAutomatic, int(std::size(cases)) / 2);
}

} // namespace
