// QR and bar codes beside the established encoders, measured in the same run:
// - the QR matrix (no drawing) beside libqrencode for the same texts, version and level,
//   both choosing the mask by penalty: 1,000 texts of 20 to 200 characters (digits,
//   capitals, mixed bytes) at automatic version, level M; 100 texts filling version 40-L;
// - the Code 128 module string beside zint's Code 128 encoding of the same 10,000 texts of
//   10 to 40 characters (set B; texts of digits in set C);
// - GeneralQR of a version-40 symbol into the host beside building and placing a free
//   curve of as many four-point sub-paths directly;
// - a free curve of 15,000 to 60,000 closed squares built, placed, filled and resized,
//   saved, and rendered beside a QPainterPath of the same squares filled from plain
//   arrays: each step's time grows with the points alone.
#include "automation/draw/DrawHost.h"
#include "codes/B_BarCode.h"
#include "codes/clsQRCode.h"
#include "host/A_CheckAppRun.h"

#include "automation/draw/render/ShapeRenderer.h"
#include "support/GuiBenchMain.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <random>
#include <zint.h>

using namespace qv;

namespace {

std::vector<QByteArray> qrTexts() {
    std::mt19937 rng(29);
    std::vector<QByteArray> out;
    const char* capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:";
    for (int i = 0; i < 1000; ++i) {
        const int len = 20 + int(rng() % 181);
        QByteArray t;
        for (int k = 0; k < len; ++k) {
            switch (i % 3) {
            case 0: t += char('0' + rng() % 10); break;
            case 1: t += capitals[rng() % 45]; break;
            default: t += char(1 + rng() % 255); break; // mixed bytes, no NUL (a C string for libqrencode)
            }
        }
        out.push_back(t);
    }
    return out;
}

std::vector<QByteArray> version40Texts() {
    std::mt19937 rng(40);
    std::vector<QByteArray> out;
    const char* chars = "abcdefghijklmnopqrstuvwxyz0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ,.;-";
    for (int i = 0; i < 100; ++i) {
        QByteArray t;
        for (int k = 0; k < 2850 + i; ++k) t += chars[rng() % 68];
        out.push_back(t);
    }
    return out;
}

void BM_QRMatrix_Texts1000_Quorvilla(benchmark::State& state) {
    const auto texts = qrTexts();
    clsQRCode qr;
    for (auto _ : state)
        for (const QByteArray& t : texts) benchmark::DoNotOptimize(qr.EncodeQRMatrix(t, 0, 2, QRMaskAutomatic));
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_QRMatrix_Texts1000_Quorvilla)->Unit(benchmark::kMillisecond);

void BM_QRMatrix_Texts1000_libqrencode(benchmark::State& state) {
    const auto texts = qrTexts();
    for (auto _ : state)
        for (const QByteArray& t : texts) {
            QRcode* code = QRcode_encodeString(t.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
            benchmark::DoNotOptimize(code);
            QRcode_free(code);
        }
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_QRMatrix_Texts1000_libqrencode)->Unit(benchmark::kMillisecond);

void BM_QRMatrix_Version40L_Quorvilla(benchmark::State& state) {
    const auto texts = version40Texts();
    clsQRCode qr;
    for (auto _ : state)
        for (const QByteArray& t : texts) {
            if (!qr.EncodeQRMatrix(t, 40, 1, QRMaskAutomatic)) state.SkipWithError("does not fit");
        }
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_QRMatrix_Version40L_Quorvilla)->Unit(benchmark::kMillisecond);

void BM_QRMatrix_Version40L_libqrencode(benchmark::State& state) {
    const auto texts = version40Texts();
    for (auto _ : state)
        for (const QByteArray& t : texts) {
            QRcode* code = QRcode_encodeString(t.constData(), 40, QR_ECLEVEL_L, QR_MODE_8, 1);
            if (!code || code->version != 40) state.SkipWithError("libqrencode: no version-40 symbol");
            QRcode_free(code);
        }
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_QRMatrix_Version40L_libqrencode)->Unit(benchmark::kMillisecond);

std::vector<QString> code128Texts() {
    std::mt19937 rng(128);
    std::vector<QString> out;
    for (int i = 0; i < 10000; ++i) {
        const int len = 10 + int(rng() % 31);
        QString t;
        if (i % 2) {
            for (int k = 0; k < len; ++k) t += QChar(char16_t(32 + rng() % 95));
        } else {
            for (int k = 0; k < (len & ~1); ++k) t += QChar(char16_t(u'0' + rng() % 10));
        }
        out.push_back(t);
    }
    return out;
}

void BM_Code128_Texts10000_Quorvilla(benchmark::State& state) {
    const auto texts = code128Texts();
    for (auto _ : state)
        for (size_t i = 0; i < texts.size(); ++i)
            benchmark::DoNotOptimize(EncodeCode128(texts[i], i % 2 ? Code128SetB : Code128SetC));
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_Code128_Texts10000_Quorvilla)->Unit(benchmark::kMillisecond);

void BM_Code128_Texts10000_zint(benchmark::State& state) {
    std::vector<QByteArray> texts;
    for (const QString& t : code128Texts()) texts.push_back(t.toLatin1());
    zint_symbol* symbol = ZBarcode_Create();
    for (auto _ : state)
        for (const QByteArray& t : texts) {
            ZBarcode_Clear(symbol);
            symbol->symbology = BARCODE_CODE128;
            if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(t.constData()), int(t.size())) >= 5)
                state.SkipWithError("zint refused a text");
        }
    ZBarcode_Delete(symbol);
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}
BENCHMARK(BM_Code128_Texts10000_zint)->Unit(benchmark::kMillisecond);

// A document to draw into, attached as the commands attach.
struct Host {
    Host() {
        app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
        CDRActiveDoc = app.CreateDocument();
        CDRActiveDoc.SetUnit(draw::UnitMillimeter);
    }
    ~Host() {
        CDRActiveDoc = {};
        app.Quit();
    }
    draw::Application app;
};

const QString& version40Text() {
    static const QString text = QString::fromLatin1(version40Texts().front());
    return text;
}

void BM_GeneralQR_Version40_IntoTheHost(benchmark::State& state) {
    Host host;
    clsQRCode qr;
    qint64 modules = 0;
    for (auto _ : state) {
        const draw::Shape s = qr.GeneralQR(version40Text(), QStringLiteral("UTF-8"), 0, 100, 40, 1, QRMaskAutomatic,
                                           QString(), 0, 0);
        state.PauseTiming();
        modules = s.Curve().SubPathCount();
        s.Delete();
        state.ResumeTiming();
    }
    state.counters["sub-paths"] = double(modules);
}
BENCHMARK(BM_GeneralQR_Version40_IntoTheHost)->Unit(benchmark::kMillisecond);

void BM_GeneralQR_Version40_FreeCurveDirectly(benchmark::State& state) {
    Host host;
    clsQRCode qr;
    qr.EncodeQRMatrix(version40Text().toUtf8(), 40, 1, QRMaskAutomatic);
    std::vector<std::pair<int, int>> dark;
    for (int r = 0; r < qr.QRMatrixSize(); ++r)
        for (int c = 0; c < qr.QRMatrixSize(); ++c)
            if (qr.QRModule(r, c)) dark.emplace_back(r, c);
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    for (auto _ : state) {
        draw::Curve curve = CDRActiveDoc.CreateCurve();
        for (const auto& [r, c] : dark) {
            draw::SubPath sp = curve.CreateSubPath(c, -r);
            sp.AppendLineSegment(c + 1, -r);
            sp.AppendLineSegment(c + 1, -r - 1);
            sp.AppendLineSegment(c, -r - 1);
            sp.SetClosed(true);
        }
        const draw::Shape s = CDRActiveDoc.ActiveLayer().CreateCurve(curve);
        s.Outline().SetNoOutline();
        s.Fill().ApplyUniformFill(black);
        state.PauseTiming();
        s.Delete();
        state.ResumeTiming();
    }
    state.counters["sub-paths"] = double(dark.size());
}
BENCHMARK(BM_GeneralQR_Version40_FreeCurveDirectly)->Unit(benchmark::kMillisecond);

// The squares of a free curve: n unit squares on a grid of 150 columns with a gap of one
// unit between them, as a QR code's modules lie.
struct Square {
    double x, y;
};
std::vector<Square> gridSquares(qint64 n) {
    std::vector<Square> out;
    out.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i) out.push_back({double(i % 150) * 2, -double(i / 150) * 2});
    return out;
}

draw::Shape placeSquares(const std::vector<Square>& squares) {
    draw::Curve curve = CDRActiveDoc.CreateCurve();
    for (const Square& q : squares) {
        draw::SubPath sp = curve.CreateSubPath(q.x, q.y);
        sp.AppendLineSegment(q.x + 1, q.y);
        sp.AppendLineSegment(q.x + 1, q.y - 1);
        sp.AppendLineSegment(q.x, q.y - 1);
        sp.SetClosed(true);
    }
    return CDRActiveDoc.ActiveLayer().CreateCurve(curve);
}

void BM_FreeCurve_BuildPlaceFillSize(benchmark::State& state) {
    Host host;
    const auto squares = gridSquares(state.range(0));
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    for (auto _ : state) {
        const draw::Shape s = placeSquares(squares);
        s.Outline().SetNoOutline();
        s.Fill().ApplyUniformFill(black);
        s.SetSize(30, 30);
        state.PauseTiming();
        s.Delete();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCurve_BuildPlaceFillSize)->Arg(15000)->Arg(30000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_FreeCurve_SaveAs(benchmark::State& state) {
    Host host;
    const draw::Shape s = placeSquares(gridSquares(state.range(0)));
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    s.Outline().SetNoOutline();
    s.Fill().ApplyUniformFill(black);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("curve.qvd"));
    for (auto _ : state) CDRActiveDoc.SaveAs(file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCurve_SaveAs)->Arg(15000)->Arg(30000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// Both renders paint the squares at 4 pixels a unit into a picture of the curve's box.
constexpr double RenderScale = 4;
QImage renderTarget(qint64 n) {
    const qint64 rows = (n + 149) / 150;
    QImage img(int(300 * RenderScale), int(double(2 * rows) * RenderScale), QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void BM_FreeCurve_Render_Host(benchmark::State& state) {
    Host host;
    const draw::Shape s = placeSquares(gridSquares(state.range(0)));
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    s.Outline().SetNoOutline();
    s.Fill().ApplyUniformFill(black);
    draw::ShapeRange one;
    one.Add(s);
    QImage img = renderTarget(state.range(0));
    const draw::ShapeRenderer renderer(QTransform(RenderScale, 0, 0, -RenderScale, 0, 0));
    for (auto _ : state) {
        QPainter p(&img);
        renderer.paintShapes(p, one, true);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCurve_Render_Host)->Arg(15000)->Arg(30000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_FreeCurve_Render_HostOutlined(benchmark::State& state) {
    Host host;
    const draw::Shape s = placeSquares(gridSquares(state.range(0)));
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    s.Outline().SetWidth(1);
    s.Fill().ApplyUniformFill(black);
    draw::ShapeRange one;
    one.Add(s);
    QImage img = renderTarget(state.range(0));
    const draw::ShapeRenderer renderer(QTransform(RenderScale, 0, 0, -RenderScale, 0, 0));
    for (auto _ : state) {
        QPainter p(&img);
        renderer.paintShapes(p, one, true);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCurve_Render_HostOutlined)->Arg(15000)->Arg(30000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_FreeCurve_Render_QPainterPath(benchmark::State& state) {
    const auto squares = gridSquares(state.range(0));
    QImage img = renderTarget(state.range(0));
    const QTransform toDevice(RenderScale, 0, 0, -RenderScale, 0, 0);
    for (auto _ : state) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const Square& q : squares) {
            path.moveTo(q.x, q.y);
            path.lineTo(q.x + 1, q.y);
            path.lineTo(q.x + 1, q.y - 1);
            path.lineTo(q.x, q.y - 1);
            path.closeSubpath();
        }
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setTransform(toDevice);
        p.fillPath(path, Qt::black);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeCurve_Render_QPainterPath)->Arg(15000)->Arg(30000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

QV_GUI_BENCHMARK_MAIN();
