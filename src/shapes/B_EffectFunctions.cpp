/*
 * Builds host query strings that test the members of shapes' effects, and runs them on
 * CDRActiveDoc's active page or active shape. EffectTypeQueries makes 23 queries, and each one
 * requires an effect before it compares one of that effect's members with a number.
 * FindShapesByEffectTypes runs those queries in order and discards the results, while
 * FindLensShapes narrows the page's shapes in two searches.
 */
#include "shapes/B_EffectFunctions.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "host/A_CheckAppRun.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

// Each loop adds one query per value of n; the third loop with n = 2 gives
// "!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.CornerType=2".
QStringList EffectTypeQueries() {
    QStringList queries;
    for (int n = 0; n <= 5; ++n)
        queries << u"!@com.Effects.ExtrudeEffect.IsNull and @com.Effects.ExtrudeEffect.Extrude.Type="_s +
                       QString::number(n);
    for (int n = 0; n <= 2; ++n)
        queries << u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.Direction="_s +
                       QString::number(n);
    for (int n = 0; n <= 5; ++n)
        queries << u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.CornerType="_s +
                       QString::number(n);
    for (int n = 0; n <= 2; ++n)
        queries << u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.Contour.EndCapType="_s +
                       QString::number(n);
    for (int n = 0; n <= 4; ++n)
        queries << u"!@com.Effects.DropShadowEffect.IsNull and @com.Effects.DropShadowEffect.DropShadow.Type="_s +
                       QString::number(n);
    return queries;
}

void FindShapesByEffectTypes() {
    const draw::Shapes page = CDRActiveDoc.ActivePage().Shapes();
    for (const QString& query : EffectTypeQueries())
        page.FindShapes(QString(), 0, false, query);
}

QString GetDistortionTypes() {
    const draw::Shape shape = CDRActiveDoc.ActiveShape();
    // Without an active shape the answer is an empty string and no expression is evaluated.
    if (shape.IsNull())
        return {};
    return shape.Evaluate(u"@com.effects.toArray.foreach(array(), $item.distortion.type)"_s);
}

draw::ShapeRange FindLensShapes() {
    const draw::ShapeRange lenses =
        CDRActiveDoc.ActivePage().Shapes().FindShapes(QString(), 0, false, u"!@com.Effects.LensEffect.IsNull"_s);
    // This second search runs only over the first result, so it sees just the shapes that have a
    // lens.
    return lenses.FindShapes(QString(), 0, false, u"@com.Effects.LensEffect.Lens.Type=1"_s);
}

} // namespace qv
