// Writes the first inputs of every fuzz target with the project's own writers:
//   qv_fuzz_seeds OUTDIR   ->  OUTDIR/<target>/<name>
#include "FuzzSupport.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Options.h"
#include "automation/draw/formats/Writers.h"
#include "common/B_INI.h"
#include "common/B_StrFunctions_URL.h"
#include "common/clsBASE64.h"
#include "common/clsJson.h"
#include "support/TestZip.h"

#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {
QString g_out;

QString seed(const char* target, const char* name) {
    QDir().mkpath(g_out + u'/' + QLatin1String(target));
    return g_out + u'/' + QLatin1String(target) + u'/' + QLatin1String(name);
}
void put(const char* target, const char* name, const QByteArray& bytes) {
    QFile f(seed(target, name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_fuzz_seeds OUTDIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    using namespace qv;
    draw::Document& doc = fuzz::document();
    draw::Layer layer = doc.ActiveLayer();
    layer.CreateRectangle(10, 60, 50, 20, 3);
    layer.CreateEllipse(60, 80, 90, 40);
    layer.CreateArtisticText(15, 100, QStringLiteral("名片 Card 123"));

    // JSON: a value the writer makes, and an OCR-like answer.
    auto top = std::make_shared<JsonMap>();
    auto list = std::make_shared<JsonList>();
    list->Add(JsonValue(QStringLiteral("第一行")));
    list->Add(JsonValue(true));
    list->Add(JsonValue::Null());
    top->Add(QStringLiteral("words_result"), JsonValue(list));
    top->Add(QStringLiteral("log_id"), JsonValue(QStringLiteral("1")));
    put("json", "written.json", clsJson().toString(JsonValue(top)).toUtf8());
    put("json", "lenient.json", "{a:'b', /* c */ \"n\": -1.5e3, \"l\": [1,,2]}");

    // Queries the program itself runs.
    put("query", "text.txt", "@type='text:artistic' or @type='text:paragraph'");
    put("query", "powerclip.txt", "!@com.powerclip.IsNull");
    put("query", "box.txt", "@width > {10 mm} and @fill.color = 'RGB255,255,0,0' or $item.name.contains('a')");

    WriteNativeFile(doc, seed("native", "drawing.qvd"));

    // SVG: Qt's SVG writer, which the host's own SVG files resemble.
    {
        QSvgGenerator svg;
        svg.setFileName(seed("svg", "drawing.svg"));
        svg.setSize(QSize(200, 100));
        svg.setViewBox(QRect(0, 0, 200, 100));
        QPainter p(&svg);
        p.setBrush(Qt::red);
        p.drawRect(10, 10, 60, 40);
        p.drawEllipse(100, 20, 50, 50);
        p.drawText(20, 90, QStringLiteral("文字"));
    }

    draw::StructExportOptions options;
    options.ResolutionX = options.ResolutionY = 30;
    WritePSD(doc, draw::RangeAllPages, options, seed("psd", "drawing.psd"));
    WriteHPGL(doc, draw::RangeAllPages, seed("plotter", "drawing.plt"));

    {
        QDir().mkpath(g_out + QStringLiteral("/ini"));
        QString folder = g_out + QStringLiteral("/ini");
        WriteIniValue(QStringLiteral("订单"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"), folder,
                      QStringLiteral("seed.ini"));
        WriteIniValue(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("\"quoted\""), folder,
                      QStringLiteral("seed.ini"));
    }

    put("like", "star.txt", "*.jp[eg]*\nphoto.JPG");
    put("like", "sets.txt", "a[!0-9]#?\nab1c");

    QString encoded;
    clsBASE64().Encoding(QByteArray("\x89PNG\r\n\x1a\n picture bytes", 22), encoded);
    put("base64", "picture.txt", encoded.toLatin1());

    put("urldecode", "ansi.txt", URLEncodeANSI(QStringLiteral("名片 a+b=c&d")).toLatin1());
    put("urldecode", "escapes.txt", "\\u540d\\u7247 %D6%D0");

    test::WriteDocxWithTheme(seed("zip", "theme.docx"), {"FF0000", "00FF00", "0000FF"});
    test::WriteOdpWithSlides(seed("zip", "slides.odp"), 2);
    return 0;
}
