// The fountain page's commands: flat colours to fountains, reading and applying a
// fountain, the angle dial and box, the type box, reversing and spreading colours.
#include "colour/ColorManagement.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "colour/AngleDial.h"
#include "colour/B_ColorFunctions_Fountain.h"
#include "colour/C_ChartAPI.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Math.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kThumbnailSide = 65;
constexpr double kMostAngle = 360;

draw::FindArgs intoGroups(const QString& query) { return draw::FindArgs{.Recursive = true, .Query = query}; }
draw::FindArgs topLevel(const QString& query) { return draw::FindArgs{.Recursive = false, .Query = query}; }

// A text inside a query's quotes: every quote doubled, as the query language reads it.
QString quoted(QString text) { return text.replace(u"'"_s, u"''"_s); }

// The selection, or nothing (and the user told) when it is empty.
bool selectionOrTell(draw::ShapeRange& selection) {
    selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() > 0) return true;
    platform::ui().MsgBox(u"未选中对象"_s);
    return false;
}

// Runs `change` on the fountain of every top-level fountain-filled shape of the selection,
// as one undo step named `name`; an empty selection is told.
template <typename Change> void eachSelectedFountain(const QString& name, Change change) {
    if (!CheckAppRun(true)) return;
    draw::ShapeRange selection;
    if (!selectionOrTell(selection)) return;
    CDRCommandGroup group(name);
    const draw::ShapeRange R = selection.FindShapes(topLevel(u"@fill.type='fountain'"_s));
    for (const draw::Shape& s : R.items()) change(s.Fill().Fountain());
}

// The swatch a fountain is shown on: 10 mm square on the active layer.
draw::Shape makeSwatch() { return CDRActiveDoc.ActiveLayer().CreateRectangle(0, 10, 10, 0); }

} // namespace

// ---- flat colours to fountains -------------------------------------------------------------

void ColorManagement::CreateFountain_Click(int Index) {
    if (!CheckAppRun(true)) return;
    draw::ShapeRange selection;
    if (!selectionOrTell(selection)) return;
    CDRCommandGroup group(u"创建渐变"_s);
    const qint32 amount = ColorRC->value();
    const double angle = FountainAngle->text().toDouble();
    const qint32 type = FountainTypeNumber();
    const auto remake = [&](const draw::Color& colour, const draw::ShapeRange& shapes) {
        CurrentPara = ColorToFountainText(colour, Index, amount, angle, type);
        ApplyFountainTextToRange(CurrentPara, shapes);
    };

    draw::ShapeRange S = selection.Clone();
    draw::ShapeRange U = S.FindShapes(intoGroups(u"@fill.type='uniform'"_s));
    S.RemoveRange(U);
    // One query per colour over the shapes still left: shapes of one colour share a
    // fountain.
    while (U.Count() > 0) {
        const draw::Shape s = U.Item(1);
        const draw::Color c = s.Fill().UniformColor().GetCopy();
        const QString t = s.Evaluate(u"@fill.Color.tostring"_s);
        draw::ShapeRange G = U.FindShapes(intoGroups(u"@fill.Color.tostring='"_s + quoted(t) + u"'"_s));
        U.RemoveRange(G);
        if (U.Contains(s)) U.Remove(U.IndexOf(s));
        if (G.Count() > 0) remake(c, G);
    }

    // The fountains this command made before (one mid colour), remade around their middle
    // colour, shapes of one middle colour together.
    const draw::ShapeRange F = S.FindShapes(intoGroups(u"@fill.type='Fountain'"_s))
                                   .FindShapes(intoGroups(u"@com.fill.fountain.colors.count=1"_s));
    QHash<QString, int> groupOf;
    std::vector<draw::ShapeRange> groups;
    QStringList middles;
    for (const draw::Shape& s : F.items()) {
        const QString t = s.Fill().Fountain().Colors().Item(1).Color().ToString();
        auto at = groupOf.constFind(t);
        if (at == groupOf.cend()) {
            at = groupOf.insert(t, int(groups.size()));
            groups.emplace_back();
            middles << t;
        }
        groups[size_t(*at)].Add(s);
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        draw::Color c;
        c.StringAssign(middles[qsizetype(i)]);
        remake(c, groups[i]);
    }
}

// ---- reading and applying ------------------------------------------------------------------

void ColorManagement::CommandCreateFountain_Click() {
    if (!CheckAppRun(true)) return;
    draw::ShapeRange selection;
    if (!selectionOrTell(selection)) return;
    CDRCommandGroup group(u"创建渐变预览"_s);
    draw::Shape swatch;
    const auto removeSwatch = qScopeGuard([&] {
        if (!swatch.IsNull()) platform::IgnoreErrors([&] { swatch.Delete(); });
    });
    const draw::Shape f = selection.FindShape(topLevel(u"@fill.type='fountain'"_s));
    if (!f.IsNull()) {
        ClearFountainPreview();
        CurrentPara = GetFountainText(f);
        swatch = makeSwatch();
        ApplyFountainText(CurrentPara, swatch);
    } else {
        draw::ShapeRange U = selection.FindShapes(intoGroups(u"@fill.type='uniform'"_s));
        if (U.Count() < 2) return;
        ClearFountainPreview();
        CurrentPara = ShapesToFountainText(U);
        swatch = makeSwatch();
        ApplyFountainText(CurrentPara, swatch);
        swatch.Outline().SetNoOutline();
    }
    swatch.CreateSelection();
    QString name;
    const QString path = ExportSelectionThumbnail(FountainFolder, name, kThumbnailSide);
    ShowFountainPreview(QImage(path));
}

void ColorManagement::ShowFountainPreview(const QImage& Picture) {
    PreviewPicture = Picture;
    Preview->setPixmap(QPixmap::fromImage(Picture));
    PictureFountain->setPixmap(QPixmap::fromImage(Picture));
}

void ColorManagement::ClearFountainPreview() { PictureFountain->clear(); }

void ColorManagement::CommandApplyFountain_Click() {
    if (ListLoading || CurrentPara.isEmpty()) return;
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) return;
    CDRCommandGroup group(u"应用渐变"_s);
    const draw::ShapeRange R = selection.FindShapes(intoGroups(u"@com.canhavefill='true'"_s));
    if (R.Count() == 1) ApplyFountainText(CurrentPara, R.Item(1));
    else if (R.Count() > 1) ApplyFountainTextToRange(CurrentPara, R);
}

// ---- angle and type ------------------------------------------------------------------------

void ColorManagement::DrawAngleDial(double Angle) { PictureAngle->SetAngle(Angle); }

void ColorManagement::PictureAngle_MouseDown() { AngleDragging = true; }

void ColorManagement::PictureAngle_MouseMove(double x, double y) {
    if (!AngleDragging) return;
    const double h = double(PictureAngle->width() * platform::TwipsPerPixel) / 2;
    const double angle = GetVectorAngle(qint32(std::nearbyint(x - h)), qint32(std::nearbyint(h - y)));
    FountainAngle->setText(FountainNumberText(angle));
    DrawAngleDial(angle);
}

void ColorManagement::PictureAngle_MouseUp(double x, double y) {
    AngleDragging = true;
    PictureAngle_MouseMove(x, y);
    AngleDragging = false;
    FountainAngle_Change();
}

namespace {
// What the angle box shows for `text`: the filtered number, at most 360.
QString shownAngle(const QString& text, double& angle) {
    const QString filtered = FilterNumberText(text, false, true);
    angle = std::min(filtered.toDouble(), kMostAngle);
    return angle == kMostAngle ? FountainNumberText(angle) : filtered;
}
} // namespace

void ColorManagement::FountainAngle_Change() {
    if (AngleDragging || m_filteringAngle) return;
    double angle = 0;
    const QString shown = shownAngle(FountainAngle->text(), angle);
    // A text the user is typing that the box would show otherwise ("", "400") waits for the
    // box to be left (FountainAngle_Leave); each complete number turns the fountains at once.
    if (FountainAngle->isModified() && FountainAngle->text() != shown) return;
    {
        // The box shows the filtered number; its own change is not a second command.
        m_filteringAngle = true;
        const auto done = qScopeGuard([this] { m_filteringAngle = false; });
        if (FountainAngle->text() != shown) FountainAngle->setText(shown);
        DrawAngleDial(angle);
    }
    if (FountainType->currentText() != u"线性"_s) return;
    ApplyAngleToSelection(angle);
}

void ColorManagement::FountainAngle_Leave() {
    double angle = 0;
    if (shownAngle(FountainAngle->text(), angle) == FountainAngle->text()) return;
    FountainAngle->setModified(false);
    FountainAngle_Change();
}

void ColorManagement::ApplyAngleToSelection(double Angle) {
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) return;
    CDRCommandGroup group(u"修改渐变角度"_s);
    const draw::ShapeRange R = selection.FindShapes(
        intoGroups(u"@com.Fill.Type=2 and  @com.Fill.Fountain.Type=1 and  @com.Fill.Fountain.angle<>"_s +
                   PlainDecimalText(Angle)));
    for (const draw::Shape& s : R.items()) s.Fill().Fountain().SetAngle(Angle);
}

void ColorManagement::FountainType_Click() {
    if (ListLoading) return;
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) return;
    CDRCommandGroup group(u"修改渐变类型"_s);
    const qint32 type = FountainTypeNumber();
    const draw::ShapeRange R =
        selection.FindShapes(intoGroups(u"@com.Fill.Type=2 and  @com.Fill.Fountain.Type<>"_s + QString::number(type)));
    for (const draw::Shape& s : R.items()) s.Fill().Fountain().SetType(type);
}

// ---- reverse and spread --------------------------------------------------------------------

void ColorManagement::CommandReverseColor_Click() {
    eachSelectedFountain(u"渐变色倒序"_s, [](const draw::FountainFill& F) {
        const QString start = F.StartColor().ToString(), end = F.EndColor().ToString();
        F.StartColor().StringAssign(end);
        F.EndColor().StringAssign(start);
        // The colours turn round; every mid keeps its place.
        const draw::FountainColors mids = F.Colors();
        const int n = mids.Count();
        QStringList texts;
        for (int j = 1; j <= n; ++j) texts << mids.Item(j).Color().ToString();
        for (int j = 1; j <= n; ++j) mids.Item(j).Color().StringAssign(texts[n - j]);
    });
}

void ColorManagement::CommandDistribute_Click() {
    eachSelectedFountain(u"均匀分布颜色"_s, [](const draw::FountainFill& F) {
        const draw::FountainColors mids = F.Colors();
        const int n = mids.Count();
        // The host keeps whole positions: j × 100 / (n + 1) rounded to the nearest.
        for (int j = 1; j <= n; ++j) mids.Item(j).Move(int(std::lround(j * 100.0 / (n + 1))));
    });
}

} // namespace qv
