/*
 * Turns the native file's CBOR items back into model nodes. decodeShape reads one shape map field
 * by field, using the colour, fill, outline and format readers, and calls itself for children and
 * clip members. Every node it makes goes into the shared DecodeContext, and every replaced id goes
 * into its idMap. remapIds then rewrites references through that map, so it has to run after all
 * decodeShape calls of a batch. Integer fields go through readInteger, which throws a HostError
 * naming the field. Damaged fountains, dashes, tables and non-map shapes throw too.
 */
#include "automation/draw/internal/NativeCodec.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"

#include <QBuffer>
#include <algorithm>
#include <climits>
#include <iterator>
#include <cmath>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {

// An absent or null item gives fallback, so a missing font size reads as the 24 that decodeFormat
// passes.
double num(const CborItem& v, double fallback = 0) { return v.isUndefined() || v.isNull() ? fallback : v.toDouble(fallback); }
QString str(const CborItem& v) { return v.toString(); }
QLatin1String K(const char* k) { return QLatin1String(k); }

// Integers that fit an int come back as int and larger ones as qint64, which undoes writeVariant's
// Int, UInt and LongLong cases. Any item that is not bool, integer, double or bytes is read as a
// string.
QVariant decodeVariant(const CborItem& v) {
    if (v.isBool()) return v.toBool();
    if (v.isInteger()) {
        const qint64 x = v.toInteger();
        return x >= INT_MIN && x <= INT_MAX ? QVariant(int(x)) : QVariant(x);
    }
    if (v.isDouble()) return v.toDouble();
    if (v.isByteArray()) return v.toByteArray();
    return v.toString();
}

// Reads the map that writeFormat writes. writeFormat leaves out false flags and zero numbers, so
// their absence reads as false or 0 here, while a missing size becomes 24.
CharFormat decodeFormat(const CborItem& item) {
    const CborMap v(item);
    CharFormat f;
    f.font = str(v[K("font")]);
    f.size = num(v[K("size")], 24);
    f.bold = v[K("bold")].toBool();
    f.italic = v[K("italic")].toBool();
    f.underline = readInt(v[K("underline")], "underline");
    f.charSet = readInt(v[K("charSet")], "charSet");
    f.languageId = readInt(v[K("language")], "language");
    f.fill = decodeFill(v[K("fill")]);
    f.outline = decodeOutline(v[K("outline")]);
    return f;
}

// Fewer than four numbers give an empty QRectF, and elements past the fourth are ignored.
QRectF arrayRect(const CborItem& v) {
    const CborArray a = v.toArray();
    if (a.size() < 4) return {};
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

} // namespace

// Absent and null both return fallback before any type check. Integer items are range-checked at
// the end. Doubles pass only when their value is integral and inside the range, so 3.0 gives 3
// while 2.5 or 1e30 throws. Any other kind of item, such as a string, throws at once.
qint64 readInteger(const CborItem& v, const char* field, qint64 fallback, qint64 lo, qint64 hi) {
    if (v.isUndefined() || v.isNull()) return fallback;
    const auto bad = [&] {
        return HostError(u"文件中“%1”的值已损坏（不是%2到%3之间的整数）"_s.arg(
            QLatin1String(field), QString::number(lo), QString::number(hi)));
    };
    qint64 x = 0;
    if (v.isInteger()) {
        x = v.toInteger();
    } else if (v.isDouble()) {
        // Compared as a double before any conversion: huge values and NaN never reach one.
        const double d = v.toDouble();
        // The comparison is negated so that NaN, which fails both comparisons, is rejected as
        // well.
        if (!(d >= double(lo) && d <= double(hi)) || d != std::trunc(d)) throw bad();
        x = qint64(d);
    } else {
        throw bad();
    }
    if (x < lo || x > hi) throw bad();
    return x;
}

// An array shorter than five numbers gives a default ColorValue. Five is the model plus four
// values, and seven adds tint and name, matching writeColor's two forms. A six-element array
// leaves tint and name at their defaults.
ColorValue decodeColor(const CborItem& v) {
    const CborArray a = v.toArray();
    ColorValue c;
    if (a.size() < 5) return c;
    c.model = readInt(a[0], "colour model");
    for (int i = 0; i < 4; ++i) c.v[i] = readInt(a[i + 1], "colour value");
    if (a.size() >= 7) c.tint = readInt(a[5], "tint"), c.name = a[6].toString();
    return c;
}

// A non-map item gives a default FillData. The fountain is read only when its key holds a map, and
// its type, steps and midPoint default to 1, 256 and 50.
FillData decodeFill(const CborItem& item) {
    FillData f;
    if (!item.isMap()) return f;
    const CborMap v(item);
    f.type = readInt(v[K("type")], "fill type");
    f.uniform = decodeColor(v[K("color")]);
    if (const CborItem fvItem = v[K("fountain")]; fvItem.isMap()) {
        const CborMap fv(fvItem);
        FountainData& d = f.fountain.mut();
        d.type = readInt(fv[K("type")], "fountain type", 1);
        d.angle = num(fv[K("angle")]);
        d.steps = readInt(fv[K("steps")], "steps", 256);
        d.edgePad = readInt(fv[K("edgePad")], "edgePad");
        d.midPoint = readInt(fv[K("midPoint")], "midPoint", 50);
        d.blendType = readInt(fv[K("blendType")], "blendType");
        const CborArray c = fv[K("center")].toArray();
        if (c.size() == 2) d.centerOffsetX = c[0].toDouble(), d.centerOffsetY = c[1].toDouble();
        d.start = decodeColor(fv[K("start")]);
        d.end = decodeColor(fv[K("end")]);
        // Each stop is a pair of colour and position. The order of the stops also fixes which
        // opacity each one receives below.
        for (const auto& s : fv[K("mids")].toArray())
            d.mids.push_back(FountainStop{decodeColor(s.toArray()[0]), readInt(s.toArray()[1], "stop position")});
        const auto damaged = [] { return HostError(u"文件中的渐变填充已损坏"_s); };
        if (const CborItem o = fv[K("opacity")]; !o.isUndefined()) {
            const CborArray a = o.toArray();
            // The opacities are start, end, then one per stop, so two stops need exactly four
            // numbers. Any other count throws.
            if (size_t(a.size()) != d.mids.size() + 2) throw damaged();
            std::vector<double> all;
            for (const auto& x : a) {
                // The fallback of -1 makes a non-number fail the 0 to 1 check and throw.
                const double v = x.toDouble(-1);
                if (!(v >= 0 && v <= 1)) throw damaged();
                all.push_back(v);
            }
            d.startOpacity = all[0], d.endOpacity = all[1];
            for (size_t i = 0; i < d.mids.size(); ++i) d.mids[i].opacity = all[i + 2];
        }
        // The frame holds ten numbers: the six affine terms m11, m12, m21, m22, dx and dy, then
        // the focal x and y, the focal radius and the spread. It throws when the transform cannot
        // be inverted, or when the focal point lies at distance 1 or more. For example, the focal
        // point (0.6, 0.8) has distance exactly 1 and is rejected. It also throws when the radius
        // falls outside 0 to 1 or the spread is not 0, 1 or 2.
        if (const CborItem fr = fv[K("frame")]; !fr.isUndefined()) {
            const CborArray a = fr.toArray();
            if (a.size() != 10) throw damaged();
            double x[10];
            for (int i = 0; i < 10; ++i)
                if (x[i] = a[i].toDouble(NAN); !std::isfinite(x[i])) throw damaged();
            const QTransform t(x[0], x[1], x[2], x[3], x[4], x[5]);
            if (!t.isInvertible() || std::hypot(x[6], x[7]) >= 1 || x[8] < 0 || x[8] > 1 ||
                (x[9] != 0 && x[9] != 1 && x[9] != 2))
                throw damaged();
            d.framed = true;
            d.frame = t;
            d.focalX = x[6], d.focalY = x[7], d.focalRadius = x[8];
            d.spread = int(x[9]);
        }
    }
    // The pattern is read only as exactly two colours, front first, the order writeFill uses.
    const CborArray p = v[K("pattern")].toArray();
    if (p.size() == 2) {
        f.pattern.mut().front = decodeColor(p[0]);
        f.pattern.mut().back = decodeColor(p[1]);
    }
    return f;
}

// Fewer than eight elements give a default outline. A ninth element holds the dash lengths and a
// tenth the dash offset. A negative or non-finite length throws, and an odd number of lengths,
// such as [3, 2, 1], drops every dash. The offset is kept only when it is finite.
OutlineData decodeOutline(const CborItem& v) {
    OutlineData o;
    const CborArray a = v.toArray();
    if (a.size() < 8) return o;
    o.type = readInt(a[0], "outline type");
    o.width = a[1].toDouble();
    o.color = decodeColor(a[2]);
    o.dashStyle = readInt(a[3], "dash style");
    o.scaleWithShape = a[4].toBool();
    o.behindFill = a[5].toBool();
    o.lineCaps = readInt(a[6], "line caps");
    o.lineJoin = readInt(a[7], "line join");
    if (a.size() > 8) {
        for (const auto& d : a[8].toArray()) {
            const double len = d.toDouble(-1);
            if (!std::isfinite(len) || len < 0) throw HostError(u"文件中的虚线样式已损坏"_s);
            o.dashes.push_back(len);
        }
        if (o.dashes.size() % 2) o.dashes.clear();
        if (a.size() > 9 && std::isfinite(a[9].toDouble())) o.dashOffset = a[9].toDouble();
    }
    return o;
}

ShapePtr decodeShape(const CborItem& item, DecodeContext& ctx) {
    if (!item.isMap()) throw HostError(u"文件中的对象已损坏"_s);
    const CborMap v(item);
    auto n = makeNode();
    // A stored id of 0 stands for none, so it never gets a mapping even when a fresh id is given.
    const qint32 stored = readInt(v[K("id")], "id");
    n->staticId = ctx.keepIds ? ClaimStaticId(stored) : NewStaticId();
    if (stored != 0 && n->staticId != stored) ctx.idMap.insert(stored, n->staticId);
    n->doc = ctx.doc;
    // Nodes are recorded before their children are decoded, so made lists parents ahead of their
    // members.
    ctx.made.push_back(n.get());
    ShapeData& d = n->d;
    d.type = readInt(v[K("type")], "type");
    // The writer stores "paragraph" only for non-artistic shapes, so its absence means artistic.
    d.artistic = !v[K("paragraph")].toBool();
    d.subKind = readInt(v[K("subKind")], "subKind");
    d.name = str(v[K("name")]);
    d.locked = v[K("locked")].toBool();
    const CborArray xf = v[K("xf")].toArray();
    // Anything but exactly nine numbers keeps the default transform, and writeShape omits identity
    // transforms.
    if (xf.size() == 9)
        d.xf = QTransform(xf[0].toDouble(), xf[1].toDouble(), xf[2].toDouble(), xf[3].toDouble(), xf[4].toDouble(),
                          xf[5].toDouble(), xf[6].toDouble(), xf[7].toDouble(), xf[8].toDouble());
    d.rect = arrayRect(v[K("rect")]);
    d.rotation = num(v[K("rotation")]);
    const CborArray rc = v[K("rotationCenter")].toArray();
    if (rc.size() == 2) d.hasRotationCenter = true, d.rotationCenter = QPointF(rc[0].toDouble(), rc[1].toDouble());
    d.fill = decodeFill(v[K("fill")]);
    d.outline = decodeOutline(v[K("outline")]);
    d.transparencyType = readInt(v[K("transparency")], "transparency");
    // The amount defaults to 50 and is clamped to 0..100, so a stored 130 becomes 100.
    d.transparencyUniform = std::clamp(readInt(v[K("transparencyAmount")], "transparencyAmount", 50), 0, 100);
    if (const CborArray a = v[K("corners")].toArray(); a.size() == 5) {
        RectangleData corners;
        for (int i = 0; i < 4; ++i) corners.radius[i] = a[i].toDouble();
        corners.cornerType = readInt(a[4], "corner type");
        // Plain corners, as most rectangles have, need no extras.
        if (std::any_of(std::begin(corners.radius), std::end(corners.radius), [](double r) { return r != 0; }) ||
            corners.cornerType != 0)
            d.extras.mut().rectangle = corners;
    }
    if (const CborArray a = v[K("ellipse")].toArray(); a.size() == 3)
        d.extras.mut().ellipse = EllipseData{readInt(a[0], "ellipse type"), a[1].toDouble(), a[2].toDouble()};
    if (const CborArray a = v[K("polygon")].toArray(); a.size() == 3)
        d.extras.mut().polygon = PolygonData{readInt(a[0], "polygon type"), readInt(a[1], "sides"), readInt(a[2], "sharpness")};
    if (QString kind = str(v[K("perfectShape")]); !kind.isEmpty()) d.extras.mut().perfectShapeKind = std::move(kind);
    if (const CborArray a = v[K("guide")].toArray(); a.size() == 3)
        d.extras.mut().guide = GuideData{QPointF(a[0].toDouble(), a[1].toDouble()), a[2].toDouble()};
    d.symbolId = readInt(v[K("symbol")], "symbol");
    // Files written before contours kept their corner and end-cap types hold five numbers.
    if (const CborArray a = v[K("effect")].toArray(); a.size() >= 5)
        d.extras.mut().effect = EffectData{readInt(a[0], "effect"),      readInt(a[1], "effect"),      a[2].toDouble(),
                              readInt(a[3], "effect"),      readInt(a[4], "effect"),      readInt(a[5], "effect"),
                              readInt(a[6], "effect")};
    // An eighth element is the mitre limit and a ninth the blend's end control, matching the 7, 8
    // or 9 elements writeShape writes.
    if (const CborArray a = v[K("effect")].toArray(); a.size() >= 8) d.extras.mut().effect.miterLimit = a[7].toDouble();
    if (const CborArray a = v[K("effect")].toArray(); a.size() >= 9)
        d.extras.mut().effect.endControlId = readInt(a[8], "effect");
    // Only pairs of kind and subtype are kept; entries of any other length are skipped.
    for (const auto& e : v[K("ownEffects")].toArray()) {
        const CborArray a = e.toArray();
        if (a.size() == 2) d.extras.mut().ownEffects.push_back(EffectData{readInt(a[0], "ownEffects"), readInt(a[1], "ownEffects")});
    }
    // A fillRule of 1 means non-zero filling. Each subpath is a pair of the closed flag and a flat
    // list. A flag of 1 is followed by two control points and the end point, seven numbers in all,
    // and a flag of 0 by the end point alone. For example, [0, 1, 2, 1, a, b, c, d, 5, 6] is a
    // line to (1, 2), then a cubic through (a, b) and (c, d) to (5, 6).
    if (v[K("curve")].isArray()) {
        CurveData& c = d.curve.mut();
        c.nonZero = readInt(v[K("fillRule")], "fillRule") == 1;
        for (const auto& spv : v[K("curve")].toArray()) {
            const CborArray spa = spv.toArray();
            SubPathData sp;
            sp.closed = spa[0].toBool();
            const CborArray els = spa[1].toArray();
            for (qsizetype i = 0; i < els.size();) {
                PathElement e;
                // Any flag other than 1 is taken as a straight segment.
                e.cubic = readInt(els[i++], "curve") == 1;
                if (e.cubic) {
                    // A truncated element ends its subpath without being added, and the elements
                    // before it are kept.
                    if (i + 6 > els.size()) break;
                    e.c1 = QPointF(els[i].toDouble(), els[i + 1].toDouble());
                    e.c2 = QPointF(els[i + 2].toDouble(), els[i + 3].toDouble());
                    i += 4;
                }
                if (i + 2 > els.size()) break;
                e.p = QPointF(els[i].toDouble(), els[i + 1].toDouble());
                i += 2;
                sp.elements.push_back(e);
            }
            c.append(sp);
        }
    }
    // Runs are triples of start, length and format. With no runs, one run spans the whole text in
    // the default format. A text is a paragraph exactly when "frame" holds an array, since
    // writeText writes the frame only for paragraph text.
    if (const CborItem tvItem = v[K("text")]; tvItem.isMap()) {
        const CborMap tv(tvItem);
        TextData& t = d.text.mut();
        t.text = str(tv[K("text")]);
        for (const auto& r : tv[K("runs")].toArray()) {
            const CborArray ra = r.toArray();
            t.runs.push_back(TextRun{readInt(ra[0], "runs"), readInt(ra[1], "runs"), decodeFormat(ra[2])});
        }
        if (t.runs.empty()) t.runs.push_back(TextRun{0, int(t.text.size()), CharFormat{}});
        t.alignment = readInt(tv[K("alignment")], "alignment", 1);
        t.charSpacing = num(tv[K("charSpacing")]);
        t.verticalAlignment = readInt(tv[K("verticalAlignment")], "verticalAlignment");
        const CborArray o = tv[K("origin")].toArray();
        if (o.size() == 2) t.origin = QPointF(o[0].toDouble(), o[1].toDouble());
        t.paragraph = tv[K("frame")].isArray();
        t.frame = arrayRect(tv[K("frame")]);
        t.containerId = readInt(tv[K("container")], "container");
        t.fittedToPath = tv[K("fittedToPath")].toBool();
    }
    // Each cell is a seven-element array in writeTable's order: fill, column span, row span, owner
    // column, owner row, margins and borders. Spans default to 1 and owners to -1.
    if (const CborItem tvItem = v[K("table")]; tvItem.isMap()) {
        const CborMap tv(tvItem);
        TableData& t = d.table.mut();
        for (const auto& w : tv[K("columns")].toArray()) t.colWidths.push_back(w.toDouble());
        for (const auto& h : tv[K("rows")].toArray()) t.rowHeights.push_back(h.toDouble());
        for (const auto& cv : tv[K("cells")].toArray()) {
            const CborArray a = cv.toArray();
            TableCellData c;
            c.fill = decodeFill(a[0]);
            c.colSpan = readInt(a[1], "colSpan", 1), c.rowSpan = readInt(a[2], "rowSpan", 1);
            c.ownerCol = readInt(a[3], "ownerCol", -1), c.ownerRow = readInt(a[4], "ownerRow", -1);
            const CborArray mg = a[5].toArray();
            for (int i = 0; i < 4 && i < mg.size(); ++i) c.margins[i] = mg[i].toDouble();
            const CborArray bs = a[6].toArray();
            for (int i = 0; i < 4 && i < bs.size(); ++i) c.borders[i] = decodeOutline(bs[i]);
            t.cells.push_back(c);
        }
        // The cell count must equal columns times rows, so 3 columns and 2 rows need exactly 6
        // cells.
        if (t.cells.size() != size_t(t.cols() * t.rows())) throw HostError(u"文件中的表格已损坏"_s);
        t.separatedBorders = tv[K("separated")].toBool();
        const CborArray sp = tv[K("spacing")].toArray();
        if (sp.size() == 2) t.spacingX = sp[0].toDouble(), t.spacingY = sp[1].toDouble();
        const CborArray fr = tv[K("frame")].toArray();
        for (int i = 0; i < 4 && i < fr.size(); ++i) t.frame[i] = decodeOutline(fr[i]);
        t.fill = decodeFill(tv[K("fill")]);
    }
    if (const CborItem bvItem = v[K("bitmap")]; bvItem.isMap()) {
        const CborMap bv(bvItem);
        BitmapData& b = d.bitmap.mut();
        // The PNG bytes are decoded here, and empty or undecodable bytes leave a null image.
        b.image = QImage::fromData(bv[K("png")].toByteArray(), "png");
        b.mode = readInt(bv[K("mode")], "mode", 4);
        const CborArray r = bv[K("resolution")].toArray();
        if (r.size() == 2) b.resolutionX = r[0].toDouble(), b.resolutionY = r[1].toDouble();
        const int flags = readInt(bv[K("flags")], "flags");
        // Bits 0 to 3 are transparent, watermarked, cropped and externally linked, so flags 5
        // means transparent and cropped.
        b.transparent = flags & 1, b.watermarked = flags & 2, b.cropped = flags & 4, b.externallyLinked = flags & 8;
        b.linkFileName = str(bv[K("link")]);
        for (const auto& ink : bv[K("inks")].toArray()) b.duotoneInks.push_back(decodeColor(ink));
    }
    if (const CborArray props = v[K("properties")].toArray(); !props.isEmpty()) {
        PropertyMap& pm = d.properties.mut();
        for (const auto& p : props) {
            const CborArray a = p.toArray();
            // Each triple is a name, an index and a value in the nested map; a later duplicate of
            // a name and index pair overwrites the earlier one.
            pm[a[0].toString()][readInt(a[1], "properties")] = decodeVariant(a[2]);
        }
    }
    // Children and clip members share ctx, so their ids and nodes land in the same idMap and made
    // list.
    for (const auto& c : v[K("children")].toArray()) {
        ShapePtr child = decodeShape(c, ctx);
        child->parent = n.get();
        n->children.push_back(child);
    }
    for (const auto& c : v[K("clip")].toArray()) {
        ShapePtr child = decodeShape(c, ctx);
        child->parent = n.get();
        child->inClip = true;
        n->clip.push_back(child);
    }
    return n;
}

// Returns at once when no id was replaced. References to ids that are not keys of idMap stay as
// they are. mut() is called only when a value actually changed, so unchanged extras and text are
// never taken for writing.
void remapIds(DecodeContext& ctx) {
    if (ctx.idMap.isEmpty()) return;
    auto fix = [&](qint32& id) {
        if (auto it = ctx.idMap.constFind(id); it != ctx.idMap.constEnd()) id = it.value();
    };
    for (ShapeNode* n : ctx.made) {
        if (n->d.extras) {
            qint32 control = n->d.extras->effect.controlId, end = n->d.extras->effect.endControlId;
            fix(control);
            fix(end);
            if (control != n->d.extras->effect.controlId) n->d.extras.mut().effect.controlId = control;
            if (end != n->d.extras->effect.endControlId) n->d.extras.mut().effect.endControlId = end;
        }
        fix(n->d.symbolId);
        // A container id of 0 means no container and is skipped.
        if (n->d.text && n->d.text->containerId) {
            qint32 id = n->d.text->containerId;
            fix(id);
            if (id != n->d.text->containerId) n->d.text.mut().containerId = id;
        }
    }
}

} // namespace qv::draw::internal
