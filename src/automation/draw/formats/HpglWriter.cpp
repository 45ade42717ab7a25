// Plotter file: the outlines of the exported shapes (curves flattened), in plotter
// units with the origin at the page's bottom-left corner.
#include "automation/draw/formats/Writers.h"
#include "platform/core/ReplacementFile.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Geometry.h"

#include <QSaveFile>
#include <cmath>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

// Plotter units per millimetre: a point 12.34 mm from the origin is written as lround(493.6) =
// 494.
constexpr double UnitsPerMm = 40;

// Appends the outline of n and everything under it to out. Dead nodes and guidelines add nothing,
// groups recurse, and text adds its glyph outlines placed by its transform. Clip children are
// collected after the node itself.
void collect(const ShapeNode& n, QPainterPath& out) {
    if (!n.alive) return;
    if (n.isGroupLike()) {
        for (const auto& c : n.children) collect(*c, out);
    } else if (n.d.type == TypeText) {
        out.addPath(n.d.xf.map(textLocalPath(n.d.text.get())));
    } else if (n.d.type != TypeGuideline) {
        out.addPath(docPath(n));
    }
    for (const auto& c : n.clip) collect(*c, out);
}

} // namespace

void WriteHPGL(const Document& document, int range, const QString& path) {
    QPainterPath all;
    if (range == RangeSelection) {
        const ShapeRange sel = document.SelectionRange();
        // An empty selection is refused rather than written as a file with no strokes.
        if (sel.Count() == 0) throw HostError(u"没有选中要导出的对象"_s);
        for (const Shape& s : sel.items()) collect(s.live(), all);
    } else {
        for (const auto& l : document.ActivePage().live().layers)
            if (l->visible && l->printable)
                for (const auto& s : l->shapes) collect(*s, all);
    }
    QByteArray out = "IN;SP1;";
    // Each flattened subpath becomes a pen-up move to its first point and, if it has more points,
    // one pen-down run through the rest; a single-point subpath only moves the pen.
    for (const QPolygonF& poly : all.toSubpathPolygons()) {
        if (poly.isEmpty()) continue;
        auto pt = [](const QPointF& p) {
            return QByteArray::number(std::lround(p.x() * UnitsPerMm)) + ',' +
                   QByteArray::number(std::lround(p.y() * UnitsPerMm));
        };
        out += "PU" + pt(poly.first()) + ';';
        if (poly.size() > 1) {
            out += "PD";
            // Pairs run on with commas, e.g. PD400,0,400,400;
            for (int i = 1; i < poly.size(); ++i) out += (i > 1 ? "," : "") + pt(poly[i]);
            out += ';';
        }
    }
    out += "PU;SP0;\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !platform::CommitWhole(f))
        throw HostError(u"无法写入%1"_s.arg(path));
}

} // namespace qv::draw
