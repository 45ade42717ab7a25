// The cut-out editor's file list: opening rows, "下一个", drops of files and picture
// addresses (a loopback HTTP server stands in for the web), saving the result.
#include "common/B_Internet.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "images/Knockout.h"
#include "images/KnockoutFileList.h"
#include "images/KnockoutPreviewBox.h"
#include "images/KnockoutWindowFixture.h"
#include "platform/core/ProgramFolder.h"
#include "support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QMimeData>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QUrl>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

using test::Plain;

QMimeData* Files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

KnockoutDrop DropOf(QMimeData* data) {
    const KnockoutDrop drop = ReadKnockoutDrop(data);
    delete data;
    return drop;
}

class KnockoutFilesTest : public test::KnockoutWindowFixture {
protected:
    void SetUp() override {
        KnockoutWindowFixture::SetUp();
        SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
        ASSERT_TRUE(QDir().mkpath(pathOf(q("pics"))));
    }
    void TearDown() override {
        SetClock(nullptr);
        InternetDownloadLimits = DownloadLimits{};
        KnockoutWindowFixture::TearDown();
    }
    // A picture file in the folder "pics".
    QString Picture(const char* name, int width = 40, int height = 30, QRgb colour = qRgb(10, 200, 30)) {
        const QString path = pathOf(q("pics/") + q(name));
        EXPECT_TRUE(Plain(width, height, colour).save(path));
        return path;
    }
    QString Row(int row, int col = 1) const { return w->Grid1->CellText(row, col); }
    QProgressDialog* Download() const { return w->findChild<QProgressDialog*>(q("DownloadProgress")); }
    // True once no download of the window runs (waiting up to 5 s).
    bool DownloadsEnded() const {
        return QTest::qWaitFor([&] { return Download() == nullptr; }, 5000);
    }
    QColor Colour(int row) const { return w->Grid1->CellBackColor(row, 1); }
    int Rows() const { return w->Grid1->Rows() - 1; }
};

} // namespace

TEST(KnockoutFileList, ResultPathsAndDropsRead) {
    const std::pair<const char*, const char*> results[] = {
        {"/pics/cat.jpg", "/pics/Rstcat.png"},
        {"/pics/a.b.PNG", "/pics/Rsta.b.png"},
        {"/pics/noext", "/pics/Rstnoext.png"},
        {"/w/KnockOut/20240506070809.jpg", "/w/KnockOut/Rst20240506070809.png"},
    };
    for (const auto& [source, result] : results)
        EXPECT_EQ(KnockoutResultPath(q(source)), q(result)) << source;

    // Local files win; an address counts when no file comes with it; plain text only
    // when it is an address; anything else is no drop.
    auto* mixed = new QMimeData;
    mixed->setUrls({QUrl(q("http://x.org/b.png")), QUrl::fromLocalFile(q("/a.png"))});
    KnockoutDrop d = DropOf(mixed);
    EXPECT_EQ(d.What, KnockoutDrop::Kind::Files);
    EXPECT_EQ(d.Files, QStringList{q("/a.png")});
    auto* addresses = new QMimeData;
    addresses->setUrls({QUrl(q("ftp://x.org/a.png")), QUrl(q("HTTPS://x.org/c.jpg")), QUrl(q("http://y/d.png"))});
    addresses->setText(q("ignored"));
    d = DropOf(addresses);
    EXPECT_EQ(d.What, KnockoutDrop::Kind::Text);
    EXPECT_EQ(d.Text, q("https://x.org/c.jpg"));
    auto* text = new QMimeData;
    text->setText(q("  http://x.org/e.gif\n"));
    d = DropOf(text);
    EXPECT_EQ(d.What, KnockoutDrop::Kind::Text);
    EXPECT_EQ(d.Text, q("http://x.org/e.gif"));
    auto* hello = new QMimeData;
    hello->setText(q("hello"));
    EXPECT_EQ(DropOf(hello).What, KnockoutDrop::Kind::None);
    EXPECT_EQ(DropOf(new QMimeData).What, KnockoutDrop::Kind::None);
    auto* ftp = new QMimeData;
    ftp->setUrls({QUrl(q("ftp://x.org/a.png"))});
    EXPECT_EQ(DropOf(ftp).What, KnockoutDrop::Kind::None);
}

// Opening a row: yellow, result forgotten, cropping, the brush slider fitted to the
// picture; the row left before goes back to white unless saved.
TEST_F(KnockoutFilesTest, OpeningARowFitsTheBrushToThePicture) {
    const struct {
        int width, height;
        int maximum, step, value;
    } sizes[] = {
        {400, 300, 60, 1, 12}, {1000, 2600, 200, 4, 40}, {600, 650, 120, 2, 24}, {20, 12, 2, 1, 1}, {3, 3, 1, 1, 1},
    };
    int row = 0;
    for (const auto& s : sizes) {
        const QString path = Picture(QString::number(s.width).append(q(".png")).toUtf8().constData(), s.width, s.height);
        row = AddKnockoutRow(*w->Grid1, path);
        w->Grid1->SetCellText(row, 2, q("stale result"));
        ASSERT_TRUE(w->Grid1_Click(row, 1)) << s.width;
        EXPECT_EQ(Colour(row), QColor(255, 255, 0));
        EXPECT_TRUE(Row(row, 2).isEmpty());
        EXPECT_EQ(w->m.SourcePath, path);
        EXPECT_EQ(w->m.ResultPath, KnockoutResultPath(path));
        EXPECT_EQ(w->m.ToolState, 8);
        EXPECT_TRUE(w->OptionMenu[0]->isChecked());
        EXPECT_TRUE(w->FrameKnockout->isHidden());
        EXPECT_FALSE(w->FrameCropPic->isHidden());
        EXPECT_TRUE(w->m.BmpOri);
        EXPECT_EQ(w->PenWidthSlider->minimum(), 1);
        EXPECT_EQ(w->PenWidthSlider->maximum(), s.maximum) << s.width;
        EXPECT_EQ(w->m.PenStep, s.step) << s.width;
        EXPECT_EQ(w->PenWidthSlider->value(), s.value) << s.width;
        EXPECT_EQ(w->m.PenRadius, s.value);
        EXPECT_EQ(w->m.ValueStep, 10);
        EXPECT_FALSE(w->ImagePreviewOleDrag);
    }
    // Only the open row is yellow; a saved row stays green.
    w->Grid1->SetCellBackColor(2, 1, QColor(0, 255, 0));
    ASSERT_TRUE(w->Grid1_Click(1, 1));
    EXPECT_EQ(Colour(1), QColor(255, 255, 0));
    EXPECT_EQ(Colour(2), QColor(0, 255, 0));
    EXPECT_EQ(Colour(row), QColor(255, 255, 255));

    // A picture that cannot be read: the message, and nothing is open.
    const int missing = AddKnockoutRow(*w->Grid1, pathOf(q("pics/missing.png")));
    EXPECT_FALSE(w->Grid1_Click(missing, 1));
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(w->m.SourcePath.isEmpty());
    EXPECT_EQ(Colour(missing), QColor(255, 255, 255));
    // Rows out of range open nothing.
    EXPECT_FALSE(w->Grid1_Click(0, 1));
    EXPECT_FALSE(w->Grid1_Click(99, 1));
}

TEST_F(KnockoutFilesTest, NextSkipsCroppedRowsAndSaysWhenAllAreDone) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        AddKnockoutRow(*w->Grid1, Picture(name));
    // The list's click opens a row.
    emit w->Grid1->cellClicked(1, 1);
    ASSERT_EQ(w->m.SourcePath, Row(1));
    w->CommandCropPic_Click(); // cropped, not saved
    EXPECT_EQ(Row(1, 2), w->m.ResultPath);
    w->CommandNextFile->click();
    EXPECT_EQ(w->m.SourcePath, Row(2));
    EXPECT_EQ(Colour(2), QColor(255, 255, 0));
    EXPECT_EQ(Colour(1), QColor(255, 255, 255));
    w->CommandCropPic_Click();
    w->CommandNextFile_Click();
    EXPECT_EQ(w->m.SourcePath, Row(3));
    w->CommandCropPic_Click();
    w->CommandNextFile_Click();
    EXPECT_EQ(ui->messages(), QStringList{q("文件已全部处理完成")});
    EXPECT_EQ(w->m.SourcePath, Row(3));
}

TEST_F(KnockoutFilesTest, SaveWritesTheResultBesideTheSource) {
    const QString cat = pathOf(q("pics/cat.jpg"));
    ASSERT_TRUE(Plain(40, 30, qRgb(200, 10, 10)).save(cat, "JPG"));
    AddKnockoutRow(*w->Grid1, cat);
    ASSERT_TRUE(w->Grid1_Click(1, 1));
    w->CommandCropPic_Click();
    w->ChooseOption(KnockoutOption::Eraser);
    w->EraserBrush(5, 5);
    // Ctrl+S on the preview.
    w->ImagePreview_KeyDown(Qt::Key_S, Qt::ControlModifier);
    const QString result = pathOf(q("pics/Rstcat.png"));
    ASSERT_TRUE(QFile::exists(result));
    const QImage saved(result);
    EXPECT_EQ(saved.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(saved.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(saved.pixel(30, 20)), 255);
    EXPECT_EQ(w->m.ToolState, 10);
    EXPECT_TRUE(w->ImagePreviewOleDrag);
    EXPECT_EQ(Colour(1), QColor(0, 255, 0));
    EXPECT_EQ(Row(1, 2), result);
    // No StaticID: the PNG only, and no word about a drawing program.
    EXPECT_TRUE(ui->calls.empty());

    // A result folder gone meanwhile: the message with the path, nothing else changes.
    const QString dog = Picture("dog.png");
    AddKnockoutRow(*w->Grid1, dog);
    ASSERT_TRUE(w->Grid1_Click(2, 1));
    w->CommandCropPic_Click();
    ASSERT_TRUE(QDir().rename(pathOf(q("pics")), pathOf(q("gone"))));
    w->CommandCreatRstBMP->click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(pathOf(q("pics/Rstdog.png")))) << ui->messages()[0].toStdString();
    EXPECT_EQ(Colour(2), QColor(255, 255, 0));
    EXPECT_EQ(w->m.ToolState, 1);
    EXPECT_FALSE(w->ImagePreviewOleDrag);
}

// A dropped address on a slow server: the drop returns at once, a dialog shows the
// download, the window takes input meanwhile, and "取消" ends it with nothing loaded.
// Afterwards a download runs to its end and opens its picture.
TEST_F(KnockoutFilesTest, ADownloadDoesNotHoldTheWindowAndCanBeCancelled) {
    test::LoopbackHttpServer server;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Plain(8, 6, qRgb(1, 2, 3)).save(&buffer, "PNG");
    }
    const int slowMs = 2500;
    server.setHandler([&](const test::HttpExchange& e) {
        test::HttpAnswer answer = test::HttpAnswer::Text(png);
        if (e.path == "/slow.png")
            answer.delayMs = slowMs;
        return answer;
    });
    const QString knockOut = platform::WorkFolderPath(q("KnockOut"));

    // Dropped through the preview's own event, as a browser drops it.
    std::unique_ptr<QMimeData> data(new QMimeData);
    data->setText(server.url(q("/slow.png")).toString());
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImagePreview, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendEvent(w->ImagePreview, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Download() && Download()->isVisible(); }, 1500));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().empty(); }, 1500));
    EXPECT_LT(clock.elapsed(), slowMs) << "the window waited for the server";
    EXPECT_EQ(Download()->windowTitle(), q("下载图片"));
    EXPECT_TRUE(Download()->labelText().startsWith(q("正在下载图片"))) << Download()->labelText().toStdString();

    // The window answers the user meanwhile: a key on the preview chooses a tool.
    QTest::keyClick(w->ImagePreview, Qt::Key_W);
    EXPECT_TRUE(w->CalcState_MagicEraser->isChecked());
    EXPECT_LT(clock.elapsed(), slowMs);

    auto* cancel = Download()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), q("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(DownloadsEnded());
    EXPECT_LT(clock.elapsed(), slowMs);
    // Past the server's answer nothing comes after all.
    QTest::qWait(slowMs - int(clock.elapsed()) + 500);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(w->m.SourcePath.isEmpty());
    EXPECT_TRUE(QDir(knockOut).entryList(QDir::Files).isEmpty()) << QDir(knockOut).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(ui->calls.empty());

    // A download left to run loads its picture and opens it.
    std::unique_ptr<QMimeData> again(new QMimeData);
    again->setUrls({server.url(q("/quick.png"))});
    QDragEnterEvent enterAgain(QPoint(20, 20), Qt::CopyAction, again.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImagePreview, &enterAgain);
    QDropEvent second(QPointF(20, 20), Qt::CopyAction, again.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImagePreview, &second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 5000));
    EXPECT_TRUE(DownloadsEnded());
    EXPECT_EQ(Row(1), knockOut + q("/20240506070809.png"));
    EXPECT_EQ(w->m.SourcePath, Row(1));
    EXPECT_EQ(QImage(Row(1)).size(), QSize(8, 6));

    // Closing the window in the middle of a download ends it; nothing is written.
    std::unique_ptr<QMimeData> third(new QMimeData);
    third->setText(server.url(q("/slow.png")).toString());
    w->DropPictures(ReadKnockoutDrop(third.get()));
    ASSERT_TRUE(Download());
    delete w.data();
    const QStringList closed = QDir(knockOut).entryList(QDir::Files);
    QTest::qWait(slowMs + 500);
    EXPECT_EQ(QDir(knockOut).entryList(QDir::Files), closed);
}

// Drops as a table: files in the order given, listed ones left out; the question while
// a picture is open; addresses downloaded, refused ones adding nothing.
TEST_F(KnockoutFilesTest, DropsOfFilesAndAddresses) {
    test::LoopbackHttpServer server;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Plain(8, 6, qRgb(1, 2, 3)).save(&buffer, "PNG");
    }
    server.setHandler([&](const test::HttpExchange& e) {
        if (e.path == "/pic.png" || e.path == "/doc.txt")
            return test::HttpAnswer::Text(e.path == "/pic.png" ? png : QByteArray("text"));
        if (e.path == "/stall.png")
            return test::HttpAnswer::WithMode(test::HttpAnswer::Mode::Silent);
        return test::HttpAnswer::Text("no", 404);
    });
    InternetDownloadLimits.connectTimeoutMs = 2000;
    InternetDownloadLimits.totalTimeoutMs = 800;
    const QString a = Picture("a.png"), b = Picture("b.png"), c = Picture("c.png");
    const QString notes = pathOf(q("pics/notes.txt"));

    // Idle: the files in order (not the text), the first row opened, no question.
    w->DropPictures(DropOf(Files({a, notes, b})));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(1), a);
    EXPECT_EQ(Row(2), b);
    EXPECT_EQ(w->m.SourcePath, a);
    EXPECT_TRUE(ui->calls.empty());

    // A listed file adds no row; the question still comes: OK opens the last row.
    ui->answer(platform::vbOK);
    w->DropPictures(DropOf(Files({a})));
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(ui->messages(), QStringList{q("是否打开当前拖入文件")});
    EXPECT_EQ(ui->calls.back().style & 7, platform::vbOKCancel);
    EXPECT_EQ(w->m.SourcePath, b);
    // Cancel keeps the picture open.
    ui->answer(platform::vbCancel);
    w->DropPictures(DropOf(Files({c})));
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(w->m.SourcePath, b);

    // An address served: downloaded into KnockOut, added, and the window's own file.
    ui->answer(platform::vbCancel);
    auto* address = new QMimeData;
    address->setUrls({server.url(q("/pic.png"))});
    w->DropPictures(DropOf(address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 4; }, 5000));
    EXPECT_TRUE(DownloadsEnded());
    const QString downloaded = platform::WorkFolderPath(q("KnockOut")) + q("/20240506070809.png");
    EXPECT_EQ(Row(4), downloaded);
    EXPECT_EQ(QImage(downloaded).size(), QSize(8, 6));
    EXPECT_TRUE(w->m.WorkFiles.contains(downloaded));

    // Refused or failed addresses add nothing and ask nothing.
    const size_t asked = ui->calls.size();
    for (const char* path : {"/pic.png?x=1", "/doc.txt", "/missing.png", "/stall.png"}) {
        auto* text = new QMimeData;
        text->setText(server.url(q(path)).toString());
        w->DropPictures(DropOf(text));
        EXPECT_TRUE(DownloadsEnded()) << path;
        EXPECT_EQ(Rows(), 4) << path;
    }
    EXPECT_EQ(ui->calls.size(), asked);
    // The window goes on: a drop through the preview's own event, and one on the list.
    std::unique_ptr<QMimeData> viaPreview(Files({Picture("d.png")}));
    QDropEvent onPreview(QPointF(20, 20), Qt::CopyAction, viaPreview.get(), Qt::LeftButton, Qt::NoModifier);
    ui->answer(platform::vbCancel);
    QDragEnterEvent enterPreview(QPoint(20, 20), Qt::CopyAction, viaPreview.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImagePreview, &enterPreview);
    EXPECT_TRUE(enterPreview.isAccepted());
    QCoreApplication::sendEvent(w->ImagePreview, &onPreview);
    EXPECT_EQ(onPreview.dropAction(), Qt::CopyAction);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), 5);
    std::unique_ptr<QMimeData> viaList(Files({Picture("e.png")}));
    QDropEvent onList(QPointF(20, 20), Qt::CopyAction, viaList.get(), Qt::LeftButton, Qt::NoModifier);
    ui->answer(platform::vbOK);
    QDragEnterEvent enterList(QPoint(20, 20), Qt::CopyAction, viaList.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Grid1->viewport(), &enterList);
    EXPECT_TRUE(enterList.isAccepted());
    QCoreApplication::sendEvent(w->Grid1->viewport(), &onList);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(w->m.SourcePath, Row(6));
    ui->expectDrained();
}
