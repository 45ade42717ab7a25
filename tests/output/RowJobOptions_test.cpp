// A row's settings as job options: what is refused (and told how), and custom sizes kept
// to the tenth of a millimetre.
#include "output/RowJobOptions.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

platform::SpoolerCapabilities printerWithCustomSizes() {
    platform::SpoolerCapabilities caps;
    caps.media.push_back({QStringLiteral("iso_a4_210x297mm"), 21000, 29700});
    caps.sources = QStringList{QStringLiteral("top")};
    caps.customMinWidth = caps.customMinLength = 10000;
    caps.customMaxWidth = 29700;
    caps.customMaxLength = 42000;
    return caps;
}

TEST(RowJobOptions, CopiesAndCustomSizes) {
    const struct {
        const char* copies;
        const char16_t* paper;
        const char* width;
        const char* height;
        const char16_t* media; // nullptr: refused
        const char16_t* why;
    } cases[] = {
        {"3", u"A4", "", "", u"iso_a4_210x297mm", u""},
        {" 3.0 ", u"A4", "", "", u"iso_a4_210x297mm", u""},
        {"2.5", u"A4", "", "", nullptr, u"份数必须是1到32767之间的整数（现为“2.5”）"},
        {"0", u"A4", "", "", nullptr, u"份数必须是1到32767之间的整数（现为“0”）"},
        {"40000", u"A4", "", "", nullptr, u"份数必须是1到32767之间的整数（现为“40000”）"},
        {"1", u"自定义", "100.5", "150", u"custom_100.5x150mm_100.5x150mm", u""},
        {"1", u"自定义", "100.54", "150", u"custom_100.5x150mm_100.5x150mm", u""},
        {"1", u"自定义", "0", "150", nullptr, u"自定义纸张的宽和高必须是大于0、不超过3276.7的毫米数（现为“0”×“150”）"},
        {"1", u"自定义", "99.9", "150", nullptr,
         u"自定义纸张99.9×150 mm超出打印机可用的范围（宽100至297 mm，高100至420 mm）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copies) + " " + c.width);
        RowSettings row;
        row.copies = QString::fromLatin1(c.copies);
        row.paper = QString::fromUtf16(c.paper);
        row.width = QString::fromLatin1(c.width);
        row.height = QString::fromLatin1(c.height);
        QString why = QStringLiteral("stale");
        const auto options = RowJobOptions(row, printerWithCustomSizes(), &why);
        EXPECT_EQ(options.has_value(), c.media != nullptr);
        if (options) {
            EXPECT_EQ(options->value(QStringLiteral("media")), QString::fromUtf16(c.media));
        }
        EXPECT_EQ(why, QString::fromUtf16(c.why));
    }
}

// Copies are whole numbers written in digits: what QString::toDouble also reads ("1e1",
// "+2", " 0x3") is refused, full-width digits are digits.
TEST(RowJobOptions, CopiesAreWholeNumbersInDigits) {
    const struct {
        const char16_t* text;
        std::optional<int> copies;
    } cases[] = {
        {u"7", 7},           {u" 12 ", 12},        {u"3.0", 3},      {u"3.", 3},
        {u"\uFF12", 2},      {u"\uFF11\uFF10", 10}, {u"１0", 10},    {u"32767", 32767},
        {u"1e1", std::nullopt}, {u"+2", std::nullopt}, {u"-1", std::nullopt}, {u"2.5", std::nullopt},
        {u"0", std::nullopt}, {u"32768", std::nullopt}, {u"0x3", std::nullopt}, {u"inf", std::nullopt},
        {u"", std::nullopt},  {u".5", std::nullopt},  {u"3 4", std::nullopt}, {u"\u0663", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WholeCopies(text), c.copies);
        RowSettings row;
        row.copies = text;
        QString why;
        const auto options = RowJobOptions(row, printerWithCustomSizes(), &why);
        ASSERT_EQ(options.has_value(), c.copies.has_value());
        if (options)
            EXPECT_EQ(options->value(QStringLiteral("copies")), QString::number(*c.copies));
        else
            EXPECT_EQ(why, CopiesRefusal(text));
    }
}

} // namespace
