// Numbers of SVG attributes are read by a short way for the plain decimals most drawings
// write; each must come out as the very double the standard library reads.
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QRandomGenerator>
#include <QString>
#include <charconv>
#include <cstring>
#include <gtest/gtest.h>

using namespace qv::draw::svg;

namespace {

double standard(const std::string& text) {
    double v = 0;
    const char* from = text.data() + (text[0] == '+' ? 1 : 0);
    std::from_chars(from, text.data() + text.size(), v);
    return v;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(SvgNumbers, PlainDecimalsReadAsTheStandardLibraryReadsThem) {
    const char* written[] = {"0", "-0", "+0", "1", "-1", "+7", "1.", ".5", "-.5", "0.1", "0.3", "2.675", "1.005",
                             "123456789012345", "12345678901234.5", ".000000000000001", "999999999999999",
                             "0.000000000000009", "100000000000000", "3.14159265358979", "-0.0000001",
                             "1234567890123456", "0.1234567890123456", "00000000000000000001.5",
                             "1e3", "1E-3", "-2.5e+2", "9007199254740993", "0.30000000000000004"};
    for (const char* t : written) {
        const QString text = QString::fromLatin1(t);
        qsizetype i = 0;
        double v = 0;
        ASSERT_TRUE(ReadNumber(text, i, v)) << t;
        EXPECT_EQ(i, text.size()) << t;
        EXPECT_TRUE(sameBits(v, standard(t))) << t << ": " << v << " against " << standard(t);
    }
    // Random decimals of up to 16 digits, the point anywhere among them.
    QRandomGenerator random(20261213);
    for (int n = 0; n < 200000; ++n) {
        const int count = 1 + int(random.bounded(16));
        std::string t = random.bounded(3) == 0 ? "-" : "";
        const int point = int(random.bounded(count + 1));
        for (int k = 0; k < count; ++k) {
            if (k == point) t += '.';
            t += char('0' + random.bounded(10));
        }
        const QString text = QString::fromLatin1(t.data(), qsizetype(t.size()));
        qsizetype i = 0;
        double v = 0;
        ASSERT_TRUE(ReadNumber(text, i, v)) << t;
        ASSERT_TRUE(sameBits(v, standard(t))) << t << ": " << v << " against " << standard(t);
    }
}
