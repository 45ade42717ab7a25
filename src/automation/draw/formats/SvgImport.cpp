// SVG drawings as host shapes. Lengths in user units are taken through the root's
// viewBox and width (millimetres, or 96 user units an inch without units); y is turned
// upwards from the page's top edge. Elliptical arcs in paths become straight segments.
#include "automation/draw/formats/SvgImport.h"

#include "automation/draw/Application.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

struct Style {
    QString fill = u"black"_s;
    QString stroke = u"none"_s;
    double strokeWidth = 1;
    double fontSize = 16;
    QString fontFamily = u"Arial"_s;
};

double lengthOf(const QString& v) {
    static const QRegularExpression num(u"^\\s*([-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)"_s);
    const auto m = num.match(v);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

QTransform parseTransform(const QString& t) {
    QTransform out;
    static const QRegularExpression fn(u"(\\w+)\\s*\\(([^)]*)\\)"_s);
    auto it = fn.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        QList<double> a;
        for (const QString& s : m.captured(2).split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts))
            a << s.toDouble();
        QTransform x;
        const QString name = m.captured(1);
        if (name == u"matrix"_s && a.size() == 6) x = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        else if (name == u"translate"_s && !a.isEmpty()) x.translate(a[0], a.size() > 1 ? a[1] : 0);
        else if (name == u"scale"_s && !a.isEmpty()) x.scale(a[0], a.size() > 1 ? a[1] : a[0]);
        else if (name == u"rotate"_s && !a.isEmpty()) {
            if (a.size() == 3) x.translate(a[1], a[2]);
            x.rotate(a[0]);
            if (a.size() == 3) x.translate(-a[1], -a[2]);
        }
        out = x * out;
    }
    return out;
}

QPainterPath parsePath(const QString& d) {
    QPainterPath p;
    static const QRegularExpression tok(u"([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:[0-9]*\\.[0-9]+|[0-9]+\\.?)(?:[eE][-+]?[0-9]+)?)"_s);
    QList<QString> tokens;
    auto it = tok.globalMatch(d);
    while (it.hasNext()) tokens << it.next().captured(0);
    int i = 0;
    QChar cmd;
    QPointF cur, start, lastCtrl;
    auto num = [&]() { return i < tokens.size() ? tokens[i++].toDouble() : 0.0; };
    auto isNum = [&]() { return i < tokens.size() && !tokens[i][0].isLetter(); };
    while (i < tokens.size()) {
        if (!isNum()) cmd = tokens[i++][0];
        const bool rel = cmd.isLower();
        const QPointF base = rel ? cur : QPointF();
        switch (cmd.toUpper().unicode()) {
        case 'M': cur = base + QPointF(num(), num()); p.moveTo(cur); start = cur; cmd = rel ? u'l' : u'L'; break;
        case 'L': cur = base + QPointF(num(), num()); p.lineTo(cur); break;
        case 'H': cur.setX((rel ? cur.x() : 0) + num()); p.lineTo(cur); break;
        case 'V': cur.setY((rel ? cur.y() : 0) + num()); p.lineTo(cur); break;
        case 'C': {
            const QPointF c1 = base + QPointF(num(), num()), c2 = base + QPointF(num(), num());
            cur = base + QPointF(num(), num());
            p.cubicTo(c1, c2, cur);
            lastCtrl = c2;
            break;
        }
        case 'S': {
            const QPointF c1 = 2 * cur - lastCtrl, c2 = base + QPointF(num(), num());
            cur = base + QPointF(num(), num());
            p.cubicTo(c1, c2, cur);
            lastCtrl = c2;
            break;
        }
        case 'Q': {
            const QPointF c = base + QPointF(num(), num());
            cur = base + QPointF(num(), num());
            p.quadTo(c, cur);
            lastCtrl = c;
            break;
        }
        case 'T': {
            const QPointF c = 2 * cur - lastCtrl;
            cur = base + QPointF(num(), num());
            p.quadTo(c, cur);
            lastCtrl = c;
            break;
        }
        case 'A': {
            for (int k = 0; k < 5; ++k) num();
            cur = base + QPointF(num(), num());
            p.lineTo(cur);
            break;
        }
        case 'Z': p.closeSubpath(); cur = start; break;
        default: ++i; break;
        }
    }
    return p;
}

class Builder {
public:
    Builder(Layer layer) : m_layer(std::move(layer)), m_doc(m_layer.Page().Document()) {
        m_pageHeight = m_layer.Page().live().height;
    }

    ShapeRange run(QXmlStreamReader& xml) {
        ShapeRange top;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"svg"_s) {
                readRoot(xml.attributes());
                top = children(xml, QTransform(), Style());
                break;
            }
        }
        if (xml.hasError()) throw HostError(u"The SVG file is not well formed: %1"_s.arg(xml.errorString()));
        return top;
    }

private:
    void readRoot(const QXmlStreamAttributes& a) {
        const QString w = a.value(u"width"_s).toString();
        const QStringList vb = a.value(u"viewBox"_s).toString().split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts);
        double widthMm = w.endsWith(u"mm"_s) ? lengthOf(w) : w.endsWith(u"cm"_s) ? 10 * lengthOf(w)
                                           : w.endsWith(u"in"_s) ? 25.4 * lengthOf(w) : lengthOf(w) * 25.4 / 96;
        if (vb.size() == 4 && vb[2].toDouble() > 0) {
            m_root = QTransform::fromTranslate(-vb[0].toDouble(), -vb[1].toDouble());
            m_scale = widthMm > 0 ? widthMm / vb[2].toDouble() : 25.4 / 96;
        } else {
            m_scale = 25.4 / 96;
        }
    }

    Style styleOf(const QXmlStreamAttributes& a, Style s) {
        auto take = [&](const QString& key, const QString& value) {
            if (key == u"fill"_s) s.fill = value;
            else if (key == u"stroke"_s) s.stroke = value;
            else if (key == u"stroke-width"_s) s.strokeWidth = lengthOf(value);
            else if (key == u"font-size"_s) s.fontSize = lengthOf(value);
            else if (key == u"font-family"_s) s.fontFamily = value.split(u',').first().remove(u'\'').remove(u'"').trimmed();
        };
        for (const auto& attr : a) take(attr.name().toString(), attr.value().toString().trimmed());
        for (const QString& part : a.value(u"style"_s).toString().split(u';', Qt::SkipEmptyParts)) {
            const int colon = part.indexOf(u':');
            if (colon > 0) take(part.left(colon).trimmed(), part.mid(colon + 1).trimmed());
        }
        return s;
    }

    // User units under `t` → page millimetres, y up.
    QTransform toPage(const QTransform& t) const {
        return t * m_root * QTransform(m_scale, 0, 0, -m_scale, 0, m_pageHeight);
    }

    void paint(Shape s, const Style& st, double scale) {
        const QColor fill = QColor::fromString(st.fill);
        if (st.fill == u"none"_s || !fill.isValid()) s.Fill().ApplyNoFill();
        else s.Fill().ApplyUniformFill(m_doc.Application().CreateRGBColor(fill.red(), fill.green(), fill.blue()));
        const QColor stroke = QColor::fromString(st.stroke);
        if (st.stroke == u"none"_s || !stroke.isValid()) {
            s.Outline().SetNoOutline();
        } else {
            s.Outline().SetWidth(m_doc.FromUnits(st.strokeWidth * scale, 3));
            s.Outline().Color().RGBAssign(stroke.red(), stroke.green(), stroke.blue());
        }
    }

    Shape pathShape(const QPainterPath& userPath, const QTransform& t, const Style& st) {
        const QTransform m = toPage(t);
        Curve c = m_doc.CreateCurve();
        c.slot()->set(internal::curveFromPath(m.map(userPath)));
        Shape s = m_layer.CreateCurve(c);
        paint(s, st, std::sqrt(std::abs(m.determinant())));
        return s;
    }

    ShapeRange children(QXmlStreamReader& xml, const QTransform& parent, const Style& parentStyle) {
        ShapeRange out;
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QTransform t = parseTransform(a.value(u"transform"_s).toString()) * parent;
            const Style st = styleOf(a, parentStyle);
            const QString n = xml.name().toString();
            auto d = [&](const char16_t* k) { return lengthOf(a.value(QString::fromUtf16(k)).toString()); };
            QPainterPath p;
            if (n == u"g"_s) {
                ShapeRange inner = children(xml, t, st);
                if (inner.Count() > 1) out.Add(inner.Group());
                else if (inner.Count() == 1) out.AddRange(inner);
                continue;
            }
            if (n == u"rect"_s) p.addRect(d(u"x"), d(u"y"), d(u"width"), d(u"height"));
            else if (n == u"circle"_s) p.addEllipse(QPointF(d(u"cx"), d(u"cy")), d(u"r"), d(u"r"));
            else if (n == u"ellipse"_s) p.addEllipse(QPointF(d(u"cx"), d(u"cy")), d(u"rx"), d(u"ry"));
            else if (n == u"line"_s) p.moveTo(d(u"x1"), d(u"y1")), p.lineTo(d(u"x2"), d(u"y2"));
            else if (n == u"path"_s) p = parsePath(a.value(u"d"_s).toString());
            else if (n == u"polyline"_s || n == u"polygon"_s) {
                const QStringList v =
                    a.value(u"points"_s).toString().split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts);
                for (int k = 0; k + 1 < v.size(); k += 2)
                    k ? p.lineTo(v[k].toDouble(), v[k + 1].toDouble()) : p.moveTo(v[k].toDouble(), v[k + 1].toDouble());
                if (n == u"polygon"_s) p.closeSubpath();
            } else if (n == u"text"_s) {
                const QPointF at = toPage(t).map(QPointF(d(u"x"), d(u"y")));
                const double sizeMm = st.fontSize * m_scale * std::sqrt(std::abs(t.determinant()));
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (!text.isEmpty()) {
                    Shape s = m_layer.CreateArtisticText(m_doc.FromUnits(at.x(), 3), m_doc.FromUnits(at.y(), 3), text, 0,
                                                         0, st.fontFamily, sizeMm * 72 / 25.4);
                    paint(s, st, m_scale);
                    out.Add(s);
                }
                continue;
            }
            xml.skipCurrentElement();
            if (!p.isEmpty()) out.Add(pathShape(p, t, st));
        }
        return out;
    }

    Layer m_layer;
    Document m_doc;
    double m_pageHeight = 297;
    double m_scale = 25.4 / 96;
    QTransform m_root;
};

} // namespace

ShapeRange ImportSvgFile(const Layer& layer, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"Cannot read %1"_s.arg(path));
    QXmlStreamReader xml(&f);
    const ShapeRange shapes = Builder(layer).run(xml);
    if (shapes.Count() == 0) throw HostError(u"No drawing found in %1"_s.arg(path));
    return shapes;
}

} // namespace qv::draw
