// svg_match DRAWING.svg REFERENCE.png [OUT.png]
// Imports the drawing into a fresh document, paints it at the reference picture's size
// (the drawing's natural size at 96 pixels an inch scaled to fit), lays both over white
// and prints one line: "<differing pixels> <all pixels> <fraction>". A pixel differs when
// a channel is more than 40 of 255 apart (smoothing of edges stays within that). Exit
// code 2 when the import refuses the file (then nothing was drawn: compared as a white
// picture).
#include "automation/draw/DrawHost.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/SvgImport.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

using namespace qv::draw;

namespace {

QImage overWhite(const QImage& in, const QSize& size) {
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QRect(QPoint(0, 0), size), in);
    return out;
}

// One length of the root element in pixels; 0 when it is missing or relative.
double lengthInPixels(QStringView text) {
    static const struct {
        const char* unit;
        double pixels;
    } units[] = {{"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    text = text.trimmed();
    if (text.isEmpty() || text.endsWith(u'%'))
        return 0;
    double factor = 1;
    for (const auto& u : units)
        if (text.endsWith(QLatin1String(u.unit))) {
            factor = u.pixels;
            text.chop(2);
            break;
        }
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v * factor : 0;
}

// The drawing's own size in pixels: its width and height, else its view box.
QSizeF naturalSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringList box = a.value(QStringLiteral("viewBox")).toString().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
            double w = lengthInPixels(a.value(QStringLiteral("width"))), h = lengthInPixels(a.value(QStringLiteral("height")));
            if (box.size() == 4) {
                const double bw = box[2].toDouble(), bh = box[3].toDouble();
                if (w <= 0 && h <= 0) {
                    w = bw;
                    h = bh;
                } else if (w <= 0 && bh > 0) {
                    w = h * bw / bh;
                } else if (h <= 0 && bw > 0) {
                    h = w * bh / bw;
                }
            }
            return w > 0 && h > 0 ? QSizeF(w, h) : QSizeF();
        }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg_match DRAWING.svg REFERENCE.png [OUT.png]\n");
        return 1;
    }
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    const QImage ref(QString::fromLocal8Bit(argv[2]));
    if (ref.isNull()) {
        std::fprintf(stderr, "cannot read the reference picture\n");
        return 1;
    }
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    doc.SetUnit(UnitMillimeter);
    Layer layer = doc.ActiveLayer();
    QImage picture(ref.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    int code = 0;
    try {
        QFile f(svgPath);
        if (!f.open(QIODevice::ReadOnly)) throw HostError(QStringLiteral("cannot open"));
        ImportSvgData(layer, f.readAll(), QFileInfo(svgPath).absolutePath());
        const double pageH = doc.ToUnits(doc.ActivePage().SizeHeight(), UnitMillimeter);
        // The reference is taken at the drawing's natural size (96 pixels an inch), or
        // scaled to fit when it was drawn larger.
        double s = 96 / 25.4;
        QSizeF natural = naturalSize(svgPath);
        if (natural.isEmpty()) {
            // No size and no view box: the drawing is as large as what it draws reaches
            // from its origin (the page's top left).
            double x, y, w, h;
            layer.Shapes().All().GetBoundingBox(x, y, w, h, true);
            natural = QSizeF((x + w) * 96 / 25.4, (pageH - y) * 96 / 25.4);
        }
        if (natural.width() > 0 && natural.height() > 0)
            s *= std::min(ref.width() / natural.width(), ref.height() / natural.height());
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        RenderOptions o;
        o.paper = false;
        ShapeRenderer(QTransform(s, 0, 0, -s, 0, pageH * s)).paintPage(p, doc.ActivePage(), o);
    } catch (const HostError& e) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(e.message()));
        code = 2;
    }
    const QImage a = overWhite(picture, ref.size()), b = overWhite(ref, ref.size());
    if (argc > 3) a.save(QString::fromLocal8Bit(argv[3]));
    long differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(ra[x]) - qRed(rb[x])) > 40 || std::abs(qGreen(ra[x]) - qGreen(rb[x])) > 40 ||
                std::abs(qBlue(ra[x]) - qBlue(rb[x])) > 40)
                ++differ;
    }
    const long all = long(a.width()) * a.height();
    std::printf("%ld %ld %.4f\n", differ, all, all ? double(differ) / all : 0.0);
    app.Quit();
    return code;
}
