// The chart model: sweep and radius rules, the chart string written and read back (blanks,
// empty texts and label ids, unknown words, damaged strings), the string stored on pies and
// read back with their colours, and the text lines read as sector rows.
#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Properties.h"
#include "colour/C_ChartAPI.h"
#include "common/B_ColorFunctions.h"
#include "common/DoubleText.h"
#include "common/Rnd.h"
#include "support/DrawDocumentFixture.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNul2 = QString(2, QChar(u'\0'));

// Fields joined by single NULs.
QString fields(const QStringList &f) {
    return f.join(QChar(u'\0'));
}

SectorInfo sector(const QString &id, float start, float sweep, const QString &text, const QString &label,
                  float ratio) {
    SectorInfo s;
    s.Id = id;
    s.StartAngle = start;
    s.SweepAngle = sweep;
    s.Text = text;
    s.LabelId = label;
    s.RadiusRatio = ratio;
    return s;
}

// The sweeps, starts and ratios of weights by the window's rules.
SectorList ruled(const QList<float> &weights, bool rose) {
    float sum = 0, max = 0;
    for (float w : weights) {
        sum += w;
        max = std::max(max, w);
    }
    SectorList list;
    for (float w : weights) {
        SectorInfo s;
        s.SweepAngle = rose ? RoseSweep(qint32(weights.size())) : PieSweep(w, sum);
        s.RadiusRatio = rose ? RoseRatio(w, max) : 1.0f;
        list.append(s);
    }
    RunningStartAngles(list);
    return list;
}

} // namespace

TEST(ChartRules, PieAndRoseSweepsStartsAndRatios) {
    struct Case {
        QList<float> weights;
        bool rose;
        QList<float> sweeps, starts, ratios;
    } cases[] = {
        {{1, 1, 2}, false, {90, 90, 180}, {0, 90, 180}, {1, 1, 1}},
        {{1, 1, 2}, true, {120, 120, 120}, {0, 120, 240}, {0.5f, 0.5f, 1}},
        {{15, 15, 15}, false, {120, 120, 120}, {0, 120, 240}, {1, 1, 1}},
        {{15, 15, 15}, true, {120, 120, 120}, {0, 120, 240}, {1, 1, 1}},
        {{15}, false, {360}, {0}, {1}},
        // No weight at all: nothing to draw rather than a division by zero.
        {{0, 0}, false, {0, 0}, {0, 0}, {1, 1}},
        {{0, 0}, true, {180, 180}, {0, 180}, {0, 0}},
    };
    for (const Case &c : cases) {
        const SectorList list = ruled(c.weights, c.rose);
        for (qsizetype i = 0; i < list.size(); ++i) {
            EXPECT_FLOAT_EQ(list[i].SweepAngle, c.sweeps[i]) << i;
            EXPECT_FLOAT_EQ(list[i].StartAngle, c.starts[i]) << i;
            EXPECT_FLOAT_EQ(list[i].RadiusRatio, c.ratios[i]) << i;
        }
    }
}

TEST(ChartString, FieldsWordsAndNumbersAsWritten) {
    const SectorList list = {sector(u"101"_s, 0, 120, u"一等奖"_s, u"102"_s, 1),
                             sector(u"103"_s, 120, 240, u"二等奖"_s, u"104"_s, 1.0f / 3)};
    const QString chart = ChartString(list, true, false);
    EXPECT_EQ(chart, u"CoxComb"_s + kNul2 + u"Horizon"_s + kNul2 +
                         fields({u"101"_s, u"0"_s, u"120"_s, u"一等奖"_s, u"102"_s, u"1"_s}) + kNul2 +
                         fields({u"103"_s, u"120"_s, u"240"_s, u"二等奖"_s, u"104"_s, u"0.3333333"_s}));
    EXPECT_EQ(ChartStringHead(false, true), u"PieChart"_s + kNul2 + u"Radios"_s);
}

// Texts with blanks at their ends, empty texts and empty label ids read back whole (the
// fields are counted, not the double NULs); unknown words read as pie and horizontal.
TEST(ChartString, ReadBackByFields) {
    const SectorList list = {sector(u"11"_s, 0, 90, u"  前后有空格  "_s, u"12"_s, 1),
                             sector(u"13"_s, 90, 90, QString(), u"14"_s, 1),
                             sector(u"15"_s, 180, 90, u"末"_s, QString(), 0.5f),
                             sector(u"16"_s, 270, 90, QString(), QString(), 0.25f)};
    for (bool rose : {false, true})
        for (bool radial : {false, true}) {
            const ParsedChart back = SplitChartString(ChartString(list, rose, radial));
            EXPECT_EQ(back.Kind, rose ? CoxCombKind : PieChartKind);
            EXPECT_EQ(back.Radial, radial);
            ASSERT_EQ(back.Sectors.size(), list.size());
            for (qsizetype i = 0; i < list.size(); ++i) {
                EXPECT_EQ(back.Sectors[i].Id, list[i].Id);
                EXPECT_EQ(back.Sectors[i].Text, list[i].Text);
                EXPECT_EQ(back.Sectors[i].LabelId, list[i].LabelId);
                EXPECT_FLOAT_EQ(back.Sectors[i].StartAngle, list[i].StartAngle);
                EXPECT_FLOAT_EQ(back.Sectors[i].SweepAngle, list[i].SweepAngle);
                EXPECT_FLOAT_EQ(back.Sectors[i].RadiusRatio, list[i].RadiusRatio);
            }
        }
    const QString odd = u"Donut"_s + kNul2 + u"Spiral"_s + kNul2 + SectorToString(list[0]);
    const ParsedChart back = SplitChartString(odd);
    EXPECT_EQ(back.Kind, PieChartKind);
    EXPECT_FALSE(back.Radial);
    EXPECT_EQ(back.Sectors.size(), 1);
    // A record trimmed when it was stored: the Id's front and the ratio's end.
    const QString head = u"PieChart"_s + kNul2 + u"Radios"_s + kNul2;
    const ParsedChart trimmed =
        SplitChartString(head + fields({u"  7"_s, u"0"_s, u"360"_s, u" x "_s, u"8"_s, u"1  "_s}));
    EXPECT_EQ(trimmed.Sectors.value(0).Id, u"7"_s);
    EXPECT_EQ(trimmed.Sectors.value(0).Text, u" x "_s);
    EXPECT_FLOAT_EQ(trimmed.Sectors.value(0).RadiusRatio, 1);
    // Damaged strings are refused, not read as some other chart.
    EXPECT_THROW(SplitChartString(head + fields({u"7"_s, u"0"_s, u"360"_s})), std::invalid_argument);
    EXPECT_THROW(SplitChartString(head + fields({u"7"_s, u"x"_s, u"360"_s, u"t"_s, u"8"_s, u"1"_s})),
                 std::invalid_argument);
    EXPECT_TRUE(SplitChartString(u"PieChart"_s + kNul2 + u"Radios"_s).Sectors.isEmpty());
}

TEST(ChartString, NumbersBeyondASinglesRangeAreRefusedAsDamage) {
    // Each number of a record in turn: the written forms of the largest singles read back,
    // what lies beyond them or is no finite number is damage to the sector's value.
    // How each reads: as a number, as a number beyond a single's range, or as no number.
    enum Reading { Read, Beyond, NoNumber };
    struct Case {
        const char16_t *text;
        Reading reading;
    };
    const Case cases[] = {
        {u"1e39", Beyond},     {u"-1e39", Beyond},        {u"3.5e38", Beyond},         {u"1E+300", Beyond},
        {u"inf", NoNumber},    {u"-inf", NoNumber},       {u"nan", NoNumber},          {u"Infinity", NoNumber},
        {u"NaN", NoNumber},    {u"x", NoNumber},          {u"3.4e38", Read},           {u"-3.4e38", Read},
        {u"3.402823E+38", Read}, {u"-3.402823E+38", Read}, {u"1E-45", Read},            {u"1e-50", Read},
    };
    const float largest = std::numeric_limits<float>::max();
    EXPECT_EQ(SingleToText(largest), u"3.402823E+38"_s) << "what the writer makes of the largest single";
    const QString head = u"PieChart"_s + kNul2 + u"Radios"_s + kNul2;
    for (const Case &c : cases) {
        const QString number = QString::fromUtf16(c.text);
        for (int field : {1, 2, 5}) {
            SCOPED_TRACE(qPrintable(number + u" in field "_s + QString::number(field)));
            QStringList record = {u"7"_s, u"0"_s, u"360"_s, u"t"_s, u"8"_s, u"1"_s};
            record[field] = number;
            if (c.reading != Read) {
                // The message names the damage to a sector's value, not its number.
                try {
                    SplitChartString(head + fields(record));
                    ADD_FAILURE() << "read";
                } catch (const std::invalid_argument &e) {
                    EXPECT_EQ(QString::fromUtf8(e.what()),
                              c.reading == Beyond ? u"饼图数据已损坏：扇区数值超出单精度范围"_s
                                                  : u"饼图数据已损坏：扇区数值“%1”不是数字"_s.arg(number));
                }
                continue;
            }
            const SectorInfo back = SplitChartString(head + fields(record)).Sectors.value(0);
            const float got = field == 1 ? back.StartAngle : field == 2 ? back.SweepAngle : back.RadiusRatio;
            EXPECT_TRUE(std::isfinite(got));
            EXPECT_FLOAT_EQ(got, float(number.toDouble()));
        }
    }
}

TEST(ChartString, ProvisionalIdsAreTimeAndSevenDigits) {
    static const QRegularExpression form(QStringLiteral("^\\d{21}$"));
    EXPECT_TRUE(form.match(NewSectorId()).hasMatch()) << NewSectorId().toStdString();
}

TEST(SectorLines, HeadTailAndBlankRules) {
    struct Case {
        const char16_t *line;
        bool row;
        const char16_t *text;
        const char16_t *weight;
    } cases[] = {
        {u"一等奖 10", true, u"一等奖", u"10"},
        {u"10 一等奖", true, u"一等奖", u"10"},
        {u"特 等 奖 5", true, u"特等奖", u"5"},
        {u"谢谢参与", true, u"谢谢参与", u"15"},
        {u"二等奖 一个", true, u"二等奖 一个", u"15"},
        {u"  三等奖    2.5  ", true, u"三等奖", u"2.5"},
        {u"二等奖   一  个", true, u"二等奖 一 个", u"15"},
        {u"", false, u"", u""},
        {u"     ", false, u"", u""},
    };
    for (const Case &c : cases) {
        QString text, weight;
        EXPECT_EQ(SectorRowFromLine(QString::fromUtf16(c.line), text, weight), c.row)
            << QString::fromUtf16(c.line).toStdString();
        if (c.row) {
            EXPECT_EQ(text, QString::fromUtf16(c.text));
            EXPECT_EQ(weight, QString::fromUtf16(c.weight));
        }
    }
}

namespace {

class ChartOnPies : public test::DrawDocumentFixture {
  protected:
    // Three pies with the chart's ids, the second inside a group.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        pies = {layer.CreateEllipse2(0, 0, 10, 0, 0, 90, true),
                layer.CreateEllipse2(0, 0, 10, 0, 90, 180, true),
                layer.CreateEllipse2(0, 0, 10, 0, 180, 360, true)};
        const qint32 colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < 3; ++i) {
            pies[i].ApplyUniformFill(RgbToCdrColor(colours[i]));
            list.append(sector(QString::number(pies[i].StaticID()), 90.0f * i, i == 2 ? 180.0f : 90.0f,
                               u"奖"_s + QString::number(i), QString(), 1));
        }
        draw::ShapeRange({pies[1], layer.CreateRectangle(20, 10, 30, 0)}).Group();
        chart = ChartString(list, false, true);
    }

    QList<draw::Shape> pies;
    SectorList list;
    QString chart;
};

} // namespace

TEST_F(ChartOnPies, StoredOnEveryPieAndReadBackWithTheirColours) {
    // A sector whose pie is gone is skipped.
    SectorList withMissing = list;
    withMissing.append(sector(u"999999"_s, 0, 0, u"gone"_s, QString(), 1));
    const QString stored = ChartString(withMissing, false, true);
    SaveChartString(doc, stored);
    for (const draw::Shape &p : pies)
        EXPECT_EQ(p.Properties().Item(QString::fromUtf16(ChartPropertyName), 1).toString(), stored);

    // Recoloured in the document: the load reads the new colour.
    pies[1].ApplyUniformFill(RgbToCdrColor(0x123456));
    Randomize(7);
    SectorList back;
    QString chartBack;
    qint32 kind = -1;
    bool radial = false;
    ASSERT_TRUE(LoadChartFromShape(doc, pies[2], back, chartBack, kind, radial));
    EXPECT_EQ(chartBack, stored);
    EXPECT_EQ(kind, PieChartKind);
    EXPECT_TRUE(radial);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back[0].Color, 0x0000FF);
    EXPECT_EQ(back[1].Color, 0x123456);
    EXPECT_EQ(back[2].Color, 0xFF0000);
    EXPECT_EQ(back[3].Text, u"gone"_s); // its colour is a random one
    EXPECT_EQ(back[1].Text, u"奖1"_s);

    // A shape without the property leaves every output alone.
    const draw::Shape legend = layer.CreateArtisticText(0, 0, u"图例"_s);
    SectorList untouched = {sector(u"x"_s, 1, 2, u"t"_s, QString(), 1)};
    QString chartUntouched = u"keep"_s;
    kind = 5;
    radial = false;
    EXPECT_FALSE(LoadChartFromShape(doc, legend, untouched, chartUntouched, kind, radial));
    EXPECT_EQ(untouched.size(), 1);
    EXPECT_EQ(chartUntouched, u"keep"_s);
    EXPECT_EQ(kind, 5);
}

TEST_F(ChartOnPies, OnlyTheActivePageIsSearched) {
    doc.AddPages(1);
    doc.Pages(2).Activate();
    SaveChartString(doc, chart);
    for (const draw::Shape &p : pies)
        EXPECT_FALSE(p.Properties().Exists(QString::fromUtf16(ChartPropertyName), 1));
}
