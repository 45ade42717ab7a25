// Variable-data templates on a selection of 300 shapes (200 rectangles, 100 texts):
// CreateModlElements beside a loop that exports the same 200 thumbnails with
// ExportSelectionThumbnail and encodes them with PictureFileToBase64 (goal: within 1.3×);
// BuildModlInfoStr followed by ParseModlInfoStr and ParseActionInfoStr of that template
// (300 elements, 100 action rows) beside QString::split/join of the same string (goal:
// within 3× without the picture decoding, which is measured apart). The action grid's row
// heights (every wrapped action text laid out) are fitted when the grid is on screen or a
// height is read; that layout is measured apart too.
#include "automation/draw/DrawHost.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Picture_Base64.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/ProgramFolder.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ModlInfoStr.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;
using namespace qv::vardata;

namespace {

struct Fixture {
    QTemporaryDir folder;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    std::vector<Shape> pictures, all;

    Fixture() {
        platform::SetProgramFolder(folder.path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CDRActiveDoc = doc;
        Layer layer = doc.ActiveLayer();
        for (int i = 0; i < 300; ++i) {
            const double x = (i % 20) * 15, y = (i / 20) * 15;
            Shape s = i % 3 == 2 ? layer.CreateArtisticText(x, y, QStringLiteral("文字 %1 价格").arg(i))
                                 : layer.CreateRectangle(x, y + 10, x + 10, y);
            s.SetName(QStringLiteral("E%1").arg(i));
            all.push_back(s);
            if (i % 3 != 2)
                pictures.push_back(s);
        }
        doc.SaveAs(folder.path() + QStringLiteral("/bench.qvd"));
    }
    void selectAll() {
        doc.ClearSelection();
        for (const Shape& s : all)
            s.AddToSelection();
        doc.SetDirty(false);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CreateModlElements(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto modl = std::make_unique<EasyCopyTemplate>();
        f.selectAll();
        state.ResumeTiming();
        modl->CreateModlElements(true);
        benchmark::DoNotOptimize(modl->GridModl->Rows());
        state.PauseTiming();
        modl.reset();
        state.ResumeTiming();
    }
    state.counters["shapes"] = 300;
}
BENCHMARK(BM_CreateModlElements)->Unit(benchmark::kMillisecond);

// The physical limit: the 200 thumbnails and their Base64 texts alone.
void BM_ThumbnailsAlone(benchmark::State& state) {
    Fixture& f = fixture();
    const QString folder = EasyCopyTemplate::WorkFolder();
    for (auto _ : state) {
        for (const Shape& s : f.pictures) {
            s.CreateSelection();
            QString name = s.Name();
            const QString path = ExportSelectionThumbnail(folder, name, 65);
            benchmark::DoNotOptimize(PictureFileToBase64(path));
        }
    }
    state.counters["thumbnails"] = double(f.pictures.size());
}
BENCHMARK(BM_ThumbnailsAlone)->Unit(benchmark::kMillisecond);

// A template of 300 elements and 100 action rows, its pictures kept or blanked.
QString TemplateString(bool pictures) {
    Fixture& f = fixture();
    EasyCopyTemplate modl;
    f.selectAll();
    modl.CreateModlElements(true);
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 100; ++i)
        rows.append({QStringLiteral("E%1,E%2").arg(i).arg(i + 1),
                     QStringLiteral("可变文本,价格,%1 | 60,0,0").arg(QChar(u'A' + i % 26))});
    modl.SetActionRows(rows);
    const QString info = modl.BuildModlInfoStr();
    if (pictures)
        return info;
    ModlSections s = SplitModlInfoStr(info);
    QStringList elements;
    for (const QString& row : SectionRows(s.Elements)) {
        ModlElementRow e = SplitElementRow(row);
        e.Base64 = kBlank;
        elements << JoinElementRow(e);
    }
    QStringList actions = SectionRows(s.Actions);
    return JoinModlInfoStr(s.SN, s.Preview, elements, actions);
}

void BuildAndParse(benchmark::State& state, bool pictures) {
    const QString info = TemplateString(pictures);
    EasyCopyTemplate modl;
    const ModlSections s = SplitModlInfoStr(info);
    modl.CurModlSN = s.SN;
    modl.ModlPicBase64 = s.Preview;
    modl.ParseModlInfoStr(s.Elements);
    modl.ParseActionInfoStr(s.Actions);
    for (auto _ : state) {
        const QString built = modl.BuildModlInfoStr();
        const ModlSections back = SplitModlInfoStr(built);
        modl.ParseModlInfoStr(back.Elements);
        modl.ParseActionInfoStr(back.Actions);
    }
    state.counters["chars"] = double(info.size());
}

void BM_BuildParseWithoutPictures(benchmark::State& state) {
    BuildAndParse(state, false);
}
BENCHMARK(BM_BuildParseWithoutPictures)->Unit(benchmark::kMillisecond);

void BM_BuildParseWithPictures(benchmark::State& state) {
    BuildAndParse(state, true);
}
BENCHMARK(BM_BuildParseWithPictures)->Unit(benchmark::kMillisecond);

// Parsing the action rows and fitting their heights, as a shown action grid does.
void BM_ActionRowsParsedAndFitted(benchmark::State& state) {
    const ModlSections s = SplitModlInfoStr(TemplateString(false));
    EasyCopyTemplate modl;
    for (auto _ : state) {
        modl.ParseActionInfoStr(s.Actions);
        benchmark::DoNotOptimize(modl.GridAction->RowHeight(1));
    }
    state.counters["rows"] = double(SectionRows(s.Actions).size());
}
BENCHMARK(BM_ActionRowsParsedAndFitted)->Unit(benchmark::kMillisecond);

// The reference: the same string taken apart to its cells with QString::split and put
// together again with join.
void BM_SplitJoinReference(benchmark::State& state) {
    const QString info = TemplateString(false);
    for (auto _ : state) {
        QStringList sections = info.split(kNulNul);
        for (QString& section : sections) {
            QStringList rows = section.split(kNul);
            for (QString& row : rows)
                row = row.split(u'\t').join(u'\t');
            section = rows.join(kNul);
        }
        benchmark::DoNotOptimize(sections.join(kNulNul));
    }
    state.counters["chars"] = double(info.size());
}
BENCHMARK(BM_SplitJoinReference)->Unit(benchmark::kMillisecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
