// Paper and bin names, their codes, and the codes of the spooler's media keywords.
#include "output/PaperAndBinNames.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

// Each pair must map both ways. Codes without a name print as "#" and the number, and the reverse
// lookup takes that form back.
TEST(PaperNames, CodesAndNamesBothWays) {
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {{8, u"A3"},         {9, u"A4"},        {11, u"A5"},        {12, u"B4"},        {13, u"B5"},
                 {70, u"A6"},        {88, u"B6"},       {146, u"正度16开"}, {147, u"正度8开"}, {148, u"大度16开"},
                 {149, u"大度8开"}, {256, u"自定义"}, {1, u"#1"},          {10, u"#10"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPaperSizeName(c.code), QString::fromUtf16(c.name)) << c.code;
        EXPECT_EQ(GetPaperSizeCode(QString::fromUtf16(c.name)), c.code) << c.code;
    }
    // Parsing also accepts a bare number and repeated "#" signs. An unknown name or an empty
    // string throws std::invalid_argument instead of returning a code.
    EXPECT_EQ(GetPaperSizeCode(QStringLiteral("5")), 5);
    EXPECT_EQ(GetPaperSizeCode(QStringLiteral("##9")), 9);
    EXPECT_THROW(GetPaperSizeCode(QStringLiteral("Letter")), std::invalid_argument);
    EXPECT_THROW(GetPaperSizeCode(QString()), std::invalid_argument);
}

TEST(BinNames, CodesAndNamesBothWays) {
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {{1, u"上纸盒"},       {2, u"下纸盒"},     {3, u"中纸盒"},   {4, u"手送"},
                 {5, u"信封进纸器"},   {6, u"手送信封进纸器"}, {7, u"自动"}, {8, u"拖拉进纸器"},
                 {9, u"小型进纸器"},   {10, u"大型纸盒"},  {11, u"大容量纸盒"}, {14, u"卡式纸盒"},
                 {15, u"--"},          {256, u"自加纸盒"}, {258, u"自加纸盒258"}};
    // The codes from 256 up read "自加纸盒" with the code appended beyond 256, so 258 names itself and
    // round-trips.
    for (const auto& c : cases) {
        EXPECT_EQ(GetPaperSourceName(c.code), QString::fromUtf16(c.name)) << c.code;
        EXPECT_EQ(GetPaperSourceCode(QString::fromUtf16(c.name)), c.code) << c.code;
    }
    // Codes 12 and 0 have no name and give an empty string.
    EXPECT_EQ(GetPaperSourceName(12), QString());
    EXPECT_EQ(GetPaperSourceName(0), QString());
    EXPECT_THROW(GetPaperSourceCode(QString()), std::invalid_argument);
    // A name that only begins like "手送" is not matched and throws.
    EXPECT_THROW(GetPaperSourceCode(QStringLiteral("手")), std::invalid_argument);
}

TEST(MediaCodes, KeywordsOfTheSpoolerMeetThePaperCodes) {
    const struct {
        const char* keyword;
        int code;
    } cases[] = {
        {"iso_a4_210x297mm", 9},        {"A4", 9},
        {"iso_a3_297x420mm", 8},        {"jis_b5_182x257mm", 13},
        {"iso_b5_176x250mm", 34},       {"jis_b6_128x182mm", 88},
        {"iso_a6_105x148mm", 70},       {"na_letter_8.5x11in", 1},
        {"Letter", 1},                  {"custom_184.86x260mm_184.86x260mm", 146},
        {"custom_260x370mm_260x370mm", 147}, {"custom_210x285mm_210x285mm", 148},
        {"custom_285x420mm_285x420mm", 149}, {"custom_100x150mm_100x150mm", 256},
        {"Custom.100x150mm", 256},      {"", 0},
        {"no such paper", 0},
    };
    // Long and short media keywords meet the same code, for example both A4 forms give 9. Custom
    // sizes map to the Chinese codes by their millimetres, and 100x150 mm maps to 256. An empty or
    // unknown plain name gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(PaperCodeOfKeyword(QString::fromLatin1(c.keyword)), c.code) << c.keyword;
    // A media the tables do not know has a code of our own, the same every time.
    const int own = PaperCodeOfKeyword(QStringLiteral("om_small-photo_100x150mm"));
    // The code given here is at least 1000, clear of the named tables, and a second call returns
    // the same number.
    EXPECT_GE(own, 1000);
    EXPECT_EQ(PaperCodeOfKeyword(QStringLiteral("om_small-photo_100x150mm")), own);

    // And back: the printer's own keyword first, the standard one else.
    const std::vector<platform::SpoolerMedia> printer{{u"om_a4-print_210x297mm"_qs, 21000, 29700}};
    // The printer's media of matching size (printer sizes in hundredths of a millimetre, 21000 ×
    // 29700) wins over the standard A4 keyword.
    EXPECT_EQ(MediaKeywordOfPaper(9, 0, 0, printer), QStringLiteral("om_a4-print_210x297mm"));
    EXPECT_EQ(MediaKeywordOfPaper(8, 0, 0, printer), QStringLiteral("iso_a3_297x420mm"));
    EXPECT_EQ(PaperCodeOfKeyword(MediaKeywordOfPaper(146, 0, 0, {})), 146);
    // The custom size is given in tenths of a millimetre, so 1000 × 1500 becomes the 100x150mm
    // keyword. Zero sizes or an unknown code give an empty string.
    EXPECT_EQ(MediaKeywordOfPaper(256, 1000, 1500, {}), QStringLiteral("custom_100x150mm_100x150mm"));
    EXPECT_EQ(MediaKeywordOfPaper(256, 0, 0, {}), QString());
    EXPECT_EQ(MediaKeywordOfPaper(31999, 0, 0, {}), QString());
}

TEST(MediaCodes, SourcesAndBins) {
    const struct {
        const char* keyword;
        int code;
    } cases[] = {{"top", 1},    {"bottom", 2},  {"middle", 3},          {"manual", 4}, {"envelope", 5},
                 {"auto", 7},   {"tractor", 8}, {"large-capacity", 11}, {"main", 14},  {"tray-1", 257},
                 {"tray-12", 268}};
    // Numbered trays count from 257, so "tray-12" is 256 + 12 = 268, and the codes map back to the
    // same keyword with no printer list.
    for (const auto& c : cases) {
        EXPECT_EQ(BinCodeOfSource(QString::fromLatin1(c.keyword)), c.code) << c.keyword;
        EXPECT_EQ(SourceOfBinCode(c.code, {}), QString::fromLatin1(c.keyword)) << c.keyword;
    }
    EXPECT_GT(BinCodeOfSource(QStringLiteral("by-pass-tray")), 256);
    // A tray with no table entry gets a code above 256, and it is found again only by searching
    // the printer's source list.
    EXPECT_EQ(SourceOfBinCode(BinCodeOfSource(QStringLiteral("odd-tray")), {u"top"_qs, u"odd-tray"_qs}),
              QStringLiteral("odd-tray"));
}

TEST(CapabilityLists, APaperListedTwiceKeepsItsFirstSizeAndBinsCompareWhole) {
    const std::vector<platform::SpoolerMedia> media{{u"iso_a4_210x297mm"_qs, 21000, 29700},
                                                    {u"iso_a3_297x420mm"_qs, 29700, 42000},
                                                    {u"om_a4-long_210x298mm"_qs, 21000, 29800},
                                                    {u"custom_184.86x260mm_184.86x260mm"_qs, 18486, 26000},
                                                    {u"iso_a4_210x297mm"_qs, 21000, 29700}};
    // Five media give three names. The second A4 entry and the 210x298 media add none, and the
    // first size stays. Sizes drop to tenths of a millimetre, rounding, so 18486 becomes 1849.
    const PaperLists lists = BuildPaperLists(media);
    EXPECT_EQ(lists.names, (QStringList{u"A4"_qs, u"A3"_qs, u"正度16开"_qs}));
    EXPECT_EQ(lists.sizes, (QStringList{u"2100-2970"_qs, u"2970-4200"_qs, u"1849-2600"_qs}));
    // An empty media list yields no names.
    EXPECT_TRUE(BuildPaperLists({}).names.isEmpty());

    // Code 6 before code 4: both names, though one begins like the other; unnamed codes out.
    EXPECT_EQ(BuildBinList({u"by-pass-tray"_qs, u"manual"_qs, u"top"_qs, u"manual"_qs}),
              (QStringList{u"自加纸盒1001"_qs, u"手送"_qs, u"上纸盒"_qs}));
}

} // namespace
