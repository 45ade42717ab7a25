// The variable-data window at scale.
// - The library window filling its lists from 1,000 Modles rows, each with a 65-px JPEG
//   preview and a template string of ten elements, beside a loop that decodes the same
//   1,000 Base64 previews to pictures (goal: within 1.5×).
// - The element-grid click (the element found by StaticID and selected) on a template of
//   300 elements in a document of 100,000 shapes, beside the host's FindShape by StaticID
//   for the same elements (goal: within 2×).
#include "automation/draw/DrawHost.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/ProgramFolder.h"
#include "vardata/EasyCopy.h"
#include "vardata/EasyCopyModlDataBase.h"
#include "vardata/ModlInfoStr.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "support/GuiBenchMain.h"

using namespace qv;
using namespace qv::draw;
using namespace qv::vardata;

namespace {

constexpr int kRows = 1000;

// A picture with some detail, as a thumbnail of artwork has.
QString PreviewBase64(int i, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((i * 37) % 360, 80, 250));
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("模板%1").arg(i));
    p.drawEllipse(QRect(2, 2, width / 3, height / 2));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    return QString::fromLatin1(bytes.toBase64());
}

struct LibraryFixture {
    QTemporaryDir folder;
    QStringList previews;

    LibraryFixture() {
        platform::SetProgramFolder(folder.path());
        QFile::copy(QStringLiteral(QV_TEST_DB_PATH), platform::SettingsFilePath());
        QFile(platform::SettingsFilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(platform::SettingsFilePath());
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into Modles (ModlSN, Class, Url, Icon, Frequency, DesCription, ModlStr) "
                                 "values (?, ?, ?, ?, 0, ?, ?)"));
        const QString thumb = PreviewBase64(7, 65, 40);
        for (int i = 0; i < kRows; ++i) {
            const QString preview = PreviewBase64(i, 65, 40);
            previews << preview;
            QStringList elements;
            for (int e = 0; e < 10; ++e) {
                ModlElementRow row;
                row.StaticID = QString::number(i * 10 + e);
                row.Name = QStringLiteral("E%1").arg(e);
                if (e % 2 == 0)
                    row.Base64 = thumb;
                else
                    row.Preview = QStringLiteral("文字%1").arg(e);
                row.Size = ElementSizeCell(20, 10);
                elements << JoinElementRow(row);
            }
            const QString sn = QStringLiteral("20260101000000%1").arg(i);
            q.addBindValue(sn);
            q.addBindValue(QStringLiteral("名片"));
            q.addBindValue(QStringLiteral("名片\\%1.qvd").arg(i));
            q.addBindValue(preview);
            q.addBindValue(QStringLiteral("模板 %1 会员卡").arg(i));
            q.addBindValue(JoinModlInfoStr(sn, preview, elements, {QStringLiteral("E1\t可变文本,文字1,A | 0,0,0")}));
            q.exec();
        }
        db.commit();
        q.finish();
        db.close();
    }
};

LibraryFixture& library() {
    static LibraryFixture f;
    return f;
}

void BM_LibraryWindowFill(benchmark::State& state) {
    library();
    for (auto _ : state) {
        EasyCopyModlDataBase window;
        window.Loading = true;
        window.LoadAllModlClass();
        window.LoadAllModles();
        window.Loading = false;
        benchmark::DoNotOptimize(window.GridModl->Rows());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_LibraryWindowFill)->Unit(benchmark::kMillisecond);

// The reference: the same 1,000 previews decoded from their Base64 texts.
void BM_DecodePreviewsReference(benchmark::State& state) {
    const QStringList& previews = library().previews;
    for (auto _ : state) {
        for (const QString& text : previews)
            benchmark::DoNotOptimize(QImage::fromData(QByteArray::fromBase64(text.toLatin1())));
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_DecodePreviewsReference)->Unit(benchmark::kMillisecond);

struct ClickFixture {
    QTemporaryDir folder;
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    std::unique_ptr<EasyCopy> window;
    std::vector<qint32> ids;

    ClickFixture() {
        platform::SetProgramFolder(folder.path());
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        CDRApp = app;
        CDRActiveDoc = doc;
        Layer layer = doc.ActiveLayer();
        QStringList elements;
        for (int i = 0; i < 100000; ++i) {
            const double x = (i % 400) * 3, y = (i / 400) * 3;
            const Shape s = layer.CreateRectangle(x, y + 2, x + 2, y);
            // Every 333rd shape is an element, spread over the page's stacking order.
            if (i % 333 == 0 && ids.size() < 300) {
                s.SetName(QStringLiteral("E%1").arg(ids.size()));
                ids.push_back(s.StaticID());
                ModlElementRow row;
                row.StaticID = QString::number(s.StaticID());
                row.Name = s.Name();
                row.Size = ElementSizeCell(2, 2);
                elements << JoinElementRow(row);
            }
        }
        window = std::make_unique<EasyCopy>();
        window->Modl->ModlCDRDOC = doc;
        window->Modl->ParseModlInfoStr(elements.join(kNul));
    }
};

ClickFixture& clicks() {
    static ClickFixture f;
    return f;
}

void BM_ElementGridClick(benchmark::State& state) {
    ClickFixture& f = clicks();
    int row = 0;
    for (auto _ : state) {
        f.window->GridModl_Click(row % 300 + 1);
        ++row;
    }
}
BENCHMARK(BM_ElementGridClick)->Unit(benchmark::kMicrosecond);

// The reference: the host's search by StaticID for the same elements.
void BM_FindShapeByStaticIdReference(benchmark::State& state) {
    ClickFixture& f = clicks();
    const Shapes shapes = f.doc.ActivePage().Shapes();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shapes.FindShape({.StaticID = f.ids[size_t(row % 300)], .Recursive = true}));
        ++row;
    }
}
BENCHMARK(BM_FindShapeByStaticIdReference)->Unit(benchmark::kMicrosecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
