// The export window: load, the mode and the hot keys, the prefix and scale boxes, the
// stored folder and material lists over the settings database, the preview list, and
// PDF combining checked with poppler's tools.
#include "automation/draw/Application.h"
#include "common/A_advapi32.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "output/C_CombinePdf.h"
#include "output/ConfigList.h"
#include "output/OutputWork.h"
#include "output/OrderDatabase.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "output/PreviewList.h"
#include "output/Registration.h"
#include "platform/ShellOpen.h"
#include "shell/C_HotKey.h"
#include "support/DrawDocumentFixture.h"
#include "support/TestPdf.h"
#include "support/TypedBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

const QChar Nul(u'\0');

class Window : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        pics = std::make_unique<QTemporaryDir>();
        platform::SetShellOpenHook([this](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        platform::SetShellOpenHook({});
        SetClock({});
        w.reset();
        DrawDocumentFixture::TearDown();
    }
    void open() { w = std::make_unique<OutputWork>(); }
    QString config(const QString& key) { return queryValue(u"select ConfigValue from Config where Description = ?"_s, {key}).toString(); }
    void setConfig(const QString& key, const QString& value) {
        execSql(u"update Config set ConfigValue = ? where Description = ?"_s, {value, key});
    }
    // A JPEG of w × h pixels at 100 dpi in one colour (its size in mm: px × 0.254).
    QString picture(const QString& name, int wd, int ht, QColor colour) {
        QImage img(wd, ht, QImage::Format_RGB32);
        img.fill(colour);
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
        const QString path = pics->path() + u'/' + name;
        EXPECT_TRUE(img.save(path, "JPEG", 90));
        return path;
    }
    FlexGrid* grid() const { return w->Grid1; }

    std::unique_ptr<QTemporaryDir> pics;
    std::unique_ptr<OutputWork> w;
    QStringList opened;
};

TEST_F(Window, LoadsItsControlsAndRegisters) {
    open();
    EXPECT_EQ(w->windowTitle(), u"导图输出参数"_s);
    EXPECT_EQ(w->OutputDPI->currentText(), u"150"_s);
    EXPECT_EQ(w->OutputDPI->count(), 5);
    EXPECT_EQ(w->OuputColor->currentText(), u"CMYK"_s);
    EXPECT_EQ(w->OuputType->currentText(), u".jpg"_s);
    EXPECT_EQ(w->OuputType->itemText(1), u".qvd"_s);
    EXPECT_TRUE(w->OuputType->isEditable());
    EXPECT_EQ(w->TextScalePara->text(), u"1"_s);
    EXPECT_EQ(w->CommandSetPath[2]->text(), u"○"_s);
    EXPECT_TRUE(w->OptionOutputMethod[0]->isChecked());
    EXPECT_TRUE(w->OptionCombine[0]->isChecked());
    EXPECT_FALSE(w->FramePreview->isHidden());
    EXPECT_TRUE(w->FrameOrder->isHidden());
    EXPECT_TRUE(w->ProgressBar->isHidden());
    EXPECT_EQ(w->ProgressBar->width(), 320);
    EXPECT_EQ(grid()->Cols(), 6);
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(grid()->ColWidth(1), 50);
    EXPECT_EQ(grid()->ColWidth(5), 0);
    EXPECT_FALSE(w->FrameOrder->CombineAllShape->isHidden());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(OpenFormList.split(Nul).contains(u"OutputWork"_s));
    EXPECT_EQ(w->OutputPath->currentText(), GetDesktopPath());
}

TEST_F(Window, StoredListsFillTheBoxesAtLoad) {
    setConfig(u"OutputFilePath"_s, u"/a"_s + Nul + u"/b"_s);
    setConfig(u"OutputMaterials"_s, u"铜版纸"_s + Nul + u"PVC"_s);
    open();
    EXPECT_EQ(w->OutputPath->count(), 2);
    EXPECT_EQ(w->OutputPath->currentText(), u"/a"_s);
    EXPECT_EQ(w->TextMateria->count(), 2);
    EXPECT_EQ(w->TextMateria->currentText(), QString());
}

TEST_F(Window, HotKeysChooseTheMode) {
    ClearFormRegistry();
    RegisterOutputTools();
    DoHotKeyCommand(7);
    auto* win = qobject_cast<OutputWork*>(LoadedForm(u"OutputWork"_s));
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->FrameOrder->isVisible());
    EXPECT_FALSE(win->FramePreview->isVisible());
    DoHotKeyCommand(7);
    EXPECT_TRUE(win->FrameOrder->isVisible()) << "the option already chosen still shows its frame";
    DoHotKeyCommand(6);
    EXPECT_EQ(LoadedForm(u"OutputWork"_s), win);
    EXPECT_TRUE(win->FramePreview->isVisible());
    EXPECT_FALSE(win->FrameOrder->isVisible());
    win->OptionOutputMethod[1]->click();
    EXPECT_TRUE(win->FrameOrder->isVisible());
    UnloadForm(u"OutputWork"_s);
    EXPECT_FALSE(OpenFormList.split(Nul).contains(u"OutputWork"_s));
    ClearFormRegistry();
}

TEST_F(Window, TheSecondLoginPressDoesNothing) {
    int shown = 0;
    const auto keep = OrderFrame::RunModal;
    OrderFrame::RunModal = [&shown](QDialog&) { ++shown; };
    open();
    w->SelectOutputMethod(1);
    w->FrameOrder->CommandLoginDataBase->click();
    EXPECT_EQ(shown, 1) << "logged out: the login window";
    SQLConnected = true;
    w->FrameOrder->CommandLoginDataBase->click();
    EXPECT_EQ(shown, 1) << "logged in: nothing";
    w.reset();
    EXPECT_FALSE(SQLConnected) << "closing the window logs out";
    OrderFrame::RunModal = keep;
}

TEST_F(Window, PrefixAndScaleBoxes) {
    open();
    w->TextScalePara->setText(u"0"_s);
    EXPECT_EQ(w->TextScalePara->text(), u"1"_s);
    w->TextScalePara->setText(u"-2.5.1a"_s);
    EXPECT_EQ(w->TextScalePara->text(), u"2.51"_s);

    doc.SetName(u"abc.cdr"_s);
    w->PicName->setText(u"XXYY"_s);
    w->PicName->setSelection(2, 2);
    w->CommandGetName_Click();
    EXPECT_EQ(w->PicName->text(), u"XXabc"_s);
    doc.SetName(u"abc.CDR"_s);
    w->PicName->setText(QString());
    w->CommandGetName_Click();
    EXPECT_EQ(w->PicName->text(), u"abc.CDR"_s) << "the extension test is exact";
    w->PicName->setCursorPosition(0);
    w->TextMateria_Click(u"铜版纸"_s);
    EXPECT_EQ(w->PicName->text(), u"铜版纸abc.CDR"_s);
}

// The scale box key by key: what is typed stays until the box is left; then the filter
// (digits and one point) and 0 as 1. A click on another control leaves it as Tab does.
TEST_F(Window, ScaleTypedKeyByKeyIsReadWhenTheBoxIsLeft) {
    open();
    ASSERT_TRUE(test::ShowActive(w.get()));
    using test::Leave;
    struct Case {
        test::Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {{1, false, u"2"_s}, Leave::Stay, u"2"_s, u"2"_s},
        {{0, true, u"0.5"_s}, Leave::Tab, u"0.5"_s, u"0.5"_s},
        {{0, true, u"0.5"_s}, Leave::Click, u"0.5"_s, u"0.5"_s},
        {{1, false, {}}, Leave::Tab, QString(), u"1"_s},
        {{0, true, u"0"_s}, Leave::Click, u"0"_s, u"1"_s},
        {{0, true, u"-2"_s}, Leave::Tab, u"-2"_s, u"2"_s},
        {{0, true, u"1.2.5"_s}, Leave::Tab, u"1.2.5"_s, u"1.25"_s},
        {{0, true, u"."_s}, Leave::Tab, u"."_s, u"0."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->TextScalePara->setText(u"1"_s);
        test::TypeInto(w->TextScalePara, c.typing);
        EXPECT_EQ(w->TextScalePara->text(), c.typed);
        test::LeaveBox(w->TextScalePara, c.leave, w->PicName);
        EXPECT_EQ(w->TextScalePara->text(), c.leave == Leave::Stay ? c.typed : c.left);
    }
}

TEST_F(Window, ConfigListEditsOverTheDatabase) {
    const QString key = u"OutputMaterials"_s;
    struct Case {
        QString before;
        bool add;
        QString item;
        QString after;
    } cases[] = {
        {QString(), true, u"A"_s, u"A"_s},
        {u"A"_s, true, u"A"_s, u"A"_s},
        {u"A"_s, true, u"B"_s, u"A"_s + Nul + u"B"_s},
        {u"A"_s, false, u"A"_s, QString()},
        {u"A"_s + Nul + u"B"_s + Nul + u"C"_s, false, u"B"_s, u"A"_s + Nul + u"C"_s},
        {u"AB"_s + Nul + u"B"_s, false, u"A"_s, u"AB"_s + Nul + u"B"_s},
        {u"B"_s + Nul + u"B"_s + Nul + u"C"_s, false, u"B"_s, u"C"_s},
    };
    for (const Case& c : cases) {
        setConfig(key, c.before);
        const ConfigListEdit e = c.add ? AddToConfigList(key, c.item) : RemoveFromConfigList(key, c.item);
        EXPECT_TRUE(e.rowFound);
        EXPECT_TRUE(e.error.isEmpty());
        EXPECT_EQ(config(key), c.after) << c.before.toStdString() << (c.add ? " + " : " - ") << c.item.toStdString();
    }
    execSql(u"delete from Config where Description = ?"_s, {key});
    const ConfigListEdit missing = AddToConfigList(key, u"A"_s);
    EXPECT_TRUE(missing.connected);
    EXPECT_FALSE(missing.rowFound);
    EXPECT_FALSE(queryValue(u"select count(*) from Config where Description = ?"_s, {key}).toInt());
}

TEST_F(Window, FolderAndMaterialButtons) {
    open();
    w->OutputPath->setCurrentText(u"/srv/out"_s);
    w->CommandSetPath_Click(0);
    w->CommandSetPath_Click(0);
    EXPECT_EQ(config(u"OutputFilePath"_s), u"/srv/out"_s);
    EXPECT_EQ(w->OutputPath->count(), 2) << "added to the box's list even when stored";
    // An empty box asks the folder picker.
    w->OutputPath->setCurrentText(QString());
    ui->answer(u"/srv/two"_s);
    w->CommandSetPath_Click(0);
    EXPECT_EQ(config(u"OutputFilePath"_s), u"/srv/out"_s + Nul + u"/srv/two"_s);
    EXPECT_EQ(ui->calls.back().text, u"设置输出路径"_s);
    w->CommandSetPath_Click(1);
    EXPECT_EQ(config(u"OutputFilePath"_s), u"/srv/out"_s);
    EXPECT_EQ(w->OutputPath->currentText(), QString());
    EXPECT_EQ(w->OutputPath->count(), 3) << "the list keeps the entry";
    // "○" fills the box, stores nothing; a cancel keeps the text.
    ui->answer(u"/srv/three"_s);
    w->CommandSetPath_Click(2);
    EXPECT_EQ(w->OutputPath->currentText(), u"/srv/three"_s);
    ui->answer(QString());
    w->CommandSetPath_Click(2);
    EXPECT_EQ(w->OutputPath->currentText(), u"/srv/three"_s);
    EXPECT_EQ(config(u"OutputFilePath"_s), u"/srv/out"_s);

    w->TextMateria->setCurrentText(u"  "_s);
    w->CommandSaveMaterialToDataBase_Click(0);
    EXPECT_EQ(config(u"OutputMaterials"_s), QString());
    w->TextMateria->setCurrentText(u" PVC"_s);
    w->CommandSaveMaterialToDataBase_Click(0);
    w->CommandSaveMaterialToDataBase_Click(0);
    EXPECT_EQ(config(u"OutputMaterials"_s), u" PVC"_s) << "the untrimmed text";
    EXPECT_EQ(w->TextMateria->count(), 1) << "listed only when new";
    w->CommandSaveMaterialToDataBase_Click(1);
    EXPECT_EQ(config(u"OutputMaterials"_s), QString());
    EXPECT_EQ(w->TextMateria->count(), 1);
    ui->expectDrained();
}

TEST_F(Window, PreviewListDropsAndMoves) {
    open();
    const QString a = picture(u"a.jpg"_s, 100, 50, Qt::red);
    const QString b = picture(u"b.PNG"_s, 100, 50, Qt::green);
    const QString c = picture(u"c.jpeg"_s, 100, 50, Qt::blue);
    const QString d = picture(u"d.jpg"_s, 100, 50, Qt::black);
    QFile txt(pics->path() + u"/e.txt"_s);
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    const QStringList before = QDir(pics->path()).entryList(QDir::Files);
    w->Grid1_FilesDropped({a, b, a, txt.fileName()});
    w->Grid1_FilesDropped({c, d, b});
    EXPECT_EQ(QDir(pics->path()).entryList(QDir::Files), before) << "nothing made beside the pictures";
    ASSERT_EQ(grid()->Rows(), 5);
    auto order = [this] {
        QString s;
        for (int r = 1; r < grid()->Rows(); ++r) s += QFileInfo(grid()->CellText(r, 2)).baseName();
        return s;
    };
    EXPECT_EQ(order(), u"abcd"_s);
    EXPECT_NEAR(grid()->CellText(1, 3).toDouble(), 25.4, 0.01);
    EXPECT_NEAR(grid()->CellText(1, 4).toDouble(), 12.7, 0.01);
    EXPECT_FALSE(grid()->CellImage(1, 1).isEmpty());
    EXPECT_TRUE(grid()->HasImage(grid()->CellImage(1, 1)));

    w->Preview().SelectRows(1, 1);
    w->AdjustBtn_Click(0);
    EXPECT_EQ(order(), u"abcd"_s);
    w->Preview().SelectRows(4, 4);
    w->AdjustBtn_Click(1);
    EXPECT_EQ(order(), u"abcd"_s);
    w->Preview().SelectRows(2, 3);
    w->AdjustBtn_Click(0);
    EXPECT_EQ(order(), u"bcad"_s);
    int first = 0, last = 0;
    ASSERT_TRUE(w->Preview().SelectedRows(first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    w->AdjustBtn_Click(1);
    w->AdjustBtn_Click(1);
    EXPECT_EQ(order(), u"adbc"_s);
    ASSERT_TRUE(w->Preview().SelectedRows(first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    const QString keyOfB = grid()->CellImage(3, 1);
    w->AdjustBtn_Click(2);
    EXPECT_EQ(order(), u"ad"_s);
    EXPECT_TRUE(grid()->HasImage(keyOfB)) << "removed rows keep their pictures in the store";

    w->Grid1_DblClick(1);
    EXPECT_EQ(opened, QStringList{pics->path()});
    w->Grid1_DblClick(0);
    EXPECT_EQ(opened.size(), 1);
}

// Without a file manager (nothing takes the folder), the user is told where the files
// went, after the PDF and after a double-click on a row alike.
TEST_F(Window, WithoutAFileManagerTheFolderIsNamedInAMessage) {
    platform::SetShellOpenHook([](const QUrl&) { return false; });
    open();
    SetClock([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)); });
    w->Grid1_FilesDropped({picture(u"a.jpg"_s, 60, 40, QColor(200, 30, 30))});
    w->CommandCombinePDFAll_Click();
    const QString told = u"无法打开文件夹，文件保存在：\r\n"_s + QDir::toNativeSeparators(pics->path());
    EXPECT_EQ(ui->messages(), (QStringList{u"PDF已经生成：\r\n"_s + pics->path() + u"/20260501100000.pdf"_s, told}));
    ui->calls.clear();
    w->Grid1_DblClick(1);
    EXPECT_EQ(ui->messages(), QStringList{told});
}

TEST_F(Window, CombinedPdfHasOnePagePerPicture) {
    open();
    SetClock([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)); });
    const QString a = picture(u"a.jpg"_s, 200, 100, QColor(200, 30, 30));
    const QString b = picture(u"b.jpg"_s, 120, 240, QColor(30, 160, 60));
    const QString c = picture(u"c.png"_s, 100, 100, QColor(20, 20, 200));
    w->Grid1_FilesDropped({a, b, c});
    w->CommandCombinePDFAll_Click();
    const QString pdf = pics->path() + u"/20260501100000.pdf"_s;
    ASSERT_EQ(ui->messages(), QStringList{u"PDF已经生成：\r\n"_s + pdf});
    EXPECT_EQ(opened, QStringList{pics->path()});
    EXPECT_EQ(test::PdfInfo(pdf, u"Pages"_s), u"3"_s);
    EXPECT_EQ(test::PdfInfo(pdf, u"Author"_s), u"Administrator"_s);
    EXPECT_EQ(app.Documents().Count(), 1) << "the temporary document is closed";
    // Page sizes in points: 200 px at 100 dpi = 144 pt (Qt keeps whole points: 86.4 → 86).
    QProcess p;
    p.start(u"pdfinfo"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"3"_s, pdf});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page\\s+1 size:\\s+144 x 72 pts"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page\\s+2 size:\\s+86 x 173 pts"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page\\s+3 size:\\s+72 x 72 pts"_s))) << info.toStdString();
    // A JPEG shown at its own pixels keeps its bytes.
    QFile jpeg(a), out(pdf);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains(jpeg.readAll()));
    // Page 2 looks like picture 2.
    QProcess render;
    const QString png = pics->path() + u"/page"_s;
    render.start(u"pdftoppm"_s, {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, u"-r"_s, u"50"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
    ASSERT_TRUE(render.waitForFinished(20000));
    const QImage page(png + u".png"_s);
    ASSERT_FALSE(page.isNull());
    const QColor mid = page.pixelColor(page.width() / 2, page.height() / 2);
    EXPECT_NEAR(mid.red(), 30, 12);
    EXPECT_NEAR(mid.green(), 160, 12);
    EXPECT_NEAR(mid.blue(), 60, 12);
}

TEST_F(Window, SeparatePdfsWithinOneSecondKeepDifferentNames) {
    open();
    SetClock([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)); });
    w->Grid1_FilesDropped({picture(u"a.jpg"_s, 50, 50, Qt::red), picture(u"b.jpg"_s, 50, 50, Qt::green),
                           picture(u"c.jpg"_s, 50, 50, Qt::blue)});
    w->OptionCombine[1]->setChecked(true);
    w->Preview().SelectRows(1, 3);
    w->CommandCombinePDFSel_Click();
    const QString stem = pics->path() + u"/20260501100000"_s;
    EXPECT_EQ(ui->messages(), (QStringList{u"PDF已经生成：\r\n"_s + stem + u".pdf"_s,
                                           u"PDF已经生成：\r\n"_s + stem + u"-2.pdf"_s,
                                           u"PDF已经生成：\r\n"_s + stem + u"-3.pdf"_s}));
    EXPECT_EQ(opened.size(), 3);
    for (const QString& f : {stem + u".pdf"_s, stem + u"-2.pdf"_s, stem + u"-3.pdf"_s})
        EXPECT_EQ(test::PdfInfo(f, u"Pages"_s), u"1"_s);

    // Only the header row selected: nothing.
    ui->calls.clear();
    grid()->clearSelection();
    grid()->setCurrentCell(0, 2);
    w->CommandCombinePDFSel_Click();
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(Window, APictureThatCannotBeImportedMakesNoPdf) {
    open();
    const QString good = picture(u"a.jpg"_s, 50, 50, Qt::red);
    const QString bad = pics->path() + u"/broken.jpg"_s;
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString list = good + Nul + u"10"_s + Nul + u"10"_s + Nul + bad + Nul + u"10"_s + Nul + u"10"_s;
    EXPECT_TRUE(CombinePicturesToPdf(list).isEmpty());
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(bad));
    EXPECT_EQ(app.Documents().Count(), 1) << "the temporary document is closed";
    EXPECT_TRUE(QDir(pics->path()).entryList({u"*.pdf"_s}).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
