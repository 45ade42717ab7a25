// The colour-management window at scale, each beside its reference in the same run:
// - uniform to fountain ("均匀转渐变", variant 1) over 10,000 flat shapes in 50 colours
//   beside a hand loop that gives the same shapes the same 50 fountains with
//   ApplyFountainFill and the stops directly (goal ≤ 2×: one query per colour over the
//   shapes still left, the first shape of a colour filled and the rest copying it);
// - ShowLibraryList of 2,000 entries whose thumbnails are on disk beside loading the same
//   2,000 pictures in a plain loop (goal ≤ 1.5×), and with the thumbnails still to be
//   written from the database (reported).
// Each uniform-to-fountain pass is undone (outside the timing) so every pass starts flat.
#include "automation/draw/DrawHost.h"
#include "colour/B_ColorFunctions_Fountain.h"
#include "colour/ColorManagement.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/ProgramFolder.h"
#include "support/AttachedHost.h"
#include "support/ColourBench.h"
#include "support/GuiBenchMain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kShapes = 10000;
constexpr int kColours = 50;
constexpr int kEntries = 2000;

ColorValue flatColour(int k) { return ColorValue::cmyk(k * 2, 100 - k, 20 + k, k % 10); }

struct FlatShapes {
    bench::TemporaryProgramFolder program;
    bench::AttachedHost host;
    ShapeRange shapes;
    std::unique_ptr<ColorManagement> form;

    FlatShapes() {
        CDRVersionName = host.app.VersionName();
        shapes = bench::FlatShapeGrid(kShapes, 2.0, 1.5, [](int i) { return flatColour(i % kColours); });
        form = std::make_unique<ColorManagement>();
        form->ColorRC->setValue(20);
    }
};

FlatShapes& flatShapes() {
    static FlatShapes f;
    return f;
}

void BM_UniformToFountain10000ShapesIn50Colours(benchmark::State& state) {
    FlatShapes& f = flatShapes();
    for (auto _ : state) {
        state.PauseTiming();
        f.shapes.CreateSelection();
        state.ResumeTiming();
        f.form->CreateFountain_Click(1);
        state.PauseTiming();
        CDRActiveDoc.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_UniformToFountain10000ShapesIn50Colours)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reference: each shape gets its colour's fountain by hand, start, end and the mid
// stop given directly, in one command group.
void BM_HandLoopApplyingTheSameFountains(benchmark::State& state) {
    FlatShapes& f = flatShapes();
    struct Made {
        Color start, end, mid;
        int position;
    };
    std::vector<Made> made;
    for (int k = 0; k < kColours; ++k) {
        const FountainInfo info = ParseFountainText(ColorToFountainText(Color(flatColour(k)), 1, 20, 0, 1));
        Made m{Color(), Color(), Color(), 50};
        m.start.StringAssign(info.StartColor);
        m.end.StringAssign(info.EndColor);
        m.mid.StringAssign(info.Mids.section(u'|', 0, 0));
        made.push_back(m);
    }
    const QList<Shape> shapes = f.shapes.items();
    for (auto _ : state) {
        {
            CDRCommandGroup group(QStringLiteral("创建渐变"));
            for (int i = 0; i < shapes.size(); ++i) {
                const Made& m = made[size_t(i % kColours)];
                FountainFill F = shapes[i].Fill().ApplyFountainFill(m.start, m.end);
                F.Colors().Add(m.mid, m.position);
                F.SetSteps(0);
                F.SetBlendType(3);
            }
        }
        state.PauseTiming();
        CDRActiveDoc.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_HandLoopApplyingTheSameFountains)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- the library list ----------------------------------------------------------------------

QByteArray thumbnailBytes(int i) {
    QImage img(65, 40, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 65, 0);
    g.setColorAt(0, QColor::fromHsv(i % 360, 200, 250));
    g.setColorAt(1, QColor::fromHsv((i * 7) % 360, 255, 120));
    p.fillRect(img.rect(), g);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    return bytes;
}

struct Library {
    bench::TemporaryProgramFolder program;
    std::unique_ptr<ColorManagement> form;
    QString folder;

    Library() {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
            db.setDatabaseName(platform::SettingsFilePath());
            db.open();
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into Fountain (FountainPara, DesCription, Icon) values (?, ?, ?)"));
            for (int i = 0; i < kEntries; ++i) {
                q.addBindValue(ColorToFountainText(Color(ColorValue::rgb(i % 256, (i / 256) * 30, 90)), i % 6, 20, 0, 1) +
                               QString::number(i));
                q.addBindValue(QStringLiteral("entry %1").arg(i, 4, 10, QChar(u'0')));
                q.addBindValue(thumbnailBytes(i));
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        form = std::make_unique<ColorManagement>(); // lists once: the thumbnails are written
        folder = form->FountainFolder;
    }
    QStringList files() const {
        QStringList out;
        for (int id = 1; id <= kEntries; ++id) out << folder + QStringLiteral("/%1.jpg").arg(id);
        return out;
    }
};

Library& library() {
    static Library l;
    return l;
}

void BM_ShowLibraryListOf2000WithThumbnailsOnDisk(benchmark::State& state) {
    Library& l = library();
    for (auto _ : state) l.form->ShowLibraryList();
    state.counters["entries"] = l.form->LibraryPictureCount;
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ShowLibraryListOf2000WithThumbnailsOnDisk)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reference: the same 2,000 files read into pictures in a plain loop.
void BM_LoadTheSame2000Pictures(benchmark::State& state) {
    const QStringList files = library().files();
    std::vector<QPixmap> pictures(files.size());
    for (auto _ : state) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            QImageReader reader(files[i]);
            pictures[size_t(i)] = QPixmap::fromImage(reader.read());
        }
        benchmark::DoNotOptimize(pictures.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadTheSame2000Pictures)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ShowLibraryListOf2000WritingThumbnails(benchmark::State& state) {
    Library& l = library();
    const QStringList files = l.files();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : files) QFile::remove(f);
        state.ResumeTiming();
        l.form->ShowLibraryList();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ShowLibraryListOf2000WritingThumbnails)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
