// Shapes and their values written as the native file's CBOR, straight into bytes. The keys,
// their order and the kind of every number are the file's format: a field written as a
// double stays one even when it holds a whole number (the ellipse type), or files written
// before would no longer compare equal with today's.
#include "automation/draw/internal/NativeCodec.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

namespace qv::draw::internal {

namespace {

// A map whose entries are counted as they are written.
class MapOut {
public:
    // w.open() returns a position that is handed back to close() together with the entry count,
    // and close() then completes the map there. Every key() must be followed by exactly one value
    // written through the returned writer. close() must come after the last value.
    explicit MapOut(CborWriter& w) : m_w(w), m_at(w.open()) {}
    // Takes only string literals, since N is deduced from the array. The count goes up before the
    // key is written, so it also counts a key whose value is still to come.
    template <size_t N> CborWriter& key(const char (&k)[N]) {
        ++m_n;
        m_w.ascii(k);
        return m_w;
    }
    void close() { m_w.close(m_at, CborWriter::Map, m_n); }

private:
    CborWriter& m_w;
    size_t m_at;
    quint64 m_n = 0;
};

// Every number goes out as a real, even a whole one such as the ellipse type, which keeps the
// field's kind fixed.
void reals(CborWriter& w, std::initializer_list<double> xs) {
    w.array(xs.size());
    for (double x : xs) w.real(x);
}
void rectReals(CborWriter& w, const QRectF& r) { reals(w, {r.x(), r.y(), r.width(), r.height()}); }

// Int, UInt and LongLong become CBOR integers, and decodeVariant reads them back as int or qint64.
// Any type not listed, a string among them, is written as the text of toString().
void writeVariant(CborWriter& w, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: w.boolean(v.toBool()); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: w.integer(v.toLongLong()); break;
    case QMetaType::Double: w.real(v.toDouble()); break;
    case QMetaType::QByteArray: w.byteString(v.toByteArray()); break;
    default: w.text(v.toString());
    }
}

// The font and size are always written. False flags and zero numbers are left out and read back as
// false and 0. The fill and outline are always present.
void writeFormat(CborWriter& w, const CharFormat& f) {
    MapOut m(w);
    m.key("font").text(f.font);
    m.key("size").real(f.size);
    if (f.bold) m.key("bold").boolean(true);
    if (f.italic) m.key("italic").boolean(true);
    if (f.underline) m.key("underline").integer(f.underline);
    if (f.charSet) m.key("charSet").integer(f.charSet);
    if (f.languageId) m.key("language").integer(f.languageId);
    writeFill(m.key("fill"), f.fill);
    writeOutline(m.key("outline"), f.outline);
    m.close();
}

void writeBitmap(CborWriter& w, const BitmapData& b) {
    MapOut m(w);
    QByteArray png;
    // A null image gives an empty byte string under "png".
    if (!b.image.isNull()) {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QImageWriter iw(&buf, "png");
        iw.setCompression(1); // speed over size: documents are saved often
        iw.write(b.image);
    }
    m.key("png").byteString(png);
    m.key("mode").integer(b.mode);
    reals(m.key("resolution"), {b.resolutionX, b.resolutionY});
    // The four flags are packed as bits 0 to 3, so a transparent, cropped image writes 1 | 4 = 5.
    m.key("flags").integer(int(b.transparent) | int(b.watermarked) << 1 | int(b.cropped) << 2 |
                           int(b.externallyLinked) << 3);
    if (!b.linkFileName.isEmpty()) m.key("link").text(b.linkFileName);
    if (!b.duotoneInks.empty()) {
        m.key("inks").array(b.duotoneInks.size());
        // The inks go straight onto w right after the array header, so they become that array's
        // elements.
        for (const ColorValue& ink : b.duotoneInks) writeColor(w, ink);
    }
    m.close();
}

void writeText(CborWriter& w, const TextData& t) {
    MapOut m(w);
    m.key("text").text(t.text);
    // Each run is a three-element array of start, length and format, the order decodeShape reads.
    m.key("runs").array(t.runs.size());
    for (const auto& r : t.runs) {
        w.array(3);
        w.integer(r.start);
        w.integer(r.length);
        writeFormat(w, r.format);
    }
    m.key("alignment").integer(t.alignment);
    if (t.charSpacing) m.key("charSpacing").real(t.charSpacing);
    if (t.verticalAlignment) m.key("verticalAlignment").integer(t.verticalAlignment);
    reals(m.key("origin"), {t.origin.x(), t.origin.y()});
    // The frame is written only for paragraph text, because the reader derives the paragraph flag
    // from its presence.
    if (t.paragraph) rectReals(m.key("frame"), t.frame);
    if (t.containerId) m.key("container").integer(t.containerId);
    if (t.fittedToPath) m.key("fittedToPath").boolean(true);
    m.close();
}

void writeTable(CborWriter& w, const TableData& t) {
    MapOut m(w);
    m.key("columns").array(t.colWidths.size());
    for (double x : t.colWidths) w.real(x);
    m.key("rows").array(t.rowHeights.size());
    for (double x : t.rowHeights) w.real(x);
    // Each cell is seven elements, whose positions decodeShape reads by index.
    m.key("cells").array(t.cells.size());
    for (const auto& c : t.cells) {
        w.array(7);
        writeFill(w, c.fill);
        w.integer(c.colSpan);
        w.integer(c.rowSpan);
        w.integer(c.ownerCol);
        w.integer(c.ownerRow);
        reals(w, {c.margins[0], c.margins[1], c.margins[2], c.margins[3]});
        w.array(4);
        for (const auto& b : c.borders) writeOutline(w, b);
    }
    if (t.separatedBorders) m.key("separated").boolean(true);
    reals(m.key("spacing"), {t.spacingX, t.spacingY});
    // The frame goes out only when some side has an outline type other than 0.
    if (std::any_of(std::begin(t.frame), std::end(t.frame), [](const OutlineData& o) { return o.type != 0; })) {
        m.key("frame").array(4);
        for (const auto& b : t.frame) writeOutline(w, b);
    }
    if (t.fill.type != FillNone) writeFill(m.key("fill"), t.fill);
    m.close();
}

// A subpath's flat element array must have its length written first. It is 7 values per cubic and
// 3 per straight segment, so one segment and one cubic give 10.
void writeCurve(CborWriter& w, const CurveData& c) {
    w.array(c.subPaths().size());
    for (const SubPathView sp : c.subPaths()) {
        w.array(2);
        w.boolean(sp.closed());
        quint64 n = 0;
        for (size_t i = 0; i < sp.size(); ++i) n += sp.cubic(i) ? 7 : 3;
        w.array(n);
        for (const PathElement e : sp) {
            if (e.cubic) {
                w.integer(1);
                w.real(e.c1.x()), w.real(e.c1.y()), w.real(e.c2.x()), w.real(e.c2.y());
            } else {
                w.integer(0);
            }
            w.real(e.p.x()), w.real(e.p.y());
        }
    }
}

// Children of a living shape that died are left out; a dead shape (in undo) keeps them all.
void writeMembers(CborWriter& w, const ShapeNode& n, const ShapeList& list) {
    // The same test is used in both loops, so the count in the header matches the shapes that
    // follow.
    quint64 count = 0;
    for (const auto& c : list) count += c->alive || !n.alive;
    w.array(count);
    for (const auto& c : list)
        if (c->alive || !n.alive) writeShape(w, *c);
}

} // namespace

// The short five-element form stands for tint 100 with no name. Any other tint or a name adds the
// two extra elements.
void writeColor(CborWriter& w, const ColorValue& c) {
    const bool full = c.tint != 100 || !c.name.isEmpty();
    w.array(full ? 7 : 5);
    w.integer(c.model);
    for (int x : c.v) w.integer(x);
    if (full) {
        w.integer(c.tint);
        w.text(c.name);
    }
}

// The type is always written, the colour only for uniform fills. A fountain or pattern is written
// whenever it is present, whatever the type.
void writeFill(CborWriter& w, const FillData& f) {
    MapOut m(w);
    m.key("type").integer(f.type);
    if (f.type == FillUniform) writeColor(m.key("color"), f.uniform);
    if (f.fountain) {
        const FountainData& d = f.fountain.get();
        // The fountain's map is opened on the same writer after its key and must be closed before
        // the outer map takes another key.
        MapOut fm(m.key("fountain"));
        fm.key("type").integer(d.type);
        fm.key("angle").real(d.angle);
        fm.key("steps").integer(d.steps);
        fm.key("edgePad").integer(d.edgePad);
        fm.key("midPoint").integer(d.midPoint);
        fm.key("blendType").integer(d.blendType);
        reals(fm.key("center"), {d.centerOffsetX, d.centerOffsetY});
        writeColor(fm.key("start"), d.start);
        writeColor(fm.key("end"), d.end);
        fm.key("mids").array(d.mids.size());
        for (const auto& s : d.mids) {
            w.array(2);
            writeColor(w, s.color);
            w.integer(s.position);
        }
        // Written only when used, so that files without them read as before.
        const bool fades = d.startOpacity != 1 || d.endOpacity != 1 ||
                           std::any_of(d.mids.begin(), d.mids.end(), [](const FountainStop& s) { return s.opacity != 1; });
        if (fades) {
            // The length is the number of stops plus two, in the order start, end, then each stop,
            // which is what decodeFill checks.
            fm.key("opacity").array(d.mids.size() + 2);
            w.real(d.startOpacity);
            w.real(d.endOpacity);
            for (const auto& s : d.mids) w.real(s.opacity);
        }
        if (d.framed) {
            const QTransform& t = d.frame;
            // Only the six affine terms are stored, with no perspective terms. The spread goes out
            // as a real, which readInt accepts because its value is integral.
            reals(fm.key("frame"), {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), d.focalX, d.focalY,
                                    d.focalRadius, double(d.spread)});
        }
        fm.close();
    }
    if (f.pattern) {
        m.key("pattern").array(2);
        writeColor(w, f.pattern->front);
        writeColor(w, f.pattern->back);
    }
    m.close();
}

void writeOutline(CborWriter& w, const OutlineData& o) {
    // There are 8 elements without dashes and 10 with them, the last two being the lengths and the
    // offset. An offset with no dashes is not written.
    w.array(o.dashes.empty() ? 8 : 10);
    w.integer(o.type);
    w.real(o.width);
    writeColor(w, o.color);
    w.integer(o.dashStyle);
    w.boolean(o.scaleWithShape);
    w.boolean(o.behindFill);
    w.integer(o.lineCaps);
    w.integer(o.lineJoin);
    if (!o.dashes.empty()) {
        w.array(o.dashes.size());
        for (double d : o.dashes) w.real(d);
        w.real(o.dashOffset);
    }
}

// Keys follow a fixed order. Fields at their reader's default are left out, and decodeShape fills
// them back in.
void writeShape(CborWriter& w, const ShapeNode& n) {
    const ShapeData& d = n.d;
    MapOut m(w);
    m.key("id").integer(n.staticId);
    m.key("type").integer(d.type);
    if (!d.artistic) m.key("paragraph").boolean(true);
    if (d.subKind) m.key("subKind").integer(d.subKind);
    if (!d.name.isEmpty()) m.key("name").text(d.name);
    if (d.locked) m.key("locked").boolean(true);
    if (!d.xf.isIdentity())
        reals(m.key("xf"), {d.xf.m11(), d.xf.m12(), d.xf.m13(), d.xf.m21(), d.xf.m22(), d.xf.m23(), d.xf.m31(),
                            d.xf.m32(), d.xf.m33()});
    if (!d.rect.isNull()) rectReals(m.key("rect"), d.rect);
    if (d.rotation != 0) m.key("rotation").real(d.rotation);
    if (d.hasRotationCenter) reals(m.key("rotationCenter"), {d.rotationCenter.x(), d.rotationCenter.y()});
    // A fill of type none is still written when it carries a fountain or pattern, so that data
    // survives saving.
    if (d.fill.type != FillNone || d.fill.fountain || d.fill.pattern) writeFill(m.key("fill"), d.fill);
    if (d.outline.type != 0) writeOutline(m.key("outline"), d.outline);
    // The amount is written only together with a non-zero transparency type.
    if (d.transparencyType) {
        m.key("transparency").integer(d.transparencyType);
        m.key("transparencyAmount").integer(d.transparencyUniform);
    }
    switch (d.type) {
    case TypeRectangle:
        m.key("corners").array(5);
        for (double r : d.extras->rectangle.radius) w.real(r);
        w.integer(d.extras->rectangle.cornerType);
        break;
    case TypeEllipse: reals(m.key("ellipse"), {double(d.extras->ellipse.type), d.extras->ellipse.startAngle, d.extras->ellipse.endAngle}); break;
    case TypePolygon:
        m.key("polygon").array(3);
        w.integer(d.extras->polygon.type), w.integer(d.extras->polygon.sides), w.integer(d.extras->polygon.sharpness);
        break;
    case TypePerfectShape: m.key("perfectShape").text(d.extras->perfectShapeKind); break;
    case TypeGuideline: reals(m.key("guide"), {d.extras->guide.point.x(), d.extras->guide.point.y(), d.extras->guide.angle}); break;
    case TypeSymbol: m.key("symbol").integer(d.symbolId); break;
    default: break;
    }
    if (const EffectData& effect = d.extras->effect; effect.kind >= 0) {
        // The mitre limit only when it is not the usual 45 degrees: files without one
        // keep the bytes the earlier writer gave them.
        // A blend's end shape follows the limit.
        const bool endControl = effect.endControlId != 0;
        const bool ownLimit = endControl || effect.miterLimit != EffectData{}.miterLimit;
        // For example, the default limit with an end control of 12 writes nine elements, the
        // eighth being the default limit, so the end control's position stays fixed.
        m.key("effect").array(endControl ? 9 : ownLimit ? 8 : 7);
        w.integer(effect.kind), w.integer(effect.subType), w.real(effect.offset), w.integer(effect.steps);
        w.integer(effect.controlId), w.integer(effect.cornerType), w.integer(effect.endCapType);
        if (ownLimit) w.real(effect.miterLimit);
        if (endControl) w.integer(effect.endControlId);
    }
    if (const auto& own = d.extras->ownEffects; !own.empty()) {
        m.key("ownEffects").array(own.size());
        for (const auto& e : own) w.array(2), w.integer(e.kind), w.integer(e.subType);
    }
    if (d.curve) writeCurve(m.key("curve"), d.curve.get());
    if (d.curve && d.curve->nonZero) m.key("fillRule").integer(1);
    if (d.text) writeText(m.key("text"), d.text.get());
    if (d.table) writeTable(m.key("table"), d.table.get());
    if (d.bitmap) writeBitmap(m.key("bitmap"), d.bitmap.get());
    // The nested map is flattened into triples of name, index and value, and the total is counted
    // first for the array header.
    if (d.properties && !d.properties->isEmpty()) {
        quint64 count = 0;
        for (const auto& byIndex : d.properties.get()) count += quint64(byIndex.size());
        m.key("properties").array(count);
        for (auto it = d.properties->begin(); it != d.properties->end(); ++it)
            for (auto jt = it->begin(); jt != it->end(); ++jt) {
                w.array(3);
                w.text(it.key());
                w.integer(jt.key());
                writeVariant(w, jt.value());
            }
    }
    if (!n.children.empty()) writeMembers(m.key("children"), n, n.children);
    if (!n.clip.empty()) writeMembers(m.key("clip"), n, n.clip);
    m.close();
}

// Writes the bytes, then parses them back, so the value compared holds exactly what a file would
// store.
QCborValue encodeShape(const ShapeNode& n) {
    CborWriter w;
    writeShape(w, n);
    return QCborValue::fromCbor(w.view().toByteArray());
}

} // namespace qv::draw::internal
