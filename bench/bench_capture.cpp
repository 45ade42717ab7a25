// The capture overlay's annotation step (a rectangle and its history entry) and one undo,
// on a 4K and a 1280 x 1024 frozen picture with the same 400 x 300 selection: a step must
// cost the selection, not the screen. And one form of a table-recognition result read by
// ParseOcrForm beside QJsonDocument::fromJson of the same text.
#include "common/JsonValue.h"
#include "common/clsJson.h"
#include "images/CaptureHistory.h"
#include "support/GuiBenchMain.h"
#include "tables/C_Table_Ocr.h"

#include <QJsonDocument>
#include <QPainter>

namespace {

void AnnotateAndUndo(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    QImage screen(w, h, QImage::Format_RGB32);
    screen.fill(QColor(40, 80, 120));
    qv::CaptureHistory history;
    history.Reset(screen);
    QImage picture = screen;
    const QRect selection(w / 2 - 200, h / 2 - 150, 400, 300);
    int n = 0;
    for (auto _ : state) {
        {
            QPainter p(&picture);
            p.setPen(Qt::red);
            p.drawRect(selection.adjusted(10 + n % 50, 10, -10, -10));
        }
        history.Commit(picture, selection);
        history.HistoryCount -= 1;
        history.Restore(picture, history.HistoryCount);
        ++n;
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(w).arg(h).toStdString());
}
BENCHMARK(AnnotateAndUndo)->Args({1280, 1024})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

QString FormOf(int cells) {
    QString body;
    const int cols = 20;
    for (int i = 0; i < cells; ++i) {
        const int r = i / cols, c = i % cols;
        if (i)
            body += u',';
        body += QStringLiteral(
                    R"({"row":[%1],"column":[%2],"word":"格%3","location":{"top":%4,"left":%5,"width":40.5,"height":20.25}})")
                    .arg(r)
                    .arg(c)
                    .arg(i)
                    .arg(r * 20.25 + 0.1 * (c % 3))
                    .arg(c * 40.5);
    }
    return QStringLiteral(R"({"header":[{"word":"表头"}],"footer":[{"word":"表尾"}],"body":[)") + body +
           QStringLiteral("]}");
}

void ParseOcrForm2000(benchmark::State& state) {
    const QString text = FormOf(2000);
    qv::clsJson json;
    const qv::JsonValue form = json.Parse(text);
    for (auto _ : state) {
        QVector<qv::CellBox> cells;
        qv::RowLines rows;
        qv::ColumnLines cols;
        benchmark::DoNotOptimize(qv::ParseOcrForm(form, cells, rows, cols, 96, 96));
    }
}
BENCHMARK(ParseOcrForm2000)->Unit(benchmark::kMicrosecond);

void Reference_QJsonFromJson2000(benchmark::State& state) {
    const QByteArray text = FormOf(2000).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(text));
}
BENCHMARK(Reference_QJsonFromJson2000)->Unit(benchmark::kMicrosecond);

} // namespace

QV_GUI_BENCHMARK_MAIN();
