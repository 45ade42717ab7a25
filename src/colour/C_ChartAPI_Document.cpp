// The chart in the document: its shapes made, updated, collected and hit-tested, and the
// rule that reads a line of text as a sector row.
#include "colour/C_ChartAPI.h"

#include "automation/draw/Color.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Text.h"
#include "colour/ChartShapeIndex.h"
#include "common/B_ColorFunctions.h"
#include "common/DoubleText.h"

#include <QRegularExpression>

namespace qv {

namespace {

// Only a pie of this type can serve as the reference in UpdateChartShapes.
constexpr int kEllipseType = 2;
// The host numbers a text's centred alignment 3 (left 1, right 2).
constexpr int kCentredText = 3;
// These are reference points for SetPositionEx: the label's middle right in the Radial layout, its
// centre otherwise.
constexpr int kMiddleRight = 8;
constexpr int kCentre = 9;

const QString &legendFont() {
    // The font name is built once and shared by every legend text and label.
    static const QString font = QStringLiteral("黑体");
    return font;
}

draw::Color blackInk() {
    draw::Color black;
    // Black is pure K in CMYK.
    black.CMYKAssign(0, 0, 0, 100);
    return black;
}

QString idText(const draw::Shape &s) {
    // Id and LabelId hold StaticIDs in this decimal form, the form the index lookups take.
    return QString::number(s.StaticID());
}

// The chart string on each pie: what SaveChartString does, for pies already in hand.
void storeOnPies(const QList<draw::Shape> &pies, const QString &Chart) {
    const QVariant value(Chart);
    const QString name = QString::fromUtf16(ChartPropertyName);
    for (const draw::Shape &pie : pies)
        pie.Properties().SetItem(name, 1, value);
}

bool isNumber(const QString &text) {
    double v = 0;
    // Only whether the text parses matters; the value is discarded.
    return TextToDouble(text, v);
}

} // namespace

bool CollectSectorShapes(const draw::Document &Doc, const SectorList &Sectors, draw::ShapeRange &Range) {
    Range = draw::ShapeRange();
    // One index of the active page serves every lookup in this call.
    ChartShapeIndex shapes(Doc);
    for (const SectorInfo &s : Sectors) {
        // A sector without an Id is skipped, not counted as a missing pie.
        if (s.Id.isEmpty())
            continue;
        const draw::Shape pie = shapes.Find(s.Id);
        if (pie.IsNull())
            return false;
        Range.Add(pie);
    }
    return true;
}

bool HitTestSectorShape(const draw::Document &Doc, const SectorList &Sectors, double X, double Y,
                        qint32 &Index) {
    draw::ShapeRange pies;
    if (!CollectSectorShapes(Doc, Sectors, pies))
        return false;
    // Range positions count from 1, so k - 1 gives the 0-based index; the first pie hit wins.
    for (int k = 1; k <= pies.Count(); ++k) {
        if (pies.Shapes(k).IsOnShape(X, Y) != 0) {
            Index = k - 1;
            break;
        }
    }
    return true;
}

void UpdateChartShapes(const draw::Document &Doc, SectorList &Sectors, QString &Chart, bool Rose,
                       bool Radial) {
    // Chart is cleared first, so a chart with no pie left returns an empty Chart.
    Chart.clear();
    ChartShapeIndex shapes(Doc);
    draw::Shape reference;
    // The first sector in list order whose pie exists and is an ellipse supplies the centre and
    // radii for everything rebuilt.
    for (const SectorInfo &s : Sectors) {
        const draw::Shape pie = shapes.Find(s.Id);
        if (!pie.IsNull() && pie.Type() == kEllipseType) {
            reference = pie;
            break;
        }
    }
    if (reference.IsNull())
        return;
    // The rotation centre is used because creation sets it to the chart centre on every pie.
    const double cx = reference.RotationCenterX(), cy = reference.RotationCenterY();
    const double r1 = reference.EllipseHRadius(), r2 = reference.EllipseVRadius();
    // Missing shapes come back on the chart's own layer.
    const draw::Layer layer = reference.Layer();
    QList<draw::Shape> pies;
    pies.reserve(Sectors.size());
    for (qsizetype j = 0; j < Sectors.size(); ++j) {
        SectorInfo &s = Sectors[j];
        draw::Shape pie = shapes.Find(s.Id);
        if (!pie.IsNull()) {
            // Angles and rotation are set absolutely, not added, so repeated updates do not
            // accumulate turns.
            pie.EllipseSetAngles(360, s.SweepAngle);
            pie.SetRotationAngle(-double(s.StartAngle));
        } else {
            // A missing pie is made at 0..Sweep and turned by -Start about the chart centre. It
            // covers what an updated pie covers.
            pie = layer.CreateEllipse2(cx, cy, r1, r2, 0, s.SweepAngle, true);
            // The new StaticID replaces the Id, so the rebuilt string names the pie that now
            // exists.
            s.Id = idText(pie);
            pie.SetRotationCenterX(cx);
            pie.SetRotationCenterY(cy);
            pie.Rotate(-double(s.StartAngle));
            pie.ApplyUniformFill(RgbToCdrColor(s.Color));
            pie.OrderToBack();
            // The pie is added to the index so later lookups in this call can find it.
            shapes.Add(pie);
        }
        pies.append(pie);
        draw::Shape label = shapes.Find(s.LabelId);
        if (label.IsNull()) {
            // A missing label goes into the legend column, using radius / 80 as the unit
            // CreateChartShapes uses. With r1 = 80 it sits at x = cx + 92, y = cy + 80 - 8j, size
            // 12.
            label = layer.CreateArtisticText(cx + r1 + 12 * r1 / 80, cy + r1 - double(j) * 8 * r1 / 80,
                                             s.Text, 0, 0, legendFont(), 12 * r1 / 80);
            s.LabelId = idText(label);
            label.SetRotationCenterX(cx);
            label.SetRotationCenterY(cy);
            label.ApplyUniformFill(blackInk());
            shapes.Add(label);
        }
        if (Radial) {
            // The label is rotated to the middle of its sector: Start 30 and Sweep 60 give -60.
            label.SetRotationAngle(-(double(s.StartAngle) + double(s.SweepAngle) / 2));
        } else {
            label.SetCenterX(pie.CenterX());
            label.SetCenterY(pie.CenterY());
        }
        // The head is written before the first record, and each record follows two NULs, as in
        // ChartString.
        if (Chart.isEmpty())
            Chart = ChartStringHead(Rose, Radial);
        Chart += QString(2, QChar(u'\0')) + SectorToString(s);
    }
    // Every pie, new ones included, gets the same complete string.
    storeOnPies(pies, Chart);
}

void CreateChartShapes(const draw::Document &Doc, SectorList &Sectors, double W, bool Rose, bool Radial,
                       QString &Chart,
                       const std::function<void(const QString &, const QString &)> &IdReplaced) {
    Chart = ChartStringHead(Rose, Radial);
    const draw::Layer layer = Doc.ActiveLayer();
    // u is W / 80. With W = 80 each legend square is 5 × 5, starting at x = 85, with rows 8 apart
    // downward from y = 80.
    const double u = W / 80;
    const draw::Color black = blackInk();
    draw::ShapeRange range;
    QList<draw::Shape> pies;
    pies.reserve(Sectors.size());
    for (qsizetype i = 0; i < Sectors.size(); ++i) {
        SectorInfo &s = Sectors[i];
        const double row = W - double(i) * 8 * u;
        const draw::Color colour = RgbToCdrColor(s.Color);
        const draw::Shape square = layer.CreateRectangle2(W + 5 * u, row, 5 * u, 5 * u);
        range.Add(square);
        square.ApplyUniformFill(colour);
        const draw::Shape legend =
            layer.CreateArtisticText(W + 12 * u, row, s.Text, 0, 0, legendFont(), 12 * u);
        range.Add(legend);
        legend.ApplyUniformFill(black);
        // The label begins as a copy of the legend text, with the same text, font and fill.
        const draw::Shape label = legend.Duplicate();
        range.Add(label);
        const draw::Shape pie = layer.CreateEllipse2(0, 0, W * double(s.RadiusRatio), 0, double(s.StartAngle),
                                                     double(s.StartAngle) + double(s.SweepAngle), true);
        range.Add(pie);
        pies.append(pie);
        const QString id = idText(pie);
        // The callback runs before s.Id is overwritten, so it receives both the provisional id and
        // its replacement.
        if (IdReplaced)
            IdReplaced(s.Id, id);
        s.Id = id;
        s.LabelId = idText(label);
        // The record is appended only after Id and LabelId hold the new StaticIDs.
        Chart += QString(2, QChar(u'\0')) + SectorToString(s);
        pie.ApplyUniformFill(colour);
        pie.OrderToBack();
        // The origin is stored as the rotation centre, which UpdateChartShapes later reads back as
        // the chart centre.
        pie.SetRotationCenterX(0);
        pie.SetRotationCenterY(0);
        if (Radial) {
            label.Text().Story().SetAlignment(kCentredText);
            // The label's middle right goes to (0.8 × W, 0), then it turns about the origin to its
            // sector's middle: Start 0 and Sweep 90 give -45.
            label.SetPositionEx(kMiddleRight, 0.8 * W, 0);
            label.SetRotationCenterX(0);
            label.SetRotationCenterY(0);
            label.RotateEx(-double(s.SweepAngle) / 2 - double(s.StartAngle), 0, 0);
        } else {
            label.SetPositionEx(kCentre, pie.CenterX(), pie.CenterY());
        }
    }
    storeOnPies(pies, Chart);
    // A legend square, legend text, label and pie per sector become one group, brought to the
    // front.
    range.Group().OrderToFront();
}

bool SectorRowFromLine(const QString &Line, QString &Text, QString &Weight) {
    // Runs of two or more spaces collapse to one.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString line = Line;
    // Blanks only: other white space belongs to the text.
    qsizetype a = 0, b = line.size();
    while (a < b && line.at(a) == u' ')
        ++a;
    while (b > a && line.at(b - 1) == u' ')
        --b;
    line = line.mid(a, b - a).replace(blanks, QStringLiteral(" "));
    if (line.isEmpty())
        return false;
    // The cut is at the last space, so only the final word can be a trailing weight.
    const qsizetype cut = line.lastIndexOf(u' ');
    if (cut < 0) {
        Text = line;
        Weight = QStringLiteral("15");
        return true;
    }
    // Any remaining spaces are dropped from both parts. "Red apple 12" gives the text "Redapple"
    // and weight "12". "12 apples" gives "apples" and "12".
    const QString head = line.left(cut).remove(u' ');
    const QString tail = line.mid(cut + 1).remove(u' ');
    if (isNumber(tail)) {
        Text = head;
        Weight = tail;
    } else if (isNumber(head)) {
        Text = tail;
        Weight = head;
    } else {
        // When neither part is a number, the whole normalised line, single spaces kept, becomes
        // the text.
        Text = line;
        Weight = QStringLiteral("15");
    }
    return true;
}

} // namespace qv
