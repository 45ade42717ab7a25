/*
 * Turns an SVG stroke into a filled outline using QPainterPathStroker. It maps the style's width,
 * cap, join, miter limit and dash settings onto the stroker, then adds the marks that sub-paths of
 * no length get from ZeroLengthCaps.
 */
#include "automation/draw/formats/svg/SvgStroke.h"

#include "automation/draw/formats/svg/SvgPath.h"

#include <QPainterPathStroker>
#include <algorithm>

namespace qv::draw::svg {

QPainterPath StrokedArea(const QPainterPath& path, const Style& st) {
    // Written as !(w > 0), so a NaN width gives an empty area, just as zero and negative widths
    // do.
    if (!(st.strokeWidth > 0) || st.dashesHideStroke()) return {};
    QPainterPathStroker stroker;
    stroker.setWidth(st.strokeWidth);
    stroker.setCapStyle(st.lineCap == 1 ? Qt::RoundCap : st.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(st.lineJoin == 1 ? Qt::RoundJoin : st.lineJoin == 2 ? Qt::BevelJoin : Qt::SvgMiterJoin);
    stroker.setMiterLimit(st.miterLimit);
    if (!st.dashArray.isEmpty() && !st.dashesSolid()) {
        // Qt counts dashes in widths; a dash of no length would vanish where SVG shows caps.
        QList<qreal> dashes;
        for (qsizetype i = 0; i < st.dashArray.size(); ++i)
            dashes << std::max(st.dashArray[i] / st.strokeWidth, i % 2 == 0 ? 1e-3 : 0.0);
        stroker.setDashPattern(dashes);
        // The offset is also counted in widths: an offset of 6 with width 3 becomes 2.
        stroker.setDashOffset(st.dashOffset / st.strokeWidth);
    }
    QPainterPath area = stroker.createStroke(path);
    area.setFillRule(Qt::WindingFill);
    area.addPath(ZeroLengthCaps(path, st.strokeWidth, st.lineCap));
    return area;
}

} // namespace qv::draw::svg
