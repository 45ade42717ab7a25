// The EMF writer's records as a reader walks them: the header's counts and sizes, pies
// (a whole ellipse for 360 degrees, nothing for none), brushes and fonts made and
// replaced, and a text with its string and advances.
#include "common/EmfWriter.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qv;

namespace {

struct Record {
    quint32 type;
    QByteArray data; // after type and size
};

quint32 u32(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 i32(const QByteArray &b, qsizetype at) {
    return qint32(u32(b, at));
}

std::vector<Record> records(const QByteArray &emf) {
    std::vector<Record> out;
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const quint32 size = u32(emf, at + 4);
        EXPECT_EQ(size % 4, 0u);
        if (size < 8 || at + size > emf.size()) {
            ADD_FAILURE() << "a record runs past the file";
            break;
        }
        out.push_back({u32(emf, at), emf.mid(at + 8, size - 8)});
        at += size;
    }
    return out;
}

std::vector<quint32> typesOf(const std::vector<Record> &r) {
    std::vector<quint32> t;
    for (const Record &x : r)
        t.push_back(x.type);
    return t;
}

} // namespace

TEST(EmfWriter, HeaderCountsAndPies) {
    EmfWriter emf(300, 200, QStringLiteral("Test"));
    emf.SetSolidBrush(0x0000FF);
    emf.Pie(QRect(0, 0, 100, 100), 0, 90);
    emf.Pie(QRect(0, 0, 100, 100), 30, 360);  // whole
    emf.Pie(QRect(0, 0, 100, 100), 30, 0);    // nothing
    emf.Pie(QRect(0, 0, 100, 100), 30, 1e-9); // too thin to have two radii
    emf.SetSolidBrush(0x00FF00);
    const QByteArray bytes = emf.Finish();
    const std::vector<Record> r = records(bytes);
    ASSERT_FALSE(r.empty());
    // header, null pen, brush + select, pie, ellipse, select stock + delete, brush + select, EOF
    EXPECT_EQ(typesOf(r), (std::vector<quint32>{1, 37, 39, 37, 47, 42, 37, 40, 39, 37, 14}));
    // The header, read in the file itself.
    EXPECT_EQ(u32(bytes, 48), quint32(bytes.size()));
    EXPECT_EQ(u32(bytes, 52), quint32(r.size()));
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 56), 3u);
    EXPECT_EQ(i32(bytes, 16), 299);
    EXPECT_EQ(i32(bytes, 20), 199);
    EXPECT_EQ(i32(bytes, 32), int(std::lround(300 * 2540.0 / 96)) - 1);
    EXPECT_EQ(i32(bytes, 36), int(std::lround(200 * 2540.0 / 96)) - 1);

    // The brush: solid, in the window colour.
    EXPECT_EQ(u32(r[2].data, 4), 0u);
    EXPECT_EQ(u32(r[2].data, 8), 0x0000FFu);
    // The pie runs counter-clockwise on screen from its first radial to its second: from
    // the end of the clockwise sector (90°, straight down) back to its start (0°, right).
    const QByteArray &pie = r[4].data;
    EXPECT_EQ(i32(pie, 0), 0);
    EXPECT_EQ(i32(pie, 8), 100);
    const qint32 sx = i32(pie, 16), sy = i32(pie, 20), ex = i32(pie, 24), ey = i32(pie, 28);
    EXPECT_NEAR(std::atan2(sy - 50.0, sx - 50.0) * 180 / M_PI, 90, 1e-4);
    EXPECT_NEAR(std::atan2(ey - 50.0, ex - 50.0) * 180 / M_PI, 0, 1e-4);
}

TEST(EmfWriter, FontAndTextWithItsAdvances) {
    EmfWriter emf(100, 100, QStringLiteral("T"));
    emf.SetFont(QStringLiteral("宋体"), 10);
    emf.SetTextColor(0x112233);
    emf.Text(QPoint(5, 20), QStringLiteral("甲a"), {10, 6}, QRect(5, 10, 40, 20));
    const std::vector<Record> r = records(emf.Finish());
    // header, null pen, background mode, text alignment, font + select, colour, text, EOF
    ASSERT_EQ(typesOf(r), (std::vector<quint32>{1, 37, 18, 22, 82, 37, 24, 84, 14}));
    const QByteArray &font = r[4].data;
    EXPECT_EQ(i32(font, 4), -10); // em height
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(font.constData() + 4 + 28), 2),
              QStringLiteral("宋体"));
    EXPECT_EQ(u32(r[6].data, 0), 0x112233u);
    const QByteArray &text = r[7].data; // offsets in the record are from its start: - 8 here
    EXPECT_EQ(i32(text, 28), 5);        // reference point
    EXPECT_EQ(i32(text, 32), 20);
    EXPECT_EQ(u32(text, 36), 2u); // characters
    const quint32 offString = u32(text, 40), offDx = u32(text, 64);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(text.constData() + offString - 8), 2),
              QStringLiteral("甲a"));
    EXPECT_EQ(i32(text, offDx - 8), 10);
    EXPECT_EQ(i32(text, offDx - 8 + 4), 6);
    EXPECT_EQ(u32(text, 44), 4u); // clipped
    EXPECT_EQ(i32(text, 48), 5);  // to the clip rectangle
    EXPECT_EQ(i32(text, 60), 30);
}
