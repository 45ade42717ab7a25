#include "automation/draw/ArtisticTextMaker.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

ArtisticTextMaker::ArtisticTextMaker(const Layer& layer, int languageId, int charSet, const QString& font,
                                     double size, int bold, int italic, int underline, int alignment)
    : m_layer(layer.node()),
      m_form(std::make_shared<const TextData>(textData(
          {}, textFormat(languageId, charSet, font, size, bold, italic, underline), alignment == 0 ? 1 : alignment))) {
    liveLayer(m_layer);
}

Shape ArtisticTextMaker::Make(const QString& text, double x, Side side, double baseline) const {
    LayerNode& l = liveLayer(m_layer);
    DocNode* doc = l.page->doc;
    ChangeScope scope(doc, u"Create Text"_s);
    auto n = newShape(doc, TypeText);
    n->d.artistic = true;
    TextData t = *m_form;
    t.text = text;
    t.runs.front().length = int(text.size());
    const double xMm = toMm(doc, x);
    t.origin = QPointF(xMm, toMm(doc, baseline));
    // The box the move would start from: the new text's, untransformed, as shapeBox
    // gives it; the move then shifts the transform, not the origin.
    const QRectF local = textLocalBoxUnkept(t);
    const QRectF box = local.normalized();
    const double edge = side == Side::Left ? box.left() : side == Side::Right ? box.right() : box.center().x();
    if (const double dx = xMm - edge; dx != 0) n->d.xf = QTransform::fromTranslate(dx, 0);
    // Its box where it ends, as shapeBox would find it, kept on the node: the measure
    // itself is kept nowhere, until the text changes.
    n->box = n->d.xf.mapRect(local).normalized();
    n->boxValid = true;
    n->d.text = Cow<TextData>(std::move(t));
    insertMadeIntoLayer(doc, &l, n);
    setActiveShape(doc, n);
    return Shape(std::move(n));
}

} // namespace qv::draw
