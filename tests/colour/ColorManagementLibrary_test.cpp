// The colour-management window's load, its page switch and its libraries against the
// settings database: listing, picking, saving one entry or a selection's fountains, and
// deleting.
#include "ColorManagementFixture.h"

#include "colour/ColourLibrary.h"
#include "platform/core/ProgramFolder.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidgetSelectionRange>
#include <QToolButton>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;

namespace {

const QString kFountain = u"Fountain"_s;
const QString kColorGroup = u"ColorGroup"_s;

// Path of a table's thumbnail folder under the ColorManagement work folder; the tests look for
// "<ID>.jpg" files in it and expect both table folders to exist right after load.
QString folderOf(const QString& table) {
    return platform::WorkFolderPath(u"ColorManagement"_s) + u'/' + table;
}

// Encodes an 8×8 picture of one colour as JPEG bytes in memory, to serve as an entry's Icon so
// that a thumbnail can be decoded from it.
QByteArray jpegOf(const QColor& colour) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    return bytes;
}

// Library-side fixture. The form, the fake ui and helpers such as addEntry, queryValue, rowCount
// and pressLibrary come from ColorManagementFixture.
class ColorManagementLibrary : public ColorManagementFixture {
protected:
    // The texts the library grid holds, cell by cell in list order, up to the last used.
    QStringList gridTexts() const {
        QStringList out;
        // Row 0 is the hidden header and column 0 is hidden, so reading starts at 1 and covers the
        // eight library columns. With 17 entries the three rows hold 24 cells.
        for (int row = 1; row < form->Grid1->Rows(); ++row)
            for (int col = 1; col <= 8; ++col) out << form->Grid1->CellTag(row, col);
        while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    }
    // Prompts of every InputBox the fake UI recorded, in order, so a test can check that a
    // description was asked for once or not at all.
    QStringList inputPrompts() const {
        QStringList out;
        for (const UiCall& c : ui->calls)
            if (c.kind == u"InputBox"_s) out << c.text;
        return out;
    }
};

// State right after the fixture opens the window: the fountain page is shown, both table folders
// are created, the controls hold their defaults and no dialog was raised.
TEST_F(ColorManagementLibrary, LoadsOnTheFountainPageWithItsDefaultsAndFolders) {
    EXPECT_EQ(form->windowTitle(), u"颜色管理"_s);
    // The open-form list is expected to begin with the form's name followed by a NUL separator.
    EXPECT_TRUE(OpenFormList.startsWith(u"ColorManagement"_s + QChar(0)));
    EXPECT_EQ(form->CurrentTable, kFountain);
    EXPECT_TRUE(form->CurrentPara.isEmpty());
    EXPECT_FALSE(form->ListLoading);
    EXPECT_TRUE(form->FrameFountain->isVisible());
    EXPECT_FALSE(form->FrameColorManage->isVisible());
    EXPECT_FALSE(form->ShowFountain->isEnabled());
    EXPECT_TRUE(form->ShowColorManage->isEnabled());
    EXPECT_TRUE(QDir(folderOf(kFountain)).exists());
    EXPECT_TRUE(QDir(folderOf(kColorGroup)).exists());

    EXPECT_EQ(form->ColNum->text(), u"8"_s);
    EXPECT_FALSE(form->ColNum->isEnabled());
    EXPECT_EQ(form->Label11->text(), u"右键应用到所选对象"_s);
    EXPECT_EQ(form->DelFountain->text(), u"—"_s);
    EXPECT_EQ(form->CommandSave[0]->text(), u"保存当前↓"_s);
    EXPECT_EQ(form->CommandSave[1]->text(), u"保存配色"_s);
    EXPECT_EQ(form->Command1->text(), u"批量取渐变↓↓"_s);
    EXPECT_FALSE(form->Preview->isVisible());
    EXPECT_FALSE(form->PreviewPicture.isNull());
    EXPECT_EQ(form->ComboCorNum->count(), 13);
    EXPECT_EQ(form->ComboCorNum->itemText(0), u"3"_s);
    EXPECT_EQ(form->ComboCorNum->currentText(), u"5"_s);
    EXPECT_EQ(form->FountainType->currentText(), u"线性"_s);
    EXPECT_EQ(form->FountainType->count(), 4);
    EXPECT_EQ(form->FountainAngle->text(), u"0"_s);
    EXPECT_EQ(form->ColorRC->value(), 20);
    EXPECT_EQ(form->ColorRC->maximum(), 100);

    // Square library cells, header row and column hidden.
    EXPECT_EQ(form->Grid1->RowHeight(0), 0);
    EXPECT_EQ(form->Grid1->ColWidth(0), 0);
    EXPECT_EQ(form->Grid1->Cols(), 9);
    EXPECT_EQ(form->Grid1->ColWidth(1), 33);
    EXPECT_EQ(form->Grid1->RowHeight(1), 33);
    // Scheme lists: colour and share shown, rgb hidden.
    EXPECT_EQ(form->Grid3->Cols(), 4);
    EXPECT_EQ(form->Grid3->ColWidth(3), 0);
    // Grid2's colour column is two fifths of the doubled width less 40. For a width of 240 that is
    // (480 - 40) / 5 = 88.
    EXPECT_EQ(form->Grid2->ColWidth(1), (2 * form->Grid2->width() - 40) / 5);
    // Loading records no message and no prompt on the fake UI.
    EXPECT_TRUE(ui->calls.empty());
}

// Each page sets CurrentTable and reloads the grid from that table: two scheme entries on one
// page, the single fountain entry on the other.
TEST_F(ColorManagementLibrary, PagesSwitchTheirLibraries) {
    addEntry(kFountain, u"f1"_s);
    addEntry(kColorGroup, u"g1"_s);
    addEntry(kColorGroup, u"g2"_s);
    form->ShowColorManage->trigger();
    EXPECT_EQ(form->CurrentTable, kColorGroup);
    EXPECT_TRUE(form->FrameColorManage->isVisible());
    EXPECT_FALSE(form->FrameFountain->isVisible());
    EXPECT_EQ(gridTexts().size(), 2);
    form->ShowFountain->trigger();
    EXPECT_EQ(gridTexts(), QStringList{u"f1"_s});
    EXPECT_FALSE(form->ShowFountain->isEnabled());
}

// 17 entries at eight per row need three library rows plus the hidden header, so Rows() is 4. The
// list runs by description from highest to lowest: d17 comes first, and d01 sits alone at row 3,
// column 1.
TEST_F(ColorManagementLibrary, EntriesFillRowsOfEightLastDescriptionFirst) {
    // Descriptions are zero-padded so that text order matches number order: "d09" sorts before
    // "d10", whereas "d9" would sort after it.
    for (int i = 1; i <= 17; ++i) addEntry(kFountain, u"t%1"_s.arg(i), u"d%1"_s.arg(i, 2, 10, QChar(u'0')));
    form->ShowLibraryList();
    EXPECT_EQ(form->Grid1->Rows(), 4);
    EXPECT_EQ(form->LibraryPictureCount, 17);
    const QStringList texts = gridTexts();
    ASSERT_EQ(texts.size(), 17);
    EXPECT_EQ(texts.first(), u"t17"_s);
    EXPECT_EQ(form->Grid1->CellTag(3, 1), u"t1"_s);
    EXPECT_EQ(form->Grid1->CellTag(3, 2), QString());
    EXPECT_EQ(form->Grid1->CellImage(2, 8), u"16"_s);
}

TEST_F(ColorManagementLibrary, ThumbnailsAreWrittenOnceAndFilesOnDiskWin) {
    // 8192 bytes: two full pieces of the old store, written as they are.
    QByteArray big = jpegOf(Qt::green);
    // Padded to exactly 8192 bytes. The file check below compares every byte, so the data after
    // the JPEG image must be written unchanged too.
    big.append(QByteArray(8192 - big.size(), '\x5a'));
    addEntry(kFountain, u"big"_s, u"b"_s, big);
    addEntry(kFountain, u"kept"_s, u"a"_s, jpegOf(Qt::blue));
    addEntry(kFountain, u"bare"_s, u"0"_s);
    // Entry 2's file is already there, red: it shows red though its bytes are blue.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // PNG content saved under the .jpg name the list looks for. The list must use this file
    // instead of the entry's blue bytes and must decode it by its content.
    ASSERT_TRUE(red.save(folderOf(kFountain) + u"/2.jpg"_s, "PNG"));
    form->ShowLibraryList();

    QFile written(folderOf(kFountain) + u"/1.jpg"_s);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), big);
    const QImage shown = form->Grid1->Image(u"2"_s).toImage();
    ASSERT_FALSE(shown.isNull()) << "a PNG under a .jpg name is read by its content";
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(Qt::red));
    // Entry 3 was added with no Icon bytes, so no file is written for it and its grid image stays
    // null.
    EXPECT_FALSE(QFile::exists(folderOf(kFountain) + u"/3.jpg"_s)) << "an entry without bytes has no file";
    EXPECT_TRUE(form->Grid1->Image(u"3"_s).isNull());
    EXPECT_EQ(gridTexts(), (QStringList{u"big"_s, u"kept"_s, u"bare"_s}));
}

TEST_F(ColorManagementLibrary, SavingStoresOnceAndAQuotedTextIsFoundAndDeleted) {
    // A spot colour's name may hold a quote: the text is stored as it is.
    const QString text = u"PANTONE,O'Neil Red,0,100,100,0,100*CMYK100,USER,0,0,0,0,0**1*0*0*0*50*0*0*0"_s;
    form->CommandSave_Click(0);
    EXPECT_TRUE(ui->calls.empty()) << "nothing picked: nothing happens";

    // CurrentPara is the text the save button stores as FountainPara. The answer queued on the
    // fake UI is what the description prompt returns.
    form->CurrentPara = text;
    ui->answer(u"红白"_s);
    form->CommandSave_Click(0);
    EXPECT_EQ(ui->messages(), QStringList{u"记录存储成功！"_s});
    EXPECT_EQ(inputPrompts(), QStringList{u"请输入描述:"_s});
    // A bound parameter is used, so the quote in the text needs no escaping in the query.
    EXPECT_EQ(queryValue(u"select DesCription from Fountain where FountainPara = ?"_s, {text}).toString(), u"红白"_s);
    QFile temp(platform::WorkFolderPath(u"ColorManagement"_s) + u"/Temp.jpg"_s);
    ASSERT_TRUE(temp.open(QIODevice::ReadOnly));
    // The stored Icon equals the bytes of Temp.jpg left in the work folder, so the thumbnail is
    // taken from that file.
    const QByteArray icon = queryValue(u"select Icon from Fountain"_s).toByteArray();
    EXPECT_EQ(icon, temp.readAll());
    EXPECT_TRUE(QImage::fromData(icon).size().isValid());
    EXPECT_EQ(gridTexts(), QStringList{text});

    ui->calls.clear();
    // Saving the same text again is caught before any prompt: the message reports an existing
    // record and the row count stays 1.
    form->CommandSave_Click(0);
    EXPECT_EQ(ui->messages(), QStringList{u"记录已经存在！"_s});
    EXPECT_TRUE(inputPrompts().isEmpty());
    EXPECT_EQ(rowCount(kFountain), 1);

    // The current cell selects the entry to delete. It is removed from both the table and the
    // grid.
    form->Grid1->setCurrentCell(1, 1);
    form->DelFountain->click();
    EXPECT_EQ(rowCount(kFountain), 0);
    EXPECT_TRUE(gridTexts().isEmpty());
}

// Save index 1 writes to ColorGroup. A cancelled description is stored as an empty text, while the
// icon is still filled.
TEST_F(ColorManagementLibrary, SchemeSaveUsesThePalettePictureAndItsOwnTable) {
    form->ShowColorManage->trigger();
    // One scheme row: the colour text, the rgb triple and the share, separated by '|'.
    form->CurrentPara = u"RGB255,USER,1,2,3,0|1,2,3|0.5"_s;
    ui->answer(QVariant()); // cancelled: an empty description
    form->CommandSave_Click(1);
    EXPECT_EQ(rowCount(kColorGroup), 1);
    EXPECT_EQ(queryValue(u"select DesCription from ColorGroup"_s).toString(), QString());
    EXPECT_FALSE(queryValue(u"select Icon from ColorGroup"_s).toByteArray().isEmpty());
    ui->calls.clear();
    form->CommandSave_Click(1);
    EXPECT_EQ(ui->messages(), QStringList{u"记录已经存在！"_s});
}

// "a" (ID 1, description "2") comes first and "b" (ID 2, description "1") second, so cell (1,2)
// holds ID 2. After deleting it the highest ID left is 1, yet the next entry is expected to get 3.
TEST_F(ColorManagementLibrary, ADeletedNumberNeverComesBack) {
    addEntry(kFountain, u"a"_s, u"2"_s);
    addEntry(kFountain, u"b"_s, u"1"_s);
    form->ShowLibraryList();
    form->Grid1->setCurrentCell(1, 2);
    form->DelFountain_Click();
    addEntry(kFountain, u"c"_s);
    EXPECT_EQ(queryValue(u"select ID from Fountain where FountainPara = 'c'"_s).toLongLong(), 3);
}

// With 12 entries, row 1 holds t12..t5 and row 2 holds t4..t1. Columns 3-5 cover t10, t9 and t8 in
// row 1, then t2 and t1 in row 2, where column 5 is empty. That makes five deletions, leaving 7.
TEST_F(ColorManagementLibrary, ABlockOfCellsIsDeletedEntryByEntry) {
    for (int i = 1; i <= 12; ++i) addEntry(kFountain, u"t%1"_s.arg(i), u"d%1"_s.arg(i, 2, 10, QChar(u'0')));
    form->ShowLibraryList();
    // Rows 1-2, columns 3-5: five entries (row 2 ends at column 4).
    form->Grid1->setCurrentCell(1, 3);
    form->Grid1->setRangeSelected(QTableWidgetSelectionRange(1, 3, 2, 5), true);
    form->DelFountain_Click();
    EXPECT_EQ(rowCount(kFountain), 7);
    EXPECT_EQ(queryValue(u"select count(*) from Fountain where FountainPara in ('t10','t9','t8','t2','t1')"_s).toInt(), 0);
    EXPECT_EQ(gridTexts().size(), 7);
    EXPECT_TRUE(ui->messages().isEmpty()) << "no question before deleting";
}

TEST_F(ColorManagementLibrary, PickingShowsAFountainOrFillsTheTargetList) {
    addEntry(kFountain, u"RGB255,USER,255,0,0,0*RGB255,USER,0,0,255,0**1*0*0*0*50*0*0*0"_s, u"x"_s, jpegOf(Qt::red));
    form->ShowLibraryList();
    // A left press on a filled cell makes its tag the current text and draws the fountain preview.
    pressLibrary(1, 1);
    EXPECT_EQ(form->CurrentPara, form->Grid1->CellTag(1, 1));
    ASSERT_FALSE(form->PictureFountain->pixmap().isNull());
    pressLibrary(1, 2);
    EXPECT_TRUE(form->CurrentPara.isEmpty());
    EXPECT_TRUE(form->PictureFountain->pixmap().isNull()) << "an empty cell clears the preview";

    // The right button applies the fountain to the selection.
    const Shape s = filled(u"s"_s, 0, 0, 10, 10, kRed);
    s.CreateSelection();
    pressLibrary(1, 1, Qt::RightButton);
    EXPECT_EQ(GetFountainText(s), form->CurrentPara);

    // A scheme: the target list filled, swatches from the rgb field (a missing part 0);
    // the right button only picks.
    addEntry(kColorGroup, u"RGB255,USER,10,20,30,0|10,20,30|0.25*CMYK100,USER,0,0,0,100,0|0,0|"_s);
    form->ShowColorManage->trigger();
    const Shape t = filled(u"t"_s, 20, 0, 30, 10, kBlue);
    t.CreateSelection();
    pressLibrary(1, 1, Qt::RightButton);
    // Three rows: the header plus one per '*'-separated part of the scheme.
    ASSERT_EQ(form->Grid2->Rows(), 3);
    EXPECT_EQ(form->Grid2->CellText(1, 1), u"RGB255,USER,10,20,30,0"_s);
    // The share 0.25 is shown as a percentage with three decimals. The second part's empty share
    // field leaves its cell empty.
    EXPECT_EQ(form->Grid2->CellText(1, 2), u"25.000%"_s);
    EXPECT_EQ(form->Grid2->CellText(1, 3), u"10,20,30"_s);
    EXPECT_EQ(form->Grid2->CellBackColor(1, 1), QColor(10, 20, 30));
    EXPECT_EQ(form->Grid2->CellText(2, 2), QString());
    EXPECT_EQ(form->Grid2->CellBackColor(2, 1), QColor(0, 0, 0));
    EXPECT_EQ(t.Fill().Type(), 1) << "a scheme is not applied as a fountain";

    // Read back from the list as the same text.
    const QString picked = form->CurrentPara;
    // GetColorGroupText rebuilds CurrentPara from a list's rows. Grid2 gives back the picked text,
    // and the empty Grid3 gives an empty text.
    form->GetColorGroupText(form->Grid2);
    EXPECT_EQ(form->CurrentPara, picked);
    form->GetColorGroupText(form->Grid3);
    EXPECT_EQ(form->CurrentPara, QString()) << "an empty list";
}

// a and b carry the same fountain, so only one new row is stored. flat has a uniform fill and is
// not taken.
TEST_F(ColorManagementLibrary, BatchSaveStoresEachNewFountainOnce) {
    const Shape a = fountain(u"a"_s, 0, kRed, kBlue, {{kWhite, 40}});
    const Shape b = fountain(u"b"_s, 20, kRed, kBlue, {{kWhite, 40}});
    const Shape flat = filled(u"flat"_s, 40, 0, 50, 10, kYellow);
    // Counted so the test can show that the temporary swatch drawn for the thumbnail is removed
    // afterwards.
    const int shapesBefore = pageShapes().Count();
    select({a, b, flat});
    ui->answer(u"批量"_s);
    form->Command1_Click();
    EXPECT_EQ(inputPrompts(), QStringList{u"请输入描述(可忽略):"_s});
    EXPECT_EQ(ui->messages(), QStringList{u"记录存储成功！成功添加1条渐变数据！"_s});
    EXPECT_EQ(rowCount(kFountain), 1);
    EXPECT_EQ(queryValue(u"select FountainPara from Fountain"_s).toString(), GetFountainText(a));
    EXPECT_FALSE(QImage::fromData(queryValue(u"select Icon from Fountain"_s).toByteArray()).isNull());
    EXPECT_EQ(pageShapes().Count(), shapesBefore) << "the swatch is gone";
    EXPECT_EQ(gridTexts().size(), 1);
    // The batch runs as one undo step under its own name.
    EXPECT_EQ(doc.UndoList().last(), u"批量提取渐变"_s);

    ui->calls.clear();
    // Every selected fountain is already stored, so no row is added and a different message is
    // shown.
    select({a, b});
    ui->answer(QString());
    form->Command1_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"当前选中的渐变数据已经存在！"_s});
    EXPECT_EQ(rowCount(kFountain), 1);

    ui->calls.clear();
    doc.ClearSelection();
    form->Command1_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"未选中对象"_s});
}

TEST_F(ColorManagementLibrary, AClosedDatabaseIsToldAndChangesNothing) {
    addEntry(kFountain, u"kept"_s);
    form->ShowLibraryList();
    // The database is removed after the first load, so every later access fails to open it.
    removeDatabase();
    form->ShowLibraryList();
    EXPECT_EQ(gridTexts(), QStringList{u"kept"_s}) << "the list stays";
    EXPECT_FALSE(form->ListLoading);

    form->CurrentPara = u"x"_s;
    form->CommandSave_Click(0);
    form->Grid1->setCurrentCell(1, 1);
    form->DelFountain_Click();
    const Shape a = fountain(u"a"_s, 0, kRed, kBlue);
    a.CreateSelection();
    ui->answer(QString());
    form->Command1_Click();
    // Three messages, one each for save, delete and batch save. The reload after the removal adds
    // none and keeps the old list.
    EXPECT_EQ(ui->messages(),
              (QStringList{u"无法打开设置数据库"_s, u"无法打开设置数据库"_s, u"无法打开设置数据库"_s}));
    EXPECT_EQ(gridTexts(), QStringList{u"kept"_s});
}

} // namespace
