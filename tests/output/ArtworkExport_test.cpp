// The export run of the export window on the drawing host: the files it writes, their
// names, kinds and pixel sizes, the preview rows, the label, the Alt key, the order
// export, and the dated folder.
#include "automation/draw/Application.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/draw/formats/Export.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "output/C_ArtworkExport.h"
#include "output/C_ExportRun.h"
#include "output/OutputWork.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "output/PreviewList.h"
#include "platform/Keyboard.h"
#include "support/DrawDocumentFixture.h"
#include "support/TypedBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

QString datedUnder(const QString& root) {
    const QDate d = QDate::currentDate();
    return root + u'/' + d.toString(u"yyyyMM"_s) + u'/' + d.toString(u"dd"_s);
}

// The colour components of a JPEG file (1 grey, 3 RGB, 4 CMYK) and its pixel size.
struct JpegInfo {
    int components = 0, width = 0, height = 0;
};
JpegInfo readJpeg(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    for (qsizetype i = 2; i + 9 < b.size();) {
        if (d[i] != 0xFF) return {};
        const uchar m = d[i + 1];
        const int len = (d[i + 2] << 8) | d[i + 3];
        if (m >= 0xC0 && m <= 0xC3)
            return {d[i + 9], (d[i + 7] << 8) | d[i + 8], (d[i + 5] << 8) | d[i + 6]};
        i += 2 + len;
    }
    return {};
}

struct TiffInfo {
    int samples = 0, photometric = -1, width = 0, height = 0;
};
TiffInfo readTiff(const QString& path) {
    TiffInfo t;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif) return t;
    uint16_t spp = 0, photo = 0;
    uint32_t w = 0, h = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photo);
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(tif);
    return {spp, photo, int(w), int(h)};
}

class ExportRun : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        out = std::make_unique<QTemporaryDir>();
        w = std::make_unique<OutputWork>();
        w->OutputPath->setCurrentText(out->path());
    }
    void TearDown() override {
        platform::SetAltStateSource({});
        w.reset();
        DrawDocumentFixture::TearDown();
    }
    QString folder() const { return datedUnder(out->path()); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    FlexGrid* grid() const { return w->Grid1; }

    std::unique_ptr<QTemporaryDir> out;
    std::unique_ptr<OutputWork> w;
};

TEST_F(ExportRun, PreviewNamesKindsAndRows) {
    const draw::Shape card = rect(u"card"_s, 10, 10, 100, 64); // 90 × 54 mm
    w->PicName->setText(u"名片"_s);
    w->OutputFile_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"|"_s).toStdString();
    const QString jpg = folder() + u"/名片A9.0×5.4cm.jpg"_s;
    ASSERT_TRUE(QFile::exists(jpg)) << files().join(u", "_s).toStdString();
    EXPECT_EQ(files(), QStringList{u"名片A9.0×5.4cm.jpg"_s}) << "the thumbnail is gone";
    const JpegInfo j = readJpeg(jpg);
    EXPECT_EQ(j.components, 4) << "CMYK by default";
    EXPECT_EQ(j.width, 531); // 90 mm at 150 dpi
    EXPECT_EQ(j.height, 319);
    ASSERT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(grid()->CellText(1, 2), jpg);
    EXPECT_EQ(grid()->CellText(1, 3), u"90"_s);
    EXPECT_EQ(grid()->CellText(1, 4), u"54"_s);
    EXPECT_EQ(grid()->CellText(1, 0), u"1"_s);
    EXPECT_TRUE(grid()->HasImage(u"1"_s));
    EXPECT_EQ(grid()->CellImage(1, 1), u"1"_s);
    EXPECT_EQ(grid()->RowHeight(1), 50);
    EXPECT_EQ(w->OutputFile->text(), u"导出"_s);
    EXPECT_TRUE(w->ProgressBar->isHidden());

    // Scale 2 doubles the centimetres, not the row; a prefix with ":" and a double quote.
    w->TextScalePara->setText(u"2"_s);
    w->PicName->setText(u"a:b\"c"_s);
    w->OuputColor->setCurrentText(u"RGB"_s);
    w->OutputFile_Click();
    const QString scaled = folder() + u"/a b cA18.0×10.8cm.jpg"_s;
    ASSERT_TRUE(QFile::exists(scaled)) << files().join(u", "_s).toStdString();
    EXPECT_EQ(readJpeg(scaled).components, 3);
    EXPECT_EQ(readJpeg(scaled).width, 1063);
    ASSERT_EQ(grid()->Rows(), 2) << "the list starts anew";
    EXPECT_EQ(grid()->CellText(1, 3), u"90"_s);
    EXPECT_EQ(grid()->CellText(1, 4), u"54"_s);
}

// The scale the user types is the scale the export runs at: select-all and 0.5, then a
// click on 导出 (which leaves the box) writes the card at half size; an emptied box left
// by that click exports at 1.
TEST_F(ExportRun, TheTypedScaleIsTheExportsScale) {
    rect(u"card"_s, 10, 10, 100, 64); // 90 × 54 mm
    ASSERT_TRUE(test::ShowActive(w.get()));
    test::TypeInto(w->TextScalePara, {0, true, u"0.5"_s});
    test::ClickOn(w->OutputFile);
    EXPECT_EQ(w->TextScalePara->text(), u"0.5"_s);
    EXPECT_EQ(files(), QStringList{u"A4.5×2.7cm.jpg"_s});
    EXPECT_NEAR(readJpeg(folder() + u"/A4.5×2.7cm.jpg"_s).width, 531 / 2, 1);

    test::TypeInto(w->TextScalePara, {3, false, {}});
    ASSERT_EQ(w->TextScalePara->text(), QString());
    test::ClickOn(w->OutputFile);
    EXPECT_EQ(w->TextScalePara->text(), u"1"_s);
    EXPECT_TRUE(files().contains(u"A9.0×5.4cm.jpg"_s)) << files().join(u", "_s).toStdString();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"|"_s).toStdString();
}

TEST_F(ExportRun, EveryTypeIsWrittenAsItsKind) {
    const draw::Shape card = rect(u"card"_s, 10, 10, 100, 64);
    ArtworkExportSettings s;
    s.OutputDPI = u"100"_s;
    const QString f = out->path();
    struct Case {
        QString colour, ext;
        int samples, photometric; // TIFF
        int components;           // JPEG
    } cases[] = {
        {u"CMYK"_s, u".tif"_s, 4, PHOTOMETRIC_SEPARATED, 0}, {u"RGB"_s, u".tif"_s, 3, PHOTOMETRIC_RGB, 0},
        {u"灰度"_s, u".tif"_s, 1, PHOTOMETRIC_MINISBLACK, 0}, {u"CMYK"_s, u".jpg"_s, 0, 0, 4},
        {u"RGB"_s, u"jpg"_s, 0, 0, 3},                        {u"灰度"_s, u".jpg"_s, 0, 0, 1},
    };
    for (const Case& c : cases) {
        s.OuputColor = c.colour;
        const QString name = u"k-"_s + c.colour + c.ext.mid(c.ext.startsWith(u'.') ? 1 : 0);
        const QString path = ExportShapeToFile(f, name, c.ext, card, 1, s);
        SCOPED_TRACE((c.colour + c.ext).toStdString());
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_TRUE(path.endsWith(c.ext.startsWith(u'.') ? c.ext : u'.' + c.ext));
        if (c.components) {
            const JpegInfo j = readJpeg(path);
            EXPECT_EQ(j.components, c.components);
            EXPECT_EQ(j.width, 354); // 90 mm at 100 dpi
            EXPECT_EQ(j.height, 213);
        } else {
            const TiffInfo t = readTiff(path);
            EXPECT_EQ(t.samples, c.samples);
            EXPECT_EQ(t.photometric, c.photometric);
            EXPECT_EQ(t.width, 354);
        }
    }
    // Plotter file: the host's reader finds the rectangle at its own size (scale left out).
    const QString plt = ExportShapeToFile(f, u"p"_s, u".plt"_s, card, 3, s);
    draw::Document plotted = app.OpenDocument(plt);
    ASSERT_GE(plotted.ActivePage().Shapes().Count(), 1);
    const draw::Shape traced = plotted.ActivePage().Shapes().Item(1);
    EXPECT_NEAR(traced.SizeWidth(), 90, 0.1);
    EXPECT_NEAR(traced.SizeHeight(), 54, 0.1);
    plotted.Close();
    // The drawing program's type writes the native file with the native extension.
    const QString native = ExportShapeToFile(f, u"n"_s, u".cdr"_s, card, 3, s);
    EXPECT_EQ(native, f + u"/n"_s + QString::fromUtf16(draw::NativeExtension));
    draw::Document reopened = app.OpenDocument(native);
    ASSERT_EQ(reopened.ActivePage().Shapes().Count(), 1);
    EXPECT_NEAR(reopened.ActivePage().Shapes().Item(1).SizeWidth(), 90, 0.01);
    reopened.Close();
    // Any other type writes nothing; no folder writes nothing.
    EXPECT_TRUE(ExportShapeToFile(f, u"x"_s, u".xyz"_s, card, 1, s).isEmpty());
    EXPECT_FALSE(QFile::exists(f + u"/x.xyz"_s));
    EXPECT_TRUE(ExportShapeToFile(QString(), u"y"_s, u".jpg"_s, card, 1, s).isEmpty());
}

TEST_F(ExportRun, LettersCountOverAllPages) {
    for (int i = 0; i < 26; ++i) rect(u"r"_s + QString::number(i), 10 + i * 7, 10, 15 + i * 7, 15);
    doc.InsertPagesEx(1, false, 1, 210, 297);
    doc.Pages(2).Activate();
    doc.ActiveLayer().CreateRectangle(20, 40, 50, 20);
    doc.Pages(1).Activate();
    w->OuputType->setCurrentText(u".png"_s);
    w->OutputDPI->setCurrentText(u"70"_s);
    w->OutputFile_Click();
    ASSERT_EQ(grid()->Rows(), 28);
    EXPECT_TRUE(grid()->CellText(1, 2).endsWith(u"/A0.5×0.5cm.png"_s));
    EXPECT_TRUE(grid()->CellText(26, 2).endsWith(u"/Z0.5×0.5cm.png"_s));
    EXPECT_TRUE(grid()->CellText(27, 2).endsWith(u"/AA3.0×2.0cm.png"_s));
    EXPECT_TRUE(QFile::exists(grid()->CellText(27, 2)));
    EXPECT_EQ(doc.ActivePage().Index(), 1) << "the remembered page is active again";
}

TEST_F(ExportRun, LabelUnderJpegOnlyFiveMillimetresHighAndNoWiderThanTheShape) {
    const draw::Shape small = rect(u"small"_s, 10, 100, 30, 120); // 20 mm wide
    w->AddFileNameToPic->setChecked(true);
    w->PicName->setText(u"一个很长很长的文件名前缀"_s);
    w->OutputFile_Click();
    const draw::ShapeRange texts = doc.ActivePage().Shapes().FindShapes({.Query = u"@type = 'text:artistic'"_s});
    ASSERT_EQ(texts.Count(), 1) << "the label stays in the document";
    const draw::Shape label = texts.Item(1);
    EXPECT_NEAR(label.SizeHeight(), 5, 0.01);
    EXPECT_NEAR(label.SizeWidth(), 20, 0.01);
    EXPECT_NEAR(label.LeftX(), 10, 0.01);
    EXPECT_LT(label.TopY(), 100);
    EXPECT_TRUE(label.Text().Story().Text().startsWith(u"一个很长"_s));
    EXPECT_EQ(label.Text().Story().Font(), u"宋体"_s);
    // The picture holds the label: it is taller than the shape alone.
    const JpegInfo j = readJpeg(grid()->CellText(1, 2));
    EXPECT_GT(j.height, 20 * 150 / 25.4 + 10);

    // ".png" typed: no label.
    label.Delete();
    w->OuputType->setCurrentText(u".png"_s);
    w->OutputFile_Click();
    EXPECT_EQ(doc.ActivePage().Shapes().FindShapes({.Query = u"@type = 'text:artistic'"_s}).Count(), 0);
}

TEST_F(ExportRun, AltEndsThePageItIsHeldOn) {
    doc.InsertPagesEx(2, false, 1, 210, 297);
    for (int p = 1; p <= 3; ++p) {
        doc.Pages(p).Activate();
        doc.ActiveLayer().CreateRectangle(10, 50, 40, 20);
        doc.ActiveLayer().CreateRectangle(60, 50, 90, 20);
    }
    doc.Pages(1).Activate();
    w->OuputType->setCurrentText(u".plt"_s);

    // Held the whole time: the message once for each page, nothing exported.
    platform::SetAltStateSource([] { return true; });
    w->OutputFile_Click();
    EXPECT_EQ(ui->messages(), QStringList(3, u"强制退出导图！"_s));
    EXPECT_EQ(grid()->Rows(), 1);

    // Pressed after the first shape of page 2 (the fourth read) and released after it.
    ui->calls.clear();
    int reads = 0;
    platform::SetAltStateSource([&reads] { return ++reads == 4; });
    w->OutputFile_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"强制退出导图！"_s});
    EXPECT_EQ(grid()->Rows(), 1 + 2 + 1 + 2) << "page 1, the first of page 2, page 3";
    EXPECT_EQ(files().size(), 5);
}

TEST_F(ExportRun, SelectionOnlyAndGuidelinesLeftOut) {
    const draw::Shape a = rect(u"a"_s, 10, 10, 20, 20);
    rect(u"b"_s, 30, 10, 40, 20);
    const draw::Shape g = layer.CreateGuide(0, 100, 200, 100);
    draw::ShapeRange sel;
    sel.Add(a);
    sel.Add(g);
    sel.CreateSelection();
    w->OuputType->setCurrentText(u".plt"_s);
    w->OutputFile_Click();
    ASSERT_EQ(grid()->Rows(), 2);
    EXPECT_TRUE(grid()->CellText(1, 2).endsWith(u"/A1.0×1.0cm.plt"_s));
}

TEST_F(ExportRun, OrderExportPassesOverFileRowsAndShapesNoLongerThere) {
    const draw::Shape first = rect(u"first"_s, 10, 10, 100, 64);
    const draw::Shape second = rect(u"second"_s, 120, 10, 150, 40);
    const draw::Shape gone = rect(u"gone"_s, 160, 10, 170, 20);
    const qint32 goneId = gone.StaticID();
    gone.Delete();
    w->SelectOutputMethod(1);
    w->FrameOrder->CurFileName->setText(u"abc.cdr"_s);
    w->OuputType->setCurrentText(u".tif"_s);
    auto rec = [](const QString& key, double wd, double ht, bool shape) {
        OrderShapeRec r;
        r.Key = key;
        r.Width = wd;
        r.Height = ht;
        r.IsShape = shape;
        return r;
    };
    w->FrameOrder->OrderShapes = {rec(QString::number(first.StaticID()), 90, 54, true),
                                  rec(u"/home/u/a.jpg"_s, 20, 20, false),
                                  rec(QString::number(goneId), 10, 10, true),
                                  rec(QString::number(second.StaticID()), 30, 30, true)};
    w->OutputFile_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"|"_s).toStdString();
    EXPECT_EQ(files(), (QStringList{u"abc.cdr_1_90×54mm.tif"_s, u"abc.cdr_4_30×30mm.tif"_s}));
    EXPECT_EQ(readTiff(folder() + u"/abc.cdr_1_90×54mm.tif"_s).width, 531);
    EXPECT_EQ(grid()->Rows(), 1) << "no preview rows in order mode";

    // Scale 2 doubles the millimetres of the name.
    w->TextScalePara->setText(u"2"_s);
    w->FrameOrder->OrderShapes.resize(1);
    w->OutputFile_Click();
    EXPECT_TRUE(QFile::exists(folder() + u"/abc.cdr_1_180×108mm.tif"_s));
}

TEST_F(ExportRun, OrderExportOfShapesTakenByTheOrderFrame) {
    const draw::Shape card = rect(u"card"_s, 10, 10, 100, 64);
    card.CreateSelection();
    w->SelectOutputMethod(1);
    w->FrameOrder->CommandGetThumb_Click();
    ASSERT_EQ(w->FrameOrder->OrderShapes.size(), 1);
    const QString prefix = w->FrameOrder->CurFileName->text();
    EXPECT_FALSE(prefix.isEmpty());
    w->OuputType->setCurrentText(u".tif"_s);
    w->OutputFile_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"|"_s).toStdString();
    EXPECT_EQ(files(), QStringList{prefix + u"_1_90×54mm.tif"_s});
}

TEST_F(ExportRun, AFolderThatCannotBeMadeStopsBeforeAnything) {
    rect(u"a"_s, 10, 10, 20, 20);
    QFile blocker(out->path() + u'/' + QDate::currentDate().toString(u"yyyyMM"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const quint64 before = doc.Generation();
    w->OutputFile_Click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(u"无法创建输出文件夹"_s));
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(doc.Generation(), before) << "the document was not touched";
    EXPECT_EQ(QDir(out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(ExportRun, AFailureStopsTheRunAndSaysWhere) {
    rect(u"a"_s, 10, 10, 20, 20);
    rect(u"b"_s, 30, 10, 40, 20);
    // The picture writer refuses names that climb out of the folder.
    w->PicName->setText(u"..x"_s);
    w->OutputFile_Click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(u"第1个对象"_s)) << ui->messages().first().toStdString();
    EXPECT_EQ(w->OutputFile->text(), u"导出"_s);
    EXPECT_TRUE(w->ProgressBar->isHidden());
}

TEST(ExportNames, Table) {
    EXPECT_EQ(PreviewExportName(u"名片"_s, 1, 90, 54, 1, QString()), u"名片A9.0×5.4cm"_s);
    EXPECT_EQ(PreviewExportName(QString(), 27, 90, 54, 2, u"x.qvd"_s), u"AA18.0×10.8cmx.qvd"_s);
    EXPECT_EQ(PreviewExportName(QString(), 2, 0.25, 0.35, 1, QString()), u"B0.0×0.0cm"_s);
    EXPECT_EQ(OrderExportName(u"abc.cdr"_s, 1, 90, 54, 1), u"abc.cdr_1_90×54mm"_s);
    EXPECT_EQ(OrderExportName(u"abc"_s, 3, 89.5, 54.4, 1), u"abc_3_90×54mm"_s);
    EXPECT_EQ(CleanExportFileName(u"a\\b/c:d*e?f\"g<h>i|j"_s), u"a b c d e f g h i j"_s);
    EXPECT_EQ(NormalizedExportExt(u"JPG"_s), u".JPG"_s);
    EXPECT_EQ(NormalizedExportExt(u".CDR"_s), QString::fromUtf16(draw::NativeExtension));
    EXPECT_EQ(ExportScale(u"0"_s), 1);
    EXPECT_EQ(ExportScale(u"1.5"_s), 1.5);
}

TEST(DatedFolder, MadeLevelByLevel) {
    QTemporaryDir dir;
    const QDate day(2026, 3, 7);
    EXPECT_EQ(MakeDatedOutputFolder(dir.path() + u'/', day), dir.path() + u"/202603/07"_s);
    EXPECT_TRUE(QFileInfo(dir.path() + u"/202603/07"_s).isDir());
    EXPECT_EQ(MakeDatedOutputFolder(dir.path() + u"\\"_s, day), dir.path() + u"/202603/07"_s) << "already there";
    EXPECT_EQ(MakeDatedOutputFolder(QString(), day), QString());
    QFile file(dir.path() + u"/f"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(MakeDatedOutputFolder(dir.path() + u"/f"_s, day), QString());
}

} // namespace
