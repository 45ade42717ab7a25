// The colour replacer's load, its palette list and its swatch grid: presses, drops and
// palettes closed behind the window's back.
#include "ColorReplacerFixture.h"

#include "colour/Registration.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;

namespace {

class ColorReplacerLoad : public ColorReplacerFixture {};

TEST_F(ColorReplacerLoad, OpensWithItsControlsDefaultsAndTheHostsPalettes) {
    EXPECT_EQ(form->windowTitle(), u"颜色替换"_s);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(OpenFormList.startsWith(u"ColorReplacer"_s + QChar(0)));
    EXPECT_TRUE(OpenFormList.endsWith(QChar(0) + u"1"_s));

    const std::pair<QAbstractButton*, const char16_t*> captions[] = {
        {form->chSpotPals, u"专色"},      {form->ReplaceFill, u"填充"},   {form->ReplaceOutline, u"轮廓"},
        {form->InGroup, u"群组"},         {form->ReplaceInsideText, u"文本"}, {form->cmInvert, u"相互调换"},
        {form->cmOK, u"替换"},            {form->CommandAdd, u"加"},      {form->CommandDel, u"删"},
        {form->CommandReplaceList, u"批量替换"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), QString::fromUtf16(caption));
    EXPECT_EQ(form->Label1->text(), u"查找色(左键)："_s);
    EXPECT_EQ(form->Label3->text(), u"替换色（右键）："_s);
    EXPECT_EQ(form->Info->text(), u"支持单元格颜色、无色替换"_s);
    EXPECT_EQ(form->Info->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    EXPECT_TRUE(form->ReplaceFill->isChecked());
    EXPECT_TRUE(form->ReplaceOutline->isChecked());
    EXPECT_FALSE(form->InGroup->isChecked());
    EXPECT_FALSE(form->ReplaceInsideText->isChecked());
    EXPECT_FALSE(form->chSpotPals->isChecked());
    ASSERT_EQ(form->cbScope->count(), 3);
    EXPECT_EQ(form->cbScope->item(0)->text(), u"当前文档"_s);
    EXPECT_EQ(form->cbScope->item(1)->text(), u"当前页面"_s);
    EXPECT_EQ(form->cbScope->item(2)->text(), u"选区"_s);
    EXPECT_EQ(form->cbScope->currentRow(), 2);

    // Both slots white CMYK 0,0,0,0, shown once the host was reached.
    for (const Color& c : {form->FindColor, form->ReplacementColor}) EXPECT_TRUE(c.value() == kWhite);
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_FALSE(form->ReplacementIsNone);
    EXPECT_EQ(form->lblFind->text(), u"White (C:0 M:0 Y:0 K:0)"_s);
    EXPECT_EQ(background(form->cmFind), QColor(255, 255, 255));
    EXPECT_EQ(form->cmFind->text(), QString());

    // The list offers the host's open palettes; the grid shows the one it names.
    EXPECT_EQ(form->Grid1Tag, app.Palettes().Item(1).Name());
    EXPECT_EQ(form->Grid1->RowHeight(0), 0);
    EXPECT_EQ(form->Grid1->ColWidth(0), 0);
    EXPECT_EQ(form->SwatchColumns, 12);
    EXPECT_EQ(form->Grid3->Cols(), 3);
    EXPECT_EQ(form->Grid3->ColWidth(0), 0);
    EXPECT_EQ(form->Grid3->ColWidth(1), (form->Grid3->width() - 10) / 2);
    EXPECT_EQ(form->Grid3->CellText(0, 1), u"查找色"_s);
    EXPECT_EQ(form->Grid3->CellText(0, 2), u"替换色"_s);
    EXPECT_EQ(form->Grid3->Rows(), 1);
    const draw::Palette standard = app.Palettes().Item(1);
    ASSERT_EQ(form->cb1->count(), 3);
    EXPECT_EQ(form->cb1->itemText(0), u"从选区"_s);
    EXPECT_EQ(form->cb1->itemText(1), u"从文档"_s);
    EXPECT_EQ(form->cb1->itemText(2), standard.Name());
    EXPECT_EQ(form->cb1->currentText(), standard.Name());
    EXPECT_EQ(form->CurrentPalette, standard);

    // "相互调换" lies beyond the right edge of its frame, where nobody sees it.
    EXPECT_EQ(form->cmInvert->parentWidget(), form->Frame3);
    EXPECT_GE(form->cmInvert->x(), form->Frame3->width());
}

TEST_F(ColorReplacerLoad, WithoutTheHostTheSlotsStillWorkAndShowWhenTouched) {
    delete form.data();
    app.Quit();
    ui->autoOk = true;
    form = new ColorReplacer;
    EXPECT_EQ(form->lblFind->text(), u"Black (C:0 M:0 Y:0 K:100)"_s);
    EXPECT_EQ(form->lblReplace->text(), u"Black (C:0 M:0 Y:0 K:100)"_s);
    EXPECT_EQ(form->cb1->count(), 0);
    form->fCurShape_Click(2);
    form->CMSwap_Click();
    EXPECT_TRUE(form->ReplacementIsNone);
    EXPECT_EQ(form->lblFind->text(), u"White (C:0 M:0 Y:0 K:0)"_s);
    form->CommandAdd_Click();
    EXPECT_EQ(form->Grid3->Rows(), 2);
    form->chSpotPals->setChecked(true);
    form->chSpotPals_Click();
    EXPECT_EQ(form->cb1->count(), 22);
}

TEST_F(ColorReplacerLoad, IconAndHotKeyOpenItByName) {
    ClearFormRegistry();
    RegisterColourTools();
    delete form.data();
    QWidget* opened = OpenForm(u"ColorReplacer"_s);
    ASSERT_NE(qobject_cast<ColorReplacer*>(opened), nullptr);
    EXPECT_EQ(OpenForm(u"ColorReplacer"_s), opened) << "a single instance";
    UnloadForm(u"ColorReplacer"_s);
    EXPECT_FALSE(OpenFormList.contains(u"ColorReplacer"_s)) << "it leaves the open-window list";
    ClearFormRegistry();
}

TEST_F(ColorReplacerLoad, TheHiddenExchangeCannotBeReachedFromTheKeyboard) {
    const draw::Shape red = filled(u"red"_s, 0, 0, 10, 10, kRed);
    const draw::Shape blue = filled(u"blue"_s, 20, 0, 30, 10, kBlue);
    draw::ShapeRange({red, blue}).CreateSelection();
    form->FindColor.CMYKAssign(0, 100, 100, 0);
    form->ReplacementColor.CMYKAssign(100, 100, 0, 0);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Tab along the options and buttons (the grids keep Tab for their cells): the focus
    // never lands on what nobody sees, forwards or backwards.
    form->ReplaceFill->setFocus();
    QSet<QWidget*> reached;
    for (int i = 0; i < 12 && QApplication::focusWidget() != form->Grid3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.contains(form->cbScope));
    EXPECT_TRUE(reached.contains(form->cmOK));
    EXPECT_FALSE(reached.contains(form->cmInvert));
    form->cmOK->setFocus();
    QTest::keyClick(form->cmOK, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->cbScope);

    // The user's steps from the scope list: Tab, then Space. Whatever the focus reached,
    // the two colours are not exchanged (the exchange would turn the blue shape red).
    form->cbScope->setFocus();
    QTest::keyClick(form->cbScope, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form->cmInvert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(fillOf(blue) == kBlue);
    EXPECT_TRUE(ui->messages().isEmpty());
}

class ColorReplacerPalettes : public ColorReplacerFixture {
protected:
    // An open palette of n colours: CMYK n%101, 0, 0, 0 ... as colour k = (k, 100 - k, 0, 0).
    draw::Palette makePalette(const QString& name, int n) {
        draw::Palette p = app.Palettes().Create(name);
        for (int k = 1; k <= n; ++k) p.AddColor(Color(ColorValue::cmyk(k, 100 - k, 0, 0)));
        return p;
    }
    static QColor rgbOf(const ColorValue& v) {
        Color c(v);
        c.ConvertToRGB();
        return QColor(c.RGBRed(), c.RGBGreen(), c.RGBBlue());
    }
};

TEST_F(ColorReplacerPalettes, TheDefaultCmykPalettesSwatchesShowAndArePicked) {
    const draw::Palette standard = app.Palettes().Item(1);
    ASSERT_EQ(standard.Name(), u"默认 CMYK 调色板"_s);
    const int count = standard.ColorCount();
    ASSERT_GT(count, 12);
    auto showsTheDefaultPalette = [&] {
        EXPECT_EQ(form->cb1->currentText(), standard.Name());
        EXPECT_EQ(form->Grid1Tag, standard.Name());
        EXPECT_EQ(form->Grid1->Rows(), 2 + count / 12);
        EXPECT_EQ(form->Grid1->CellText(1, 1), u"无"_s);
        for (const int n : {1, 2, 12, count}) {
            const int row = 1 + n / 12, col = 1 + n % 12; // colour n follows the no-colour cell
            EXPECT_EQ(form->Grid1->CellBackColor(row, col), rgbOf(standard.Color(n).value())) << n;
        }
    };
    // As the window opens: the list names the palette, and the grid shows it.
    showsTheDefaultPalette();

    // Chosen from the list's popup, as the user does, after another palette was shown.
    makePalette(u"three"_s, 3);
    form->chSpotPals_Click();
    choosePalette(u"three"_s);
    ASSERT_EQ(form->Grid1Tag, u"three"_s);
    form->cb1->showPopup();
    QAbstractItemView* popup = form->cb1->view();
    const QModelIndex entry = popup->model()->index(form->cb1->findText(standard.Name()), 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(entry).center());
    showsTheDefaultPalette();

    // A click on a swatch takes the palette's colour: the third colour, grey K 80.
    QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, form->Grid1->CellRect(1, 4).center());
    EXPECT_TRUE(form->FindColor.value() == standard.Color(3).value());
    EXPECT_FALSE(form->FindIsNone);
    EXPECT_EQ(background(form->cmFind), rgbOf(standard.Color(3).value()));
}

TEST_F(ColorReplacerPalettes, TheListWithAndWithoutTheFixedPalettes) {
    makePalette(u"mine CMYK"_s, 3);
    struct Case {
        bool spot;
        int count;
        QString lastOpen;
    };
    for (const Case& c : {Case{false, 4, u"mine CMYK"_s}, Case{true, 24, u"mine CMYK"_s}}) {
        form->chSpotPals->setChecked(c.spot);
        form->chSpotPals_Click();
        ASSERT_EQ(form->cb1->count(), c.count);
        EXPECT_EQ(form->cb1->itemText(3), c.lastOpen);
        // The last open palette named with "CMYK" is the list's text.
        EXPECT_EQ(form->cb1->currentText(), c.lastOpen);
        EXPECT_EQ(form->CurrentPalette.Name(), c.lastOpen);
        if (c.spot) {
            EXPECT_EQ(form->cb1->itemText(4), u"PANTONE Coated | 36"_s);
            EXPECT_EQ(form->cb1->itemText(22), u"FOCOLTONE | 8"_s);
            EXPECT_EQ(form->cb1->itemText(23), u"DIC | 11"_s);
        }
    }
    // A fixed palette that is not open shows nothing new.
    choosePalette(u"mine CMYK"_s);
    const QString shown = form->Grid1Tag;
    choosePalette(u"DIC | 11"_s);
    EXPECT_EQ(form->Grid1Tag, shown);
    EXPECT_EQ(form->CurrentPalette.Name(), u"mine CMYK"_s);
}

TEST_F(ColorReplacerPalettes, EachChoiceOfASelectionOrDocumentPaletteMakesANewOpenPalette) {
    filled(u"red"_s, 0, 0, 10, 10, kRed);
    draw::Shape blue = filled(u"blue"_s, 20, 0, 30, 10, kBlue);
    draw::ShapeRange({blue}).CreateSelection();
    const int before = app.Palettes().Count();
    QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 9));
    SetClock([&] { return at; });
    choosePalette(u"从选区"_s);
    at = at.addSecs(1);
    choosePalette(u"从选区"_s);
    at = at.addSecs(1);
    choosePalette(u"从文档"_s);
    SetClock(nullptr);

    ASSERT_EQ(app.Palettes().Count(), before + 3);
    EXPECT_EQ(app.Palettes().Item(before + 1).Name(), u"选区色盘20240506070809"_s);
    EXPECT_EQ(app.Palettes().Item(before + 2).Name(), u"选区色盘20240506070810"_s);
    EXPECT_EQ(app.Palettes().Item(before + 3).Name(), u"文档色盘20240506070811"_s);
    EXPECT_EQ(app.Palettes().Item(before + 1).ColorCount(), 1);
    EXPECT_EQ(form->Grid1Tag, u"文档色盘20240506070811"_s);
    EXPECT_EQ(form->Grid1->Rows(), 2);
    EXPECT_EQ(form->Grid1->CellBackColor(1, 2), rgbOf(kBlue)) << "the blue shape is in front";
    EXPECT_EQ(form->Grid1->CellBackColor(1, 3), rgbOf(kRed));
    // The list shows them the next time it is filled.
    form->chSpotPals_Click();
    EXPECT_GE(form->cb1->findText(u"选区色盘20240506070810"_s), 0);
}

TEST_F(ColorReplacerPalettes, SwatchesFillTheSlotsByButtonAndAPressOutsideRepeatsTheLastCell) {
    makePalette(u"fourteen"_s, 14);
    form->chSpotPals_Click();
    choosePalette(u"fourteen"_s);
    ASSERT_EQ(form->Grid1->Rows(), 3) << "2 + 14 \\ 12";
    EXPECT_EQ(form->Grid1->Cols(), 13);
    EXPECT_EQ(form->Grid1->ColWidth(12), (form->Grid1->width() - 30) / 12);
    EXPECT_EQ(form->Grid1->CellText(1, 1), u"无"_s);
    EXPECT_EQ(form->Grid1->CellBackColor(1, 1), QColor(255, 255, 255));
    EXPECT_EQ(form->Grid1->CellBackColor(1, 2), rgbOf(ColorValue::cmyk(1, 99, 0, 0)));
    EXPECT_EQ(form->Grid1->CellBackColor(2, 1), rgbOf(ColorValue::cmyk(12, 88, 0, 0)));
    EXPECT_EQ(form->Grid1->CellBackColor(2, 3), rgbOf(ColorValue::cmyk(14, 86, 0, 0)));

    // The no-colour cell with the right button.
    pressSwatch(1, 1, Qt::RightButton);
    EXPECT_TRUE(form->ReplacementIsNone);
    EXPECT_TRUE(form->ReplacementColor.value() == kWhite);
    EXPECT_EQ(form->cmReplace->text(), u"无"_s);
    EXPECT_EQ(background(form->cmReplace), QColor(255, 255, 255));
    EXPECT_EQ(form->lblReplace->text(), u"No Color"_s);

    // A colour with the left button; the slot shows it.
    pressSwatch(1, 3);
    EXPECT_TRUE(form->FindColor.value() == ColorValue::cmyk(2, 98, 0, 0));
    EXPECT_EQ(background(form->cmFind), rgbOf(ColorValue::cmyk(2, 98, 0, 0)));
    EXPECT_EQ(form->lblFind->text(), u"C:2 M:98 Y:0 K:0"_s);

    // An empty cell after the last colour changes nothing.
    pressSwatch(2, 4, Qt::RightButton);
    EXPECT_TRUE(form->ReplacementIsNone);
    EXPECT_TRUE(form->FindColor.value() == ColorValue::cmyk(2, 98, 0, 0));

    // Outside every cell the last pressed cell counts again, until a drop clears it.
    pressSwatch(1, 5, Qt::RightButton);
    EXPECT_FALSE(form->ReplacementIsNone);
    EXPECT_TRUE(form->ReplacementColor.value() == ColorValue::cmyk(4, 96, 0, 0));
    const QPoint outside(5, form->Grid1->viewport()->height() - 2);
    ASSERT_FALSE(form->Grid1->HitTest(outside).valid());
    form->Grid1_MouseDown(Qt::LeftButton, outside.x(), outside.y());
    EXPECT_TRUE(form->FindColor.value() == ColorValue::cmyk(4, 96, 0, 0));
    form->cmFind_Drop();
    EXPECT_EQ(form->PressedSwatchRow * form->PressedSwatchCol, 0);
    form->FindColor.CMYKAssign(0, 0, 0, 100);
    form->Grid1_MouseDown(Qt::LeftButton, outside.x(), outside.y());
    form->cmReplace_Drop();
    EXPECT_TRUE(form->FindColor.value() == kBlack) << "nothing pressed: nothing taken";

    // A swatch dragged onto either slot: the press fills the button's slot, the drop the
    // other.
    struct Drag {
        int col;
        Qt::MouseButton button;
        bool dropOnFind;
    };
    for (const Drag& d : {Drag{7, Qt::LeftButton, false}, Drag{8, Qt::RightButton, true}}) {
        pressSwatch(1, d.col, d.button);
        d.dropOnFind ? form->cmFind_Drop() : form->cmReplace_Drop();
        const ColorValue want = ColorValue::cmyk(d.col - 1, 101 - d.col, 0, 0);
        EXPECT_TRUE(form->FindColor.value() == want) << d.col;
        EXPECT_TRUE(form->ReplacementColor.value() == want) << d.col;
        EXPECT_EQ(form->PressedSwatchRow, 0);
    }
}

TEST_F(ColorReplacerPalettes, TheMouseReachesTheSwatchesAndTheSlots) {
    makePalette(u"three"_s, 3);
    form->chSpotPals_Click();
    choosePalette(u"three"_s);
    // A press on a swatch's first pixel takes that swatch.
    QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, form->Grid1->CellRect(1, 3).topLeft());
    EXPECT_TRUE(form->FindColor.value() == ColorValue::cmyk(2, 98, 0, 0));

    // A click on a slot opens the colour dialog.
    ui->answer(QVariant());
    QTest::mouseClick(form->cmReplace, Qt::LeftButton);
    ASSERT_FALSE(ui->calls.empty());
    EXPECT_EQ(ui->calls.back().kind, u"Color"_s);

}

TEST_F(ColorReplacerPalettes, ASwatchPressReadsThePaletteTheGridShowsAfterTheListWasRefilled) {
    makePalette(u"shown"_s, 3);
    form->chSpotPals_Click();
    choosePalette(u"shown"_s);
    // A cancelled colour dialog passes through the host link, which refills the list and
    // makes the CMYK palette current again.
    ui->answer(QVariant());
    form->cmReplace_Click();
    EXPECT_TRUE(form->CurrentPalette.Name().contains(u"CMYK"_s));
    EXPECT_EQ(form->Grid1Tag, u"shown"_s);
    pressSwatch(1, 2);
    EXPECT_TRUE(form->FindColor.value() == ColorValue::cmyk(1, 99, 0, 0));
}

TEST_F(ColorReplacerPalettes, APaletteClosedAfterTheGridShowedItIsToldAndTheListRefilled) {
    draw::Palette p = makePalette(u"gone"_s, 3);
    form->chSpotPals_Click();
    choosePalette(u"gone"_s);
    p.Close();
    // The list still names it: choosing it again fills the grid from the closed palette.
    choosePalette(u"gone"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"调色板被关闭"_s});
    EXPECT_EQ(form->cb1->findText(u"gone"_s), -1);
    // The grid still shows its colours; a press reads the closed palette.
    const Color before = form->FindColor.GetCopy();
    pressSwatch(1, 3);
    EXPECT_EQ(ui->messages(), (QStringList{u"调色板被关闭"_s, u"调色板已关闭"_s}));
    EXPECT_TRUE(form->FindColor.IsSame(before));
    EXPECT_EQ(form->cb1->count(), 3);
}

TEST_F(ColorReplacerPalettes, InkPalettesAndHexadecimalHelpers) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::gray);
    draw::Shape bm = layer.CreateBitmap(img, 0, 10, 10, 0);
    bm.Bitmap().SetDuotone({Color(kBlack), Color(kGreen)});
    draw::Shape red = filled(u"red"_s, 20, 0, 30, 10, kRed);
    draw::ShapeRange({bm, red}).CreateSelection();
    const draw::Palette selection = form->CreateSelectionInkPalette();
    EXPECT_EQ(selection.Name(), u"选区调色板:"_s + doc.Name());
    QStringList colours;
    for (const Color& c : selection.Colors()) colours << c.ToString();
    EXPECT_TRUE(colours.contains(Color(kGreen).ToString())) << "the duotone's inks";
    EXPECT_TRUE(colours.contains(Color(kRed).ToString()));
    const int count = selection.ColorCount();
    EXPECT_EQ(form->CreateSelectionInkPalette(), selection) << "overwritten, not a second one";
    EXPECT_EQ(selection.ColorCount(), count);
    const draw::Palette document = form->CreateDocumentInkPalette();
    EXPECT_EQ(document.Name(), u"文档调色板"_s + doc.Name());
    EXPECT_GE(document.ColorCount(), 3);

    EXPECT_EQ(ColorReplacer::HexPad(255, 4), u"00FF"_s);
    EXPECT_EQ(ColorReplacer::HexPad(0x12345, 4), u"2345"_s);
    EXPECT_EQ(ColorReplacer::HexPad(-1, 4), u"FFFF"_s);
    EXPECT_EQ(ColorReplacer::HexToWord(u"7FFF"_s), 32767);
    EXPECT_EQ(ColorReplacer::HexToWord(u"FFFF"_s), 65535);
    EXPECT_EQ(ColorReplacer::HexToWord(u"8000"_s), 32768);
    EXPECT_EQ(ColorReplacer::HexToWord(u"ff"_s), 255);
    EXPECT_THROW(ColorReplacer::HexToWord(u"xyz"_s), std::invalid_argument);
    EXPECT_THROW(ColorReplacer::HexToWord(QString()), std::invalid_argument);
}

} // namespace
