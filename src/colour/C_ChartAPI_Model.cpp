// The chart model: sweep and radius rules, the chart string written and read back, and
// the string stored on and read from the chart's pies.
#include "colour/C_ChartAPI.h"

#include "automation/draw/Fill.h"
#include "automation/draw/Properties.h"
#include "colour/ChartShapeIndex.h"
#include "common/B_ColorFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

namespace {

const QChar kNul(u'\0');

QString separator() {
    return QString(2, kNul);
}

// The stored records were trimmed of blanks at both ends: only the Id's front and the
// radius ratio's end can carry such blanks.
QString trimFront(const QString &s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

QString trimBack(const QString &s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

float singleOf(const QString &field) {
    const QString text = field.trimmed();
    double v = 0;
    // The writer never makes "nan", "inf" or any other text that is no number here: the
    // stored chart was changed after it was written.
    if (!TextToDouble(text, v)) {
        const QString shown = text.size() > 20 ? text.left(20) + u'…' : text;
        throw std::invalid_argument(
            QStringLiteral("饼图数据已损坏：扇区数值“%1”不是数字").arg(shown).toStdString());
    }
    // The numbers were written as singles: one beyond a single's range would read as an
    // infinity, which every drawing of the chart would then compute with.
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw std::invalid_argument("饼图数据已损坏：扇区数值超出单精度范围");
    return float(v);
}

} // namespace

QString NewSectorId() {
    return GetTimeString() + GetRandomString(7, false);
}

float PieSweep(float Weight, float Sum) {
    return Sum == 0 ? 0.0f : 360.0f * Weight / Sum;
}

float RoseSweep(qint32 N) {
    return N == 0 ? 0.0f : 360.0f / float(N);
}

float RoseRatio(float Weight, float Max) {
    return Max == 0 ? 0.0f : Weight / Max;
}

void RunningStartAngles(SectorList &Sectors) {
    float start = 0;
    for (SectorInfo &s : Sectors) {
        s.StartAngle = start;
        start += s.SweepAngle;
    }
}

QString SectorToString(const SectorInfo &Sector) {
    return Sector.Id + kNul + SingleToText(Sector.StartAngle) + kNul + SingleToText(Sector.SweepAngle) +
           kNul + Sector.Text + kNul + Sector.LabelId + kNul + SingleToText(Sector.RadiusRatio);
}

QString ChartStringHead(bool Rose, bool Radial) {
    return (Rose ? QStringLiteral("CoxComb") : QStringLiteral("PieChart")) + separator() +
           (Radial ? QStringLiteral("Radios") : QStringLiteral("Horizon"));
}

QString ChartString(const SectorList &Sectors, bool Rose, bool Radial) {
    QString chart = ChartStringHead(Rose, Radial);
    for (const SectorInfo &s : Sectors)
        chart += separator() + SectorToString(s);
    return chart;
}

ParsedChart SplitChartString(const QString &Chart) {
    // kind, "", layout, "", then per sector six fields and the separator's empty field.
    const QStringList fields = Chart.split(kNul);
    ParsedChart out;
    out.Kind = fields.value(0) == QStringLiteral("CoxComb") ? CoxCombKind : PieChartKind;
    out.Radial = fields.value(2) == QStringLiteral("Radios");
    if (fields.size() <= 4)
        return out;
    const qsizetype sectorFields = fields.size() - 4 + 1; // the last record has no separator after it
    if (sectorFields % 7 != 0)
        throw std::invalid_argument("饼图文本无法分成扇区记录");
    out.Sectors.reserve(sectorFields / 7);
    for (qsizetype at = 4; at < fields.size(); at += 7) {
        if (at + 6 < fields.size() && !fields.at(at + 6).isEmpty())
            throw std::invalid_argument("饼图文本无法分成扇区记录");
        SectorInfo s;
        s.Id = trimFront(fields.at(at));
        s.StartAngle = singleOf(fields.at(at + 1));
        s.SweepAngle = singleOf(fields.at(at + 2));
        s.Text = fields.at(at + 3);
        s.LabelId = fields.at(at + 4);
        s.RadiusRatio = singleOf(trimBack(fields.at(at + 5)));
        out.Sectors.append(s);
    }
    return out;
}

void SaveChartString(const draw::Document &Doc, const QString &Chart) {
    const ParsedChart parsed = SplitChartString(Chart);
    ChartShapeIndex shapes(Doc);
    const QVariant value(Chart);
    for (const SectorInfo &s : parsed.Sectors) {
        const draw::Shape pie = shapes.Find(s.Id);
        if (!pie.IsNull())
            pie.Properties().SetItem(QString::fromUtf16(ChartPropertyName), 1, value);
    }
}

bool LoadChartFromShape(const draw::Document &Doc, const draw::Shape &Shape, SectorList &Sectors,
                        QString &Chart, qint32 &Kind, bool &Radial) {
    const draw::ShapeProperties props = Shape.Properties();
    const QString name = QString::fromUtf16(ChartPropertyName);
    if (!props.Exists(name, 1))
        return false;
    Chart = props.Item(name, 1).toString();
    ParseChartString(Doc, Chart, Sectors, Kind, Radial);
    return true;
}

void ParseChartString(const draw::Document &Doc, const QString &Chart, SectorList &Sectors, qint32 &Kind,
                      bool &Radial) {
    ParsedChart parsed = SplitChartString(Chart);
    ChartShapeIndex shapes(Doc);
    for (SectorInfo &s : parsed.Sectors) {
        const draw::Shape pie = shapes.Find(s.Id);
        bool read = false;
        if (!pie.IsNull()) {
            try {
                s.Color = CdrColorToRgb(pie.Fill().UniformColor());
                read = true;
            } catch (const std::exception &) {
                // A pie without a uniform fill gets a colour of its own below.
            }
        }
        if (!read)
            s.Color = RandomRgbColor();
    }
    Kind = parsed.Kind;
    Radial = parsed.Radial;
    Sectors = std::move(parsed.Sectors);
}

} // namespace qv
