// The SVG writer. Coordinates go out already in the sheet's space (millimetres, y down
// from the sheet's top left), so that nothing but texts, pictures and symbols needs a
// transform and every program reads the same geometry.
#include "automation/draw/formats/SvgExport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/TextLayout.h"
#include "automation/draw/render/PaintNodes.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

// Non-finite values become "0", so a broken coordinate cannot put "nan" or "inf" into the file.
// Values within 1e-9 of zero also become "0", which avoids "-0" and tiny exponents such as
// "1e-12". Everything else keeps 10 significant digits, e.g. 12.34567890123 → "12.3456789".
QString num(double v) {
    if (!std::isfinite(v)) return u"0"_s;
    if (std::abs(v) < 1e-9) return u"0"_s;
    return QString::number(v, 'g', 10);
}

// Only "#rrggbb" is written and alpha is dropped here; gradient stops add theirs separately as
// stop-opacity.
QString colour(const QColor& c) { return c.name(QColor::HexRgb); }

// Qt's m11 m12 m21 m22 dx dy line up with SVG's a b c d e f, since both compute x' = a·x + c·y +
// e.
QString matrix(const QTransform& t) {
    return u"matrix(%1 %2 %3 %4 %5 %6)"_s.arg(num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()), num(t.dx()),
                                               num(t.dy()));
}

// A CurveToElement is followed by two data elements: the second control point and the end point.
// An empty path yields an empty string, which leaf takes as nothing to draw.
QString pathData(const QPainterPath& path) {
    QString d;
    d.reserve(path.elementCount() * 16);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += u'M' + num(e.x) + u' ' + num(e.y); break;
        case QPainterPath::LineToElement: d += u'L' + num(e.x) + u' ' + num(e.y); break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1), p = path.elementAt(i + 2);
            d += u'C' + num(e.x) + u' ' + num(e.y) + u' ' + num(c2.x) + u' ' + num(c2.y) + u' ' + num(p.x) + u' ' +
                 num(p.y);
            // Now i sits on the curve's end point, so the closing check below compares that point,
            // not the first control point, with the sub-path's start.
            i += 2;
            break;
        }
        default: break;
        }
        // A sub-path that ends on its start is closed; QPainterPath keeps that as a line
        // (or curve) back to the start, which Z draws the same way.
        const bool last = i + 1 >= path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        if (last && e.type != QPainterPath::MoveToElement) {
            // Walks back to the MoveTo that opened this sub-path. For addRect(0,0,10,10) the last
            // LineTo to (0,0) matches it, giving "M0 0L10 0L10 10L0 10L0 0Z".
            int start = i;
            while (start > 0 && path.elementAt(start).type != QPainterPath::MoveToElement) --start;
            const QPainterPath::Element s = path.elementAt(start);
            const QPainterPath::Element end = path.elementAt(i);
            if (std::abs(s.x - end.x) < 1e-9 && std::abs(s.y - end.y) < 1e-9) d += u'Z';
        }
    }
    return d;
}

class SvgOut {
public:
    // The width and height in mm use the same numbers as the viewBox, so one user unit is one
    // millimetre. The mapping is y' = area.bottom() − y. For an area of (0, 0, 210, 297), page
    // point (10, 287) lands at (10, 10). The svg element stays open until finish.
    SvgOut(QIODevice* device, const QRectF& areaMm) : m_w(device) {
        // Page (x, y up) → sheet (x from the area's left, y down from its top).
        m_toSheet = QTransform(1, 0, 0, -1, -areaMm.left(), areaMm.top() + areaMm.height());
        // No formatting: whitespace between a text's tspans would be text.
        m_w.writeStartDocument();
        m_w.writeStartElement(u"svg"_s);
        m_w.writeDefaultNamespace(u"http://www.w3.org/2000/svg"_s);
        m_w.writeNamespace(u"http://www.w3.org/1999/xlink"_s, u"xlink"_s);
        m_w.writeAttribute(u"version"_s, u"1.1"_s);
        m_w.writeAttribute(u"width"_s, num(areaMm.width()) + u"mm"_s);
        m_w.writeAttribute(u"height"_s, num(areaMm.height()) + u"mm"_s);
        m_w.writeAttribute(u"viewBox"_s, u"0 0 %1 %2"_s.arg(num(areaMm.width()), num(areaMm.height())));
    }

    // Closes the svg element and the document, so it must be the last call; without it the output
    // is not well-formed XML.
    void finish() {
        m_w.writeEndElement();
        m_w.writeEndDocument();
    }

    // Dead shapes and guidelines write nothing. A level of 100 drops the shape together with its
    // children and PowerClip contents. Otherwise the level becomes a wrapping group's opacity,
    // e.g. 30 → opacity 0.7.
    void shape(const ShapeNode& n) {
        if (!n.alive || n.d.type == TypeGuideline) return;
        // Any non-zero transparency type is written using transparencyUniform as its level,
        // clamped to 0..100.
        const int amount = n.d.transparencyType != 0 ? std::clamp(n.d.transparencyUniform, 0, 100) : 0;
        if (amount >= 100) return; // painted not at all
        if (amount > 0) {
            m_w.writeStartElement(u"g"_s);
            m_w.writeAttribute(u"opacity"_s, num((100 - amount) / 100.0));
        }
        contents(n);
        if (amount > 0) m_w.writeEndElement();
    }

private:
    // One counter serves every prefix, so ids stay unique across the document: g1, clip2,
    // fountain3 and so on.
    QString newId(const char16_t* prefix) { return QString::fromUtf16(prefix) + QString::number(m_nextId++); }

    // A named group gets a generated id, not its name. A group that has PowerClip contents
    // afterwards writes its own outline as a clip path for them, with no fill and no outline.
    void contents(const ShapeNode& n) {
        if (n.isGroupLike()) {
            m_w.writeStartElement(u"g"_s);
            if (!n.d.name.isEmpty()) m_w.writeAttribute(u"id"_s, newId(u"g"));
            for (const auto& c : n.children) shape(*c);
            m_w.writeEndElement();
            if (!n.clip.empty()) leaf(n, FillData{}, OutlineData{});
            return;
        }
        switch (n.d.type) {
        case TypeText: text(n); return;
        case TypeBitmap:
            // For a clipped bitmap, the picture goes first. Then leaf, with no fill, writes the
            // clipped contents and the bitmap's outline on top.
            bitmap(n);
            if (!n.clip.empty()) leaf(n, FillData{}, n.d.outline);
            return;
        case TypeCustom: table(n); return;
        case TypeSymbol: symbol(n); return;
        default: leaf(n, n.d.fill, n.d.outline); return;
        }
    }

    // A path with its fill and outline; PowerClip contents go between the two, clipped.
    void leaf(const ShapeNode& n, const FillData& fill, const OutlineData& outline) {
        // docPath is in page space; leaf and writePaintedPath expect the box in page space too,
        // and gradient maps it to the sheet itself.
        const QPainterPath path = m_toSheet.map(docPath(n));
        const QString d = pathData(path);
        if (d.isEmpty()) return;
        const QRectF box = shapeBox(n);
        if (n.clip.empty()) {
            writePaintedPath(d, fill, outline, box, path.fillRule());
            return;
        }
        // The order is fill, clipped contents, then outline, so the contents cover the fill but
        // never the outline.
        if (fill.type != FillNone) writePaintedPath(d, fill, OutlineData{}, box, path.fillRule());
        const QString clipId = newId(u"clip");
        m_w.writeStartElement(u"clipPath"_s);
        m_w.writeAttribute(u"id"_s, clipId);
        m_w.writeEmptyElement(u"path"_s);
        m_w.writeAttribute(u"d"_s, d);
        m_w.writeAttribute(u"clip-rule"_s, path.fillRule() == Qt::WindingFill ? u"nonzero"_s : u"evenodd"_s);
        m_w.writeEndElement();
        m_w.writeStartElement(u"g"_s);
        m_w.writeAttribute(u"clip-path"_s, u"url(#%1)"_s.arg(clipId));
        for (const auto& c : n.clip) shape(*c);
        m_w.writeEndElement();
        if (outline.type != 0 && outline.width > 0) writePaintedPath(d, FillData{}, outline, box);
    }

    // One path element; a fountain's gradient is written just before it.
    void writePaintedPath(const QString& d, const FillData& fill, const OutlineData& outline, const QRectF& box,
                          Qt::FillRule rule = Qt::OddEvenFill) {
        // The gradient element must be written before the path element is started. Attributes can
        // only follow a start tag directly, so any element written in between would end up inside
        // the path or cut its tag short.
        const QString fillPaint = paint(fill, box);
        m_w.writeEmptyElement(u"path"_s);
        m_w.writeAttribute(u"d"_s, d);
        m_w.writeAttribute(u"fill"_s, fillPaint);
        if (fill.type != FillNone)
            m_w.writeAttribute(u"fill-rule"_s, rule == Qt::WindingFill ? u"nonzero"_s : u"evenodd"_s);
        stroke(outline);
    }

    // The fill as a paint value; gradients are written out first and referred to.
    QString paint(const FillData& fill, const QRectF& box) {
        // Pattern fills fall back to their front colour; every other kind becomes the neutral
        // grey.
        switch (fill.type) {
        case FillNone: return u"none"_s;
        case FillUniform: return colour(ToQColor(fill.uniform));
        case FillFountain: return gradient(fill.fountain.get(), box);
        case FillPattern: return colour(ToQColor(fill.pattern->front));
        default: return u"#c8c8c8"_s;
        }
    }

    // There are three cases. A framed type 1 or 2 fountain uses the frame transform, which maps a
    // unit gradient (0→1 along x, or the unit circle) onto the sheet. Types 2 and 4 otherwise
    // become a radial gradient around the offset centre. Everything else becomes a linear gradient
    // along the angle through the box's centre.
    QString gradient(const FountainData& f, const QRectF& box) {
        const QString id = newId(u"fountain");
        // The offsets are percentages of the half box. For a 100 mm wide box, centerOffsetX 50
        // moves the centre 25 mm right of the middle.
        const QPointF centre(box.center().x() + f.centerOffsetX / 100.0 * box.width() / 2,
                             box.center().y() + f.centerOffsetY / 100.0 * box.height() / 2);
        QGradientStops stops;
        if (f.framed && (f.type == 1 || f.type == 2) && box.width() > 0 && box.height() > 0) {
            const QTransform t = render::fountainFrameToDoc(f, box) * m_toSheet;
            m_w.writeStartElement(f.type == 2 ? u"radialGradient"_s : u"linearGradient"_s);
            m_w.writeAttribute(u"id"_s, id);
            m_w.writeAttribute(u"gradientUnits"_s, u"userSpaceOnUse"_s);
            m_w.writeAttribute(u"gradientTransform"_s, u"matrix(%1 %2 %3 %4 %5 %6)"_s.arg(
                                                           num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()),
                                                           num(t.dx()), num(t.dy())));
            if (f.type == 2) {
                m_w.writeAttribute(u"cx"_s, u"0"_s);
                m_w.writeAttribute(u"cy"_s, u"0"_s);
                m_w.writeAttribute(u"r"_s, u"1"_s);
                m_w.writeAttribute(u"fx"_s, num(f.focalX));
                m_w.writeAttribute(u"fy"_s, num(f.focalY));
                if (f.focalRadius > 0) m_w.writeAttribute(u"fr"_s, num(f.focalRadius));
                const QGradientStops ramp = render::fountainRamp(f, true);
                // The stops are reversed and flipped: a ramp position of 0.2 becomes offset 0.8.
                // This keeps the offsets ascending, which SVG needs.
                for (auto it = ramp.crbegin(); it != ramp.crend(); ++it) stops.append({1 - it->first, it->second});
            } else {
                m_w.writeAttribute(u"x1"_s, u"0"_s);
                m_w.writeAttribute(u"y1"_s, u"0"_s);
                m_w.writeAttribute(u"x2"_s, u"1"_s);
                m_w.writeAttribute(u"y2"_s, u"0"_s);
                stops = render::fountainRamp(f, true);
            }
            if (f.spread != 0) m_w.writeAttribute(u"spreadMethod"_s, f.spread == 1 ? u"reflect"_s : u"repeat"_s);
        } else if (f.type == 2 || f.type == 4) {
            // The radius reaches the farthest corner. For a box spanning 0..100 × 0..60 with the
            // centre at (75, 30), r = hypot(75, 30) ≈ 80.8, so every corner is covered.
            const double r = std::hypot(std::max(std::abs(centre.x() - box.left()), std::abs(box.right() - centre.x())),
                                        std::max(std::abs(centre.y() - box.top()), std::abs(box.bottom() - centre.y())));
            const QPointF c = m_toSheet.map(centre);
            m_w.writeStartElement(u"radialGradient"_s);
            m_w.writeAttribute(u"id"_s, id);
            m_w.writeAttribute(u"gradientUnits"_s, u"userSpaceOnUse"_s);
            m_w.writeAttribute(u"cx"_s, num(c.x()));
            m_w.writeAttribute(u"cy"_s, num(c.y()));
            // A degenerate box would give radius 0; 1 is written instead.
            m_w.writeAttribute(u"r"_s, num(r > 0 ? r : 1));
            // The gradient's 0 is the centre, where the fountain ends.
            const QGradientStops ramp = render::fountainRamp(f, true);
            for (auto it = ramp.crbegin(); it != ramp.crend(); ++it) stops.append({1 - it->first, it->second});
        } else {
            const double a = f.angle * M_PI / 180;
            const QPointF dir(std::cos(a), std::sin(a));
            // The half-length is the box's half-extent projected on the direction. At 0° on an 80
            // × 60 box it is 40, from the left edge's middle to the right edge's middle. At 45° it
            // is about 49.5. Mapping the end points to the sheet flips y, so the angle still turns
            // counter-clockwise on the page.
            const double half = (std::abs(dir.x()) * box.width() + std::abs(dir.y()) * box.height()) / 2;
            const QPointF from = m_toSheet.map(box.center() - dir * half), to = m_toSheet.map(box.center() + dir * half);
            m_w.writeStartElement(u"linearGradient"_s);
            m_w.writeAttribute(u"id"_s, id);
            m_w.writeAttribute(u"gradientUnits"_s, u"userSpaceOnUse"_s);
            m_w.writeAttribute(u"x1"_s, num(from.x()));
            m_w.writeAttribute(u"y1"_s, num(from.y()));
            m_w.writeAttribute(u"x2"_s, num(to.x()));
            m_w.writeAttribute(u"y2"_s, num(to.y()));
            stops = render::fountainRamp(f, f.type != 3);
        }
        for (const auto& s : stops) {
            m_w.writeEmptyElement(u"stop"_s);
            m_w.writeAttribute(u"offset"_s, num(s.first));
            m_w.writeAttribute(u"stop-color"_s, colour(s.second));
            // Only translucent stops carry stop-opacity; colour() itself writes no alpha.
            if (s.second.alpha() < 255) m_w.writeAttribute(u"stop-opacity"_s, num(s.second.alphaF()));
        }
        m_w.writeEndElement();
        return u"url(#%1)"_s.arg(id);
    }

    void stroke(const OutlineData& o, double scale = 1) {
        // "none" is written explicitly, so a path or run never picks up a stroke inherited from an
        // enclosing element.
        if (o.type == 0 || o.width <= 0) {
            m_w.writeAttribute(u"stroke"_s, u"none"_s);
            return;
        }
        const double width = o.width * scale;
        m_w.writeAttribute(u"stroke"_s, colour(ToQColor(o.color)));
        m_w.writeAttribute(u"stroke-width"_s, num(width));
        static const char16_t* caps[] = {u"butt", u"round", u"square"};
        static const char16_t* joins[] = {u"miter", u"round", u"bevel"};
        // Out-of-range cap or join values clamp to the nearest table entry, e.g. 5 → "square" or
        // "bevel".
        m_w.writeAttribute(u"stroke-linecap"_s, QString::fromUtf16(caps[std::clamp(o.lineCaps, 0, 2)]));
        m_w.writeAttribute(u"stroke-linejoin"_s, QString::fromUtf16(joins[std::clamp(o.lineJoin, 0, 2)]));
        if (!o.dashes.empty()) {
            QStringList dashes;
            // Dash lengths are multiples of the line width. Dashes {3, 1} at width 0.5 mm become
            // "1.5 0.5".
            for (double len : o.dashes) dashes << num(len * width);
            m_w.writeAttribute(u"stroke-dasharray"_s, dashes.join(u' '));
            if (o.dashOffset != 0) m_w.writeAttribute(u"stroke-dashoffset"_s, num(o.dashOffset * width));
        } else if (o.dashStyle != 0) {
            QStringList dashes;
            for (qreal len : render::dashPattern(o.dashStyle, o.lineCaps)) dashes << num(len * width);
            m_w.writeAttribute(u"stroke-dasharray"_s, dashes.join(u' '));
        }
        // The stroke is then painted before the fill, so the fill covers its inner half.
        if (o.behindFill) m_w.writeAttribute(u"paint-order"_s, u"stroke"_s);
    }

    // Texts: one text element per line, a tspan per run; artistic texts keep their
    // alignment as the anchor at their origin.
    void text(const ShapeNode& n) {
        const TextData& t = n.d.text.get();
        // Text space (y down, as SVG draws glyphs) → text-local (y up) → page → sheet.
        const QTransform toSheet = QTransform(1, 0, 0, -1, 0, 0) * n.d.xf * m_toSheet;
        // Only artistic texts with alignment 2 or 3 anchor at the origin's x; all others start
        // each line at its own start.
        const bool anchored = !t.paragraph && (t.alignment == 2 || t.alignment == 3);
        const bool several = textLinePlaces(t).size() > 1;
        if (several) m_w.writeStartElement(u"g"_s);
        for (const TextLinePlace& line : textLinePlaces(t)) {
            QString all;
            for (const auto& piece : line.pieces) all += piece.first;
            // Lines that are empty or only whitespace are skipped, though they still count towards
            // `several`.
            if (all.trimmed().isEmpty()) continue;
            // line.start is text-local (y up). Negating its y gives the text-space point that the
            // flip in toSheet turns back, e.g. a baseline at y −5 gives at.y = 5.
            QPointF at(anchored ? t.origin.x() : line.start.x(), -line.start.y());
            m_w.writeStartElement(u"text"_s);
            m_w.writeAttribute(u"xml:space"_s, u"preserve"_s);
            if (toSheet.type() <= QTransform::TxTranslate) {
                at = toSheet.map(at);
            } else {
                m_w.writeAttribute(u"transform"_s, matrix(toSheet));
            }
            m_w.writeAttribute(u"x"_s, num(at.x()));
            m_w.writeAttribute(u"y"_s, num(at.y()));
            if (anchored) m_w.writeAttribute(u"text-anchor"_s, t.alignment == 2 ? u"end"_s : u"middle"_s);
            // The spacing is charSpacing / 100 of the first piece's font size converted to
            // millimetres, applied to the whole line.
            if (t.charSpacing != 0 && !line.pieces.empty())
                m_w.writeAttribute(u"letter-spacing"_s,
                                   num(t.charSpacing / 100 * pointsToMm(line.pieces.front().second->size)));
            // One run: its look goes on the text itself; several: a tspan each.
            int runs = 0;
            // Only non-empty pieces count. With a single run, runLook writes onto the text element
            // itself, which works because its attributes still come before the characters.
            for (const auto& piece : line.pieces) runs += !piece.first.isEmpty();
            for (const auto& piece : line.pieces) {
                if (piece.first.isEmpty()) continue;
                if (runs > 1) m_w.writeStartElement(u"tspan"_s);
                runLook(*piece.second);
                m_w.writeCharacters(piece.first);
                if (runs > 1) m_w.writeEndElement();
            }
            m_w.writeEndElement();
        }
        if (several) m_w.writeEndElement();
    }

    void runLook(const CharFormat& f) {
        m_w.writeAttribute(u"font-family"_s, f.font);
        // Sizes of zero or less fall back to 12 pt. The size goes out in millimetres because the
        // user unit is the millimetre.
        m_w.writeAttribute(u"font-size"_s, num(pointsToMm(f.size > 0 ? f.size : 12)));
        if (f.bold) m_w.writeAttribute(u"font-weight"_s, u"bold"_s);
        if (f.italic) m_w.writeAttribute(u"font-style"_s, u"italic"_s);
        if (f.underline != 0) m_w.writeAttribute(u"text-decoration"_s, u"underline"_s);
        // Fills other than uniform and none are written as black.
        const QString fillPaint = f.fill.type == FillUniform ? colour(ToQColor(f.fill.uniform))
                                  : f.fill.type == FillNone  ? u"none"_s
                                                             : u"#000000"_s;
        m_w.writeAttribute(u"fill"_s, fillPaint);
        stroke(f.outline);
    }

    void bitmap(const ShapeNode& n) {
        const BitmapData& b = n.d.bitmap.get();
        // A null image writes nothing at all.
        if (b.image.isNull()) return;
        const QRectF r = n.d.rect;
        // The picture's top row is at the box's top (largest y).
        const QTransform place = QTransform(1, 0, 0, -1, r.left(), r.bottom()) * n.d.xf * m_toSheet;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        b.image.save(&buffer, "PNG");
        m_w.writeEmptyElement(u"image"_s);
        m_w.writeAttribute(u"width"_s, num(r.width()));
        m_w.writeAttribute(u"height"_s, num(r.height()));
        // The picture is stretched to the rect's size whatever its pixel proportions.
        m_w.writeAttribute(u"preserveAspectRatio"_s, u"none"_s);
        if (place.type() <= QTransform::TxTranslate) {
            m_w.writeAttribute(u"x"_s, num(place.dx()));
            m_w.writeAttribute(u"y"_s, num(place.dy()));
        } else {
            m_w.writeAttribute(u"transform"_s, matrix(place));
        }
        // The PNG is embedded as a data: URI, so the SVG needs no side files.
        m_w.writeAttribute(u"xlink:href"_s, u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
    }

    // A table as what it shows: cell fills, cell borders, then the cell texts.
    void table(const ShapeNode& n) {
        const TableData& t = n.d.table.get();
        const QTransform toSheet = n.d.xf * m_toSheet;
        m_w.writeStartElement(u"g"_s);
        // Rows run from the rect's top (largest y) downwards and columns from its left.
        double y = n.d.rect.bottom();
        for (int r = 0; r < t.rows(); ++r) {
            double x = n.d.rect.left();
            for (int c = 0; c < t.cols(); ++c) {
                const TableCellData& cell = t.cells[size_t(r * t.cols() + c)];
                // Only cells with ownerCol < 0 draw. Their spans are summed but clipped to the
                // table's edge: colSpan 2 over widths {20, 30} gives 50.
                if (cell.ownerCol < 0) {
                    double w = 0, h = 0;
                    for (int k = 0; k < cell.colSpan && c + k < t.cols(); ++k) w += t.colWidths[size_t(c + k)];
                    for (int k = 0; k < cell.rowSpan && r + k < t.rows(); ++k) h += t.rowHeights[size_t(r + k)];
                    const QRectF box(x, y - h, w, h);
                    if (cell.fill.type != FillNone) {
                        QPainterPath p;
                        p.addRect(box);
                        // The gradient box is mapped to page space with xf, matching the
                        // page-space box other leaves pass.
                        writePaintedPath(pathData(toSheet.map(p)), cell.fill, OutlineData{}, n.d.xf.mapRect(box));
                    }
                    // edges[e] pairs with borders[e]. The order is left, the upper edge
                    // (box.bottom(), the larger y), right, then the lower edge.
                    const QLineF edges[4] = {{box.left(), box.top(), box.left(), box.bottom()},
                                             {box.left(), box.bottom(), box.right(), box.bottom()},
                                             {box.right(), box.top(), box.right(), box.bottom()},
                                             {box.left(), box.top(), box.right(), box.top()}};
                    for (int e = 0; e < 4; ++e) {
                        const OutlineData& border = cell.borders[e];
                        if (border.type == 0 || border.width <= 0) continue;
                        const QLineF line = toSheet.map(edges[e]);
                        m_w.writeEmptyElement(u"line"_s);
                        m_w.writeAttribute(u"x1"_s, num(line.x1()));
                        m_w.writeAttribute(u"y1"_s, num(line.y1()));
                        m_w.writeAttribute(u"x2"_s, num(line.x2()));
                        m_w.writeAttribute(u"y2"_s, num(line.y2()));
                        stroke(border);
                    }
                }
                // x advances for every column, covered cells included, so later cells stay
                // aligned.
                x += t.colWidths[size_t(c)];
            }
            y -= t.rowHeights[size_t(r)];
        }
        // Cell texts are children and come after all fills and borders, so they sit on top.
        for (const auto& c : n.children) shape(*c);
        m_w.writeEndElement();
    }

    void symbol(const ShapeNode& n) {
        // Without a document, or with no definition matching symbolId, nothing is written.
        if (!n.doc) return;
        for (const auto& def : n.doc->symbols) {
            if (def.id != n.d.symbolId) continue;
            const QTransform outer = m_toSheet;
            // While the definition's shapes are written, they are placed through the instance's
            // transform; nested symbols compose the same way. Restoring the outer transform
            // afterwards keeps the shapes that follow unaffected.
            m_toSheet = n.d.xf * m_toSheet;
            m_w.writeStartElement(u"g"_s);
            for (const auto& s : def.shapes) shape(*s);
            m_w.writeEndElement();
            m_toSheet = outer;
            return;
        }
    }

    // m_toSheet maps page millimetres to the sheet; it changes only for the duration of a symbol.
    QXmlStreamWriter m_w;
    QTransform m_toSheet;
    int m_nextId = 1;
};

// The page's shapes in the order the renderer paints them: master layers under the
// page's own, the desktop layer on top; visible, printable layers only.
ShapeList pageShapes(const PageNode& page) {
    ShapeList out;
    auto add = [&](const LayerNode& l) {
        if (!l.visible || !l.printable) return;
        for (const auto& s : l.shapes)
            if (s->alive && s->d.type != TypeGuideline) out.push_back(s);
    };
    // When the active page is the master itself, its layers are added once, as the page's own.
    const PageNode* master = page.doc ? page.doc->masterPage.get() : nullptr;
    if (master && master != &page)
        for (const auto& l : master->layers)
            if (l->kind == LayerNormal) add(*l);
    for (const auto& l : page.layers) add(*l);
    if (master && master != &page)
        for (const auto& l : master->layers)
            if (l->kind == LayerDesktop) add(*l);
    return out;
}

// The whole document is built in memory, so a failure leaves nothing half-written on disk.
QByteArray write(const ShapeList& nodes, const QRectF& areaMm) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    SvgOut svg(&buffer, areaMm);
    for (const auto& n : nodes) svg.shape(*n);
    svg.finish();
    return out;
}

} // namespace

QByteArray SvgOfShapes(const ShapeRange& shapes, const QRectF& areaMm) {
    ShapeList nodes;
    for (const Shape& s : shapes.items()) nodes.push_back(s.node());
    // Back to front, so later elements paint over earlier ones as in the drawing.
    sortBackToFront(nodes);
    return write(nodes, areaMm);
}

QByteArray SvgOfRange(const Document& document, int range) {
    // The ExportAreaMm call below decides the sheet: the selection's box or the page.
    if (document.IsNull()) throw HostError(u"没有可导出的文档"_s);
    const QRectF area = ExportAreaMm(document, range);
    if (range == RangeSelection) return SvgOfShapes(document.SelectionRange(), area);
    return write(pageShapes(document.ActivePage().live()), area);
}

void WriteSVG(const Document& document, int range, const QString& path) {
    const QByteArray data = SvgOfRange(document, range);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed commit leaves any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw HostError(u"无法写入%1"_s.arg(path));
}

} // namespace qv::draw
