#include "automation/draw/internal/NativeCodec.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"

#include <QBuffer>
#include <climits>
#include <cmath>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {

QCborArray numbers(std::initializer_list<double> xs) {
    QCborArray a;
    for (double x : xs) a.append(x);
    return a;
}
double num(const QCborValue& v, double fallback = 0) { return v.isUndefined() || v.isNull() ? fallback : v.toDouble(fallback); }
QString str(const QCborValue& v) { return v.toString(); }
QLatin1String K(const char* k) { return QLatin1String(k); }

QCborValue encodeVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return v.toLongLong();
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QByteArray: return v.toByteArray();
    default: return v.toString();
    }
}
QVariant decodeVariant(const QCborValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isInteger()) {
        const qint64 x = v.toInteger();
        return x >= INT_MIN && x <= INT_MAX ? QVariant(int(x)) : QVariant(x);
    }
    if (v.isDouble()) return v.toDouble();
    if (v.isByteArray()) return v.toByteArray();
    return v.toString();
}

QCborValue encodeFormat(const CharFormat& f) {
    QCborMap m;
    m[K("font")] = f.font;
    m[K("size")] = f.size;
    if (f.bold) m[K("bold")] = true;
    if (f.italic) m[K("italic")] = true;
    if (f.underline) m[K("underline")] = f.underline;
    if (f.charSet) m[K("charSet")] = f.charSet;
    if (f.languageId) m[K("language")] = f.languageId;
    m[K("fill")] = encodeFill(f.fill);
    m[K("outline")] = encodeOutline(f.outline);
    return m;
}
CharFormat decodeFormat(const QCborValue& v) {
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

QCborArray rectArray(const QRectF& r) { return numbers({r.x(), r.y(), r.width(), r.height()}); }
QRectF arrayRect(const QCborValue& v) {
    const QCborArray a = v.toArray();
    if (a.size() < 4) return {};
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

} // namespace

qint64 readInteger(const QCborValue& v, const char* field, qint64 fallback, qint64 lo, qint64 hi) {
    if (v.isUndefined() || v.isNull()) return fallback;
    const auto bad = [&] {
        return HostError(u"The file holds a damaged value in \"%1\" (not a whole number from %2 to %3)"_s.arg(
            QLatin1String(field), QString::number(lo), QString::number(hi)));
    };
    qint64 x = 0;
    if (v.isInteger()) {
        x = v.toInteger();
    } else if (v.isDouble()) {
        // Compared as a double before any conversion: huge values and NaN never reach one.
        const double d = v.toDouble();
        if (!(d >= double(lo) && d <= double(hi)) || d != std::trunc(d)) throw bad();
        x = qint64(d);
    } else {
        throw bad();
    }
    if (x < lo || x > hi) throw bad();
    return x;
}

QCborValue encodeColor(const ColorValue& c) {
    QCborArray a{c.model, c.v[0], c.v[1], c.v[2], c.v[3]};
    if (c.tint != 100 || !c.name.isEmpty()) a << c.tint << c.name;
    return a;
}

ColorValue decodeColor(const QCborValue& v) {
    const QCborArray a = v.toArray();
    ColorValue c;
    if (a.size() < 5) return c;
    c.model = readInt(a[0], "colour model");
    for (int i = 0; i < 4; ++i) c.v[i] = readInt(a[i + 1], "colour value");
    if (a.size() >= 7) c.tint = readInt(a[5], "tint"), c.name = a[6].toString();
    return c;
}

QCborValue encodeFill(const FillData& f) {
    QCborMap m;
    m[K("type")] = f.type;
    if (f.type == FillUniform) m[K("color")] = encodeColor(f.uniform);
    if (f.fountain) {
        const FountainData& d = f.fountain.get();
        QCborMap fm;
        fm[K("type")] = d.type;
        fm[K("angle")] = d.angle;
        fm[K("steps")] = d.steps;
        fm[K("edgePad")] = d.edgePad;
        fm[K("midPoint")] = d.midPoint;
        fm[K("blendType")] = d.blendType;
        fm[K("center")] = numbers({d.centerOffsetX, d.centerOffsetY});
        fm[K("start")] = encodeColor(d.start);
        fm[K("end")] = encodeColor(d.end);
        QCborArray mids;
        for (const auto& s : d.mids) mids.append(QCborArray{encodeColor(s.color), s.position});
        fm[K("mids")] = mids;
        m[K("fountain")] = fm;
    }
    if (f.pattern) m[K("pattern")] = QCborArray{encodeColor(f.pattern->front), encodeColor(f.pattern->back)};
    return m;
}

FillData decodeFill(const QCborValue& v) {
    FillData f;
    if (!v.isMap()) return f;
    f.type = readInt(v[K("type")], "fill type");
    f.uniform = decodeColor(v[K("color")]);
    const QCborValue fv = v[K("fountain")];
    if (fv.isMap()) {
        FountainData& d = f.fountain.mut();
        d.type = readInt(fv[K("type")], "fountain type", 1);
        d.angle = num(fv[K("angle")]);
        d.steps = readInt(fv[K("steps")], "steps", 256);
        d.edgePad = readInt(fv[K("edgePad")], "edgePad");
        d.midPoint = readInt(fv[K("midPoint")], "midPoint", 50);
        d.blendType = readInt(fv[K("blendType")], "blendType");
        const QCborArray c = fv[K("center")].toArray();
        if (c.size() == 2) d.centerOffsetX = c[0].toDouble(), d.centerOffsetY = c[1].toDouble();
        d.start = decodeColor(fv[K("start")]);
        d.end = decodeColor(fv[K("end")]);
        for (const auto& s : fv[K("mids")].toArray())
            d.mids.push_back(FountainStop{decodeColor(s.toArray()[0]), readInt(s.toArray()[1], "stop position")});
    }
    const QCborArray p = v[K("pattern")].toArray();
    if (p.size() == 2) {
        f.pattern.mut().front = decodeColor(p[0]);
        f.pattern.mut().back = decodeColor(p[1]);
    }
    return f;
}

QCborValue encodeOutline(const OutlineData& o) {
    return QCborArray{o.type, o.width, encodeColor(o.color), o.dashStyle, o.scaleWithShape, o.behindFill,
                      o.lineCaps, o.lineJoin};
}

OutlineData decodeOutline(const QCborValue& v) {
    OutlineData o;
    const QCborArray a = v.toArray();
    if (a.size() < 8) return o;
    o.type = readInt(a[0], "outline type");
    o.width = a[1].toDouble();
    o.color = decodeColor(a[2]);
    o.dashStyle = readInt(a[3], "dash style");
    o.scaleWithShape = a[4].toBool();
    o.behindFill = a[5].toBool();
    o.lineCaps = readInt(a[6], "line caps");
    o.lineJoin = readInt(a[7], "line join");
    return o;
}

QCborValue encodeShape(const ShapeNode& n) {
    const ShapeData& d = n.d;
    QCborMap m;
    m[K("id")] = n.staticId;
    m[K("type")] = d.type;
    if (!d.artistic) m[K("paragraph")] = true;
    if (d.subKind) m[K("subKind")] = d.subKind;
    if (!d.name.isEmpty()) m[K("name")] = d.name;
    if (d.locked) m[K("locked")] = true;
    if (!d.xf.isIdentity())
        m[K("xf")] = numbers({d.xf.m11(), d.xf.m12(), d.xf.m13(), d.xf.m21(), d.xf.m22(), d.xf.m23(), d.xf.m31(),
                              d.xf.m32(), d.xf.m33()});
    if (!d.rect.isNull()) m[K("rect")] = rectArray(d.rect);
    if (d.rotation != 0) m[K("rotation")] = d.rotation;
    if (d.hasRotationCenter) m[K("rotationCenter")] = numbers({d.rotationCenter.x(), d.rotationCenter.y()});
    if (d.fill.type != FillNone || d.fill.fountain || d.fill.pattern) m[K("fill")] = encodeFill(d.fill);
    if (d.outline.type != 0) m[K("outline")] = encodeOutline(d.outline);
    if (d.transparencyType) {
        m[K("transparency")] = d.transparencyType;
        m[K("transparencyAmount")] = d.transparencyUniform;
    }
    switch (d.type) {
    case TypeRectangle:
        m[K("corners")] = QCborArray{d.rectangle.radius[0], d.rectangle.radius[1], d.rectangle.radius[2],
                                     d.rectangle.radius[3], d.rectangle.cornerType};
        break;
    case TypeEllipse: m[K("ellipse")] = numbers({double(d.ellipse.type), d.ellipse.startAngle, d.ellipse.endAngle}); break;
    case TypePolygon:
        m[K("polygon")] = QCborArray{d.polygon.type, d.polygon.sides, d.polygon.sharpness};
        break;
    case TypePerfectShape: m[K("perfectShape")] = d.perfectShapeKind; break;
    case TypeGuideline: m[K("guide")] = numbers({d.guide.point.x(), d.guide.point.y(), d.guide.angle}); break;
    case TypeSymbol: m[K("symbol")] = d.symbolId; break;
    default: break;
    }
    if (d.effect.kind >= 0)
        m[K("effect")] = QCborArray{d.effect.kind,       d.effect.subType,    d.effect.offset,
                                    d.effect.steps,      d.effect.controlId, d.effect.cornerType,
                                    d.effect.endCapType};
    if (!d.ownEffects.empty()) {
        QCborArray own;
        for (const auto& e : d.ownEffects) own << QCborArray{e.kind, e.subType};
        m[K("ownEffects")] = own;
    }
    if (d.curve) {
        QCborArray sps;
        for (const auto& sp : d.curve->subPaths) {
            QCborArray els;
            for (const auto& e : sp.elements) {
                if (e.cubic) els << 1 << e.c1.x() << e.c1.y() << e.c2.x() << e.c2.y();
                else els << 0;
                els << e.p.x() << e.p.y();
            }
            sps.append(QCborArray{sp.closed, els});
        }
        m[K("curve")] = sps;
    }
    if (d.text) {
        const TextData& t = d.text.get();
        QCborMap tm;
        tm[K("text")] = t.text;
        QCborArray runs;
        for (const auto& r : t.runs) runs.append(QCborArray{r.start, r.length, encodeFormat(r.format)});
        tm[K("runs")] = runs;
        tm[K("alignment")] = t.alignment;
        if (t.charSpacing) tm[K("charSpacing")] = t.charSpacing;
        if (t.verticalAlignment) tm[K("verticalAlignment")] = t.verticalAlignment;
        tm[K("origin")] = numbers({t.origin.x(), t.origin.y()});
        if (t.paragraph) tm[K("frame")] = rectArray(t.frame);
        if (t.containerId) tm[K("container")] = t.containerId;
        if (t.fittedToPath) tm[K("fittedToPath")] = true;
        m[K("text")] = tm;
    }
    if (d.table) {
        const TableData& t = d.table.get();
        QCborMap tm;
        QCborArray cols, rows, cells;
        for (double w : t.colWidths) cols << w;
        for (double h : t.rowHeights) rows << h;
        for (const auto& c : t.cells) {
            QCborArray borders;
            for (const auto& b : c.borders) borders << encodeOutline(b);
            cells.append(QCborArray{encodeFill(c.fill), c.colSpan, c.rowSpan, c.ownerCol, c.ownerRow,
                                    numbers({c.margins[0], c.margins[1], c.margins[2], c.margins[3]}), borders});
        }
        tm[K("columns")] = cols;
        tm[K("rows")] = rows;
        tm[K("cells")] = cells;
        if (t.separatedBorders) tm[K("separated")] = true;
        tm[K("spacing")] = numbers({t.spacingX, t.spacingY});
        m[K("table")] = tm;
    }
    if (d.bitmap) {
        const BitmapData& b = d.bitmap.get();
        QCborMap bm;
        QByteArray png;
        if (!b.image.isNull()) {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            QImageWriter w(&buf, "png");
            w.setCompression(1); // speed over size: documents are saved often
            w.write(b.image);
        }
        bm[K("png")] = png;
        bm[K("mode")] = b.mode;
        bm[K("resolution")] = numbers({b.resolutionX, b.resolutionY});
        bm[K("flags")] = int(b.transparent) | int(b.watermarked) << 1 | int(b.cropped) << 2 |
                         int(b.externallyLinked) << 3;
        if (!b.linkFileName.isEmpty()) bm[K("link")] = b.linkFileName;
        m[K("bitmap")] = bm;
    }
    if (d.properties && !d.properties->isEmpty()) {
        QCborArray props;
        for (auto it = d.properties->begin(); it != d.properties->end(); ++it)
            for (auto jt = it->begin(); jt != it->end(); ++jt)
                props.append(QCborArray{it.key(), jt.key(), encodeVariant(jt.value())});
        m[K("properties")] = props;
    }
    if (!n.children.empty()) {
        QCborArray kids;
        for (const auto& c : n.children)
            if (c->alive || !n.alive) kids << encodeShape(*c);
        m[K("children")] = kids;
    }
    if (!n.clip.empty()) {
        QCborArray clip;
        for (const auto& c : n.clip)
            if (c->alive || !n.alive) clip << encodeShape(*c);
        m[K("clip")] = clip;
    }
    return m;
}

ShapePtr decodeShape(const QCborValue& v, DecodeContext& ctx) {
    if (!v.isMap()) throw HostError(u"The file holds a damaged shape"_s);
    auto n = std::make_shared<ShapeNode>();
    const qint32 stored = readInt(v[K("id")], "id");
    n->staticId = ctx.keepIds ? ClaimStaticId(stored) : NewStaticId();
    if (stored != 0 && n->staticId != stored) ctx.idMap.insert(stored, n->staticId);
    n->doc = ctx.doc;
    ctx.made.push_back(n.get());
    ShapeData& d = n->d;
    d.type = readInt(v[K("type")], "type");
    d.artistic = !v[K("paragraph")].toBool();
    d.subKind = readInt(v[K("subKind")], "subKind");
    d.name = str(v[K("name")]);
    d.locked = v[K("locked")].toBool();
    const QCborArray xf = v[K("xf")].toArray();
    if (xf.size() == 9)
        d.xf = QTransform(xf[0].toDouble(), xf[1].toDouble(), xf[2].toDouble(), xf[3].toDouble(), xf[4].toDouble(),
                          xf[5].toDouble(), xf[6].toDouble(), xf[7].toDouble(), xf[8].toDouble());
    d.rect = arrayRect(v[K("rect")]);
    d.rotation = num(v[K("rotation")]);
    const QCborArray rc = v[K("rotationCenter")].toArray();
    if (rc.size() == 2) d.hasRotationCenter = true, d.rotationCenter = QPointF(rc[0].toDouble(), rc[1].toDouble());
    d.fill = decodeFill(v[K("fill")]);
    d.outline = decodeOutline(v[K("outline")]);
    d.transparencyType = readInt(v[K("transparency")], "transparency");
    d.transparencyUniform = std::clamp(readInt(v[K("transparencyAmount")], "transparencyAmount", 50), 0, 100);
    if (const QCborArray a = v[K("corners")].toArray(); a.size() == 5) {
        for (int i = 0; i < 4; ++i) d.rectangle.radius[i] = a[i].toDouble();
        d.rectangle.cornerType = readInt(a[4], "corner type");
    }
    if (const QCborArray a = v[K("ellipse")].toArray(); a.size() == 3)
        d.ellipse = EllipseData{readInt(a[0], "ellipse type"), a[1].toDouble(), a[2].toDouble()};
    if (const QCborArray a = v[K("polygon")].toArray(); a.size() == 3)
        d.polygon = PolygonData{readInt(a[0], "polygon type"), readInt(a[1], "sides"), readInt(a[2], "sharpness")};
    d.perfectShapeKind = str(v[K("perfectShape")]);
    if (const QCborArray a = v[K("guide")].toArray(); a.size() == 3)
        d.guide = GuideData{QPointF(a[0].toDouble(), a[1].toDouble()), a[2].toDouble()};
    d.symbolId = readInt(v[K("symbol")], "symbol");
    // Files written before contours kept their corner and end-cap types hold five numbers.
    if (const QCborArray a = v[K("effect")].toArray(); a.size() >= 5)
        d.effect = EffectData{readInt(a[0], "effect"),      readInt(a[1], "effect"),      a[2].toDouble(),
                              readInt(a[3], "effect"),      readInt(a[4], "effect"),      readInt(a[5], "effect"),
                              readInt(a[6], "effect")};
    for (const auto& e : v[K("ownEffects")].toArray()) {
        const QCborArray a = e.toArray();
        if (a.size() == 2) d.ownEffects.push_back(EffectData{readInt(a[0], "ownEffects"), readInt(a[1], "ownEffects")});
    }
    if (v[K("curve")].isArray()) {
        CurveData& c = d.curve.mut();
        for (const auto& spv : v[K("curve")].toArray()) {
            const QCborArray spa = spv.toArray();
            SubPathData sp;
            sp.closed = spa[0].toBool();
            const QCborArray els = spa[1].toArray();
            for (qsizetype i = 0; i < els.size();) {
                PathElement e;
                e.cubic = readInt(els[i++], "curve") == 1;
                if (e.cubic) {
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
            c.subPaths.push_back(sp);
        }
    }
    if (const QCborValue tv = v[K("text")]; tv.isMap()) {
        TextData& t = d.text.mut();
        t.text = str(tv[K("text")]);
        for (const auto& r : tv[K("runs")].toArray()) {
            const QCborArray ra = r.toArray();
            t.runs.push_back(TextRun{readInt(ra[0], "runs"), readInt(ra[1], "runs"), decodeFormat(ra[2])});
        }
        if (t.runs.empty()) t.runs.push_back(TextRun{0, int(t.text.size()), CharFormat{}});
        t.alignment = readInt(tv[K("alignment")], "alignment", 1);
        t.charSpacing = num(tv[K("charSpacing")]);
        t.verticalAlignment = readInt(tv[K("verticalAlignment")], "verticalAlignment");
        const QCborArray o = tv[K("origin")].toArray();
        if (o.size() == 2) t.origin = QPointF(o[0].toDouble(), o[1].toDouble());
        t.paragraph = tv[K("frame")].isArray();
        t.frame = arrayRect(tv[K("frame")]);
        t.containerId = readInt(tv[K("container")], "container");
        t.fittedToPath = tv[K("fittedToPath")].toBool();
    }
    if (const QCborValue tv = v[K("table")]; tv.isMap()) {
        TableData& t = d.table.mut();
        for (const auto& w : tv[K("columns")].toArray()) t.colWidths.push_back(w.toDouble());
        for (const auto& h : tv[K("rows")].toArray()) t.rowHeights.push_back(h.toDouble());
        for (const auto& cv : tv[K("cells")].toArray()) {
            const QCborArray a = cv.toArray();
            TableCellData c;
            c.fill = decodeFill(a[0]);
            c.colSpan = readInt(a[1], "colSpan", 1), c.rowSpan = readInt(a[2], "rowSpan", 1);
            c.ownerCol = readInt(a[3], "ownerCol", -1), c.ownerRow = readInt(a[4], "ownerRow", -1);
            const QCborArray mg = a[5].toArray();
            for (int i = 0; i < 4 && i < mg.size(); ++i) c.margins[i] = mg[i].toDouble();
            const QCborArray bs = a[6].toArray();
            for (int i = 0; i < 4 && i < bs.size(); ++i) c.borders[i] = decodeOutline(bs[i]);
            t.cells.push_back(c);
        }
        if (t.cells.size() != size_t(t.cols() * t.rows())) throw HostError(u"The file holds a damaged table"_s);
        t.separatedBorders = tv[K("separated")].toBool();
        const QCborArray sp = tv[K("spacing")].toArray();
        if (sp.size() == 2) t.spacingX = sp[0].toDouble(), t.spacingY = sp[1].toDouble();
    }
    if (const QCborValue bv = v[K("bitmap")]; bv.isMap()) {
        BitmapData& b = d.bitmap.mut();
        b.image = QImage::fromData(bv[K("png")].toByteArray(), "png");
        b.mode = readInt(bv[K("mode")], "mode", 4);
        const QCborArray r = bv[K("resolution")].toArray();
        if (r.size() == 2) b.resolutionX = r[0].toDouble(), b.resolutionY = r[1].toDouble();
        const int flags = readInt(bv[K("flags")], "flags");
        b.transparent = flags & 1, b.watermarked = flags & 2, b.cropped = flags & 4, b.externallyLinked = flags & 8;
        b.linkFileName = str(bv[K("link")]);
    }
    if (const QCborArray props = v[K("properties")].toArray(); !props.isEmpty()) {
        PropertyMap& pm = d.properties.mut();
        for (const auto& p : props) {
            const QCborArray a = p.toArray();
            pm[a[0].toString()][readInt(a[1], "properties")] = decodeVariant(a[2]);
        }
    }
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

void remapIds(DecodeContext& ctx) {
    if (ctx.idMap.isEmpty()) return;
    auto fix = [&](qint32& id) {
        if (auto it = ctx.idMap.constFind(id); it != ctx.idMap.constEnd()) id = it.value();
    };
    for (ShapeNode* n : ctx.made) {
        fix(n->d.effect.controlId);
        fix(n->d.symbolId);
        if (n->d.text && n->d.text->containerId) {
            qint32 id = n->d.text->containerId;
            fix(id);
            if (id != n->d.text->containerId) n->d.text.mut().containerId = id;
        }
    }
}

} // namespace qv::draw::internal
