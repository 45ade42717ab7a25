// The fountain page of the colour-management window on host documents: flat colours to
// fountains, reading and applying, the angle box and dial, the type box, reverse and
// spread, each command one undo step.
#include "ColorManagementFixture.h"

#include "colour/AngleDial.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// fields splits a fountain's text on '*'. midOf reads the first entry of the fountain's colour
// list. chooseType sets the box's text and then runs its click handler itself.
class ColorManagementFountain : public ColorManagementFixture {
protected:
    static QStringList fields(const Shape& s) { return GetFountainText(s).split(u'*'); }
    static QString midOf(const Shape& s) { return s.Fill().Fountain().Colors().Item(1).Color().ToString(); }
    void chooseType(const QString& item) {
        form->FountainType->setCurrentText(item);
        form->FountainType_Click();
    }
};

// Six flat shapes in three colours become fountains of type 2, one fountain per colour. The shapes
// of a given colour get the same text, with that colour in the middle.
TEST_F(ColorManagementFountain, FlatColoursBecomeOneFountainPerColourAndAreRemade) {
    const ColorValue colours[] = {kRed, kBlue, ColorValue::rgb(200, 100, 0)};
    std::vector<Shape> shapes;
    // i % 3 cycles the colours, so shapes 0 and 3 are red, 1 and 4 are blue, and 2 and 5 are
    // orange.
    for (int i = 0; i < 6; ++i) shapes.push_back(filled(u"s%1"_s.arg(i), i * 20, 0, i * 20 + 10, 10, colours[i % 3]));
    // One of them inside a group: the search goes into groups.
    const Shape grouped = ShapeRange({shapes[5], filled(u"g"_s, 200, 0, 210, 10, kRed)}).Group();
    ShapeRange selection;
    // The selection holds shapes 0–4 and the group. Shape 5 is reached only through the group.
    for (int i = 0; i < 5; ++i) selection.Add(shapes[size_t(i)]);
    selection.Add(grouped);
    selection.CreateSelection();

    // The amount 20 feeds mode 1, which moves the start away from the flat colour.
    form->ColorRC->setValue(20);
    form->CreateFountain[1]->click();
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(shapes[size_t(i)].Fill().Type(), 2) << i;
        EXPECT_EQ(GetFountainText(shapes[size_t(i)]), GetFountainText(shapes[size_t(i % 3)])) << i;
        EXPECT_EQ(midOf(shapes[size_t(i)]), Color(colours[i % 3]).ToString()) << i;
    }
    EXPECT_NE(GetFountainText(shapes[0]), GetFountainText(shapes[1]));
    // With amount 20 the orange 200,100,0 gets the start 211,131,51.
    EXPECT_EQ(fields(shapes[2])[0], u"RGB255,USER,211,131,51,0"_s);
    // The last colour handled: the orange (the group's red member joined the reds).
    EXPECT_EQ(form->CurrentPara, GetFountainText(shapes[2]));
    // The whole command is recorded as one named undo step.
    EXPECT_EQ(doc.UndoList().last(), u"创建渐变"_s);

    // Again in another mode: remade around their middle colours.
    form->CreateFountain[0]->click();
    // Mode 0 keeps each middle colour and puts it at position 10. The third field holds that
    // colour, with its position after the '|'.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(midOf(shapes[size_t(i)]), Color(colours[i % 3]).ToString()) << i;
        EXPECT_EQ(fields(shapes[size_t(i)])[2].section(u'|', 1), u"10"_s) << i;
    }
    EXPECT_EQ(fields(shapes[2])[0], Color(colours[2]).ToString()) << "mode 0 keeps the start";

    // One undo step takes the whole command back.
    doc.Undo();
    // The first undo takes back only the mode-0 command, so the mode-1 start returns.
    EXPECT_EQ(fields(shapes[2])[0], u"RGB255,USER,211,131,51,0"_s);
    // The second undo returns every shape, including the grouped one, to a flat fill of type 1.
    doc.Undo();
    for (const Shape& s : shapes) EXPECT_EQ(s.Fill().Type(), 1);
}

// With amount 0 the start, the end and the middle are all the flat colour, and the middle sits at
// 10. Without a selection the window reports its no-selection message.
TEST_F(ColorManagementFountain, NoAmountGivesOneColourThreeTimes) {
    const Shape s = filled(u"s"_s, 0, 0, 10, 10, ColorValue::rgb(10, 20, 30));
    s.CreateSelection();
    form->ColorRC->setValue(0);
    form->CreateFountain_Click(0);
    const QStringList f = fields(s);
    EXPECT_EQ(f[0], u"RGB255,USER,10,20,30,0"_s);
    EXPECT_EQ(f[1], f[0]);
    EXPECT_EQ(f[2], f[0] + u"|10"_s);

    doc.ClearSelection();
    form->CreateFountain_Click(0);
    EXPECT_EQ(ui->messages(), QStringList{u"未选中对象"_s});
}

// Reading needs at least two flat colours or a fountain. Two flat shapes make an 11-field text
// with red as the start, blue as the end and an empty middle field.
TEST_F(ColorManagementFountain, ReadingMakesTheCurrentFountainAndItsPreview) {
    const Shape a = filled(u"a"_s, 0, 0, 10, 10, kRed);
    const Shape b = filled(u"b"_s, 40, 0, 50, 10, kBlue);
    const int shapesBefore = pageShapes().Count();
    a.CreateSelection();
    form->CommandCreateFountain->click();
    EXPECT_TRUE(form->CurrentPara.isEmpty()) << "one flat shape makes nothing";

    // The built-in preview is kept so the check below shows that reading drew a new one.
    const QImage builtIn = form->PreviewPicture;
    b.AddToSelection();
    form->CommandCreateFountain->click();
    const QStringList f = form->CurrentPara.split(u'*');
    ASSERT_EQ(f.size(), 11);
    EXPECT_EQ(f[0], Color(kRed).ToString());
    EXPECT_EQ(f[1], Color(kBlue).ToString());
    EXPECT_EQ(f[2], QString());
    EXPECT_EQ(f[3], u"1"_s);
    EXPECT_FALSE(form->PreviewPicture.isNull());
    EXPECT_NE(form->PreviewPicture, builtIn);
    EXPECT_FALSE(form->PictureFountain->pixmap().isNull());
    // The preview is drawn from a shape that is removed afterwards, and the drawing is recorded as
    // its own undo step.
    EXPECT_EQ(pageShapes().Count(), shapesBefore) << "the swatch is gone";
    EXPECT_EQ(doc.UndoList().last(), u"创建渐变预览"_s);

    // A fountain in the selection is read as it is.
    const Shape f1 = fountain(u"f"_s, 80, kYellow, kGreen, {{kWhite, 30}});
    // Beside a fountain, the flat shape adds nothing: the current text is exactly the fountain's
    // own.
    ShapeRange({a, f1}).CreateSelection();
    form->CommandCreateFountain_Click();
    EXPECT_EQ(form->CurrentPara, GetFountainText(f1));
}

// Applying with no current text changes nothing. With a text, every member of the selected group
// gets it, while the shape outside the selection stays flat.
TEST_F(ColorManagementFountain, ApplyingFillsEveryMemberOfASelectedGroup) {
    const Shape a = filled(u"a"_s, 0, 0, 10, 10, kRed);
    const Shape b = filled(u"b"_s, 20, 0, 30, 10, kRed);
    const Shape e = ellipse(u"e"_s, 40, 0, 50, 10);
    const Shape g = ShapeRange({a, b, e}).Group();
    const Shape outside = filled(u"o"_s, 80, 0, 90, 10, kRed);
    g.CreateSelection();
    form->CommandApplyFountain_Click();
    EXPECT_EQ(a.Fill().Type(), 1) << "nothing current: nothing applied";

    // The text uses the same '*' form that reading makes, with a white middle at position 50.
    form->CurrentPara = u"RGB255,USER,255,0,0,0*RGB255,USER,0,0,255,0*RGB255,USER,255,255,255,0|50*1*45*0*0*50*3*0*0"_s;
    form->CommandApplyFountain->click();
    // Each member reads back exactly the text that was applied.
    for (const Shape& s : {a, b, e}) EXPECT_EQ(GetFountainText(s), form->CurrentPara) << qPrintable(nameOf(s));
    EXPECT_EQ(outside.Fill().Type(), 1);
    EXPECT_EQ(doc.UndoList().last(), u"应用渐变"_s);
    doc.Undo();
    EXPECT_EQ(a.Fill().Type(), 1);
}

// Editing the angle box applies at once to linear fountains only. 400 is clamped to 360, -5 is
// shown as 5, and "45." reads as 45.
TEST_F(ColorManagementFountain, TheAngleBoxFiltersAndTurnsLinearFountainsOnly) {
    const Shape linear = fountain(u"l"_s, 0, kRed, kBlue);
    const Shape radial = fountain(u"r"_s, 20, kRed, kBlue);
    // An angle of 10 and type 2 make the second fountain the one that must keep its angle.
    radial.Fill().Fountain().SetAngle(10);
    radial.Fill().Fountain().SetType(2);
    ShapeRange({linear, radial}).CreateSelection();

    form->FountainAngle->setText(u"400"_s);
    EXPECT_EQ(form->FountainAngle->text(), u"360"_s);
    EXPECT_EQ(linear.Fill().Fountain().Angle(), 360);
    form->FountainAngle->setText(u"-5"_s);
    EXPECT_EQ(form->FountainAngle->text(), u"5"_s);
    EXPECT_EQ(linear.Fill().Fountain().Angle(), 5);
    // The dial follows the value typed in the box.
    EXPECT_EQ(form->PictureAngle->Angle(), 5);
    form->FountainAngle->setText(u"45."_s);
    EXPECT_EQ(linear.Fill().Fountain().Angle(), 45);
    EXPECT_EQ(radial.Fill().Fountain().Angle(), 10) << "a radial fountain keeps its angle";
    form->FountainAngle->setText(u"0.00001"_s);
    EXPECT_EQ(linear.Fill().Fountain().Angle(), 0.00001) << "a small angle enters the query as plain decimals";
    EXPECT_EQ(doc.UndoList().last(), u"修改渐变角度"_s);

    // Only the box's text is set here, with no handler run, yet the angle edit is still blocked.
    // The angle handler reads the type box as it stands.
    form->FountainType->setCurrentText(u"射线"_s);
    form->FountainAngle->setText(u"30"_s);
    EXPECT_EQ(linear.Fill().Fountain().Angle(), 0.00001) << "with 射线 no angle changes";
}

// Positions are in twips, from the dial's width in pixels times TwipsPerPixel. The top middle
// answers 90, the right middle 0 and the bottom middle 270, so y grows downward.
TEST_F(ColorManagementFountain, TheDialTakesTheAngleWhereTheMouseIsReleased) {
    const Shape linear = fountain(u"l"_s, 0, kRed, kBlue);
    linear.CreateSelection();
    const double side = form->PictureAngle->width() * platform::TwipsPerPixel, h = side / 2;
    const struct {
        double x, y;
        const char16_t* shown;
    } cases[] = {{h, 0, u"90"}, {side, h, u"0"}, {h, side, u"270"}};
    for (const auto& c : cases) {
        const double before = linear.Fill().Fountain().Angle();
        // Moving the mouse only updates the box. The angle reaches the shape on release.
        form->PictureAngle_MouseDown();
        EXPECT_TRUE(form->AngleDragging);
        form->PictureAngle_MouseMove(c.x, c.y);
        EXPECT_EQ(form->FountainAngle->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(linear.Fill().Fountain().Angle(), before) << "a drag changes no shape";
        form->PictureAngle_MouseUp(c.x, c.y);
        EXPECT_FALSE(form->AngleDragging);
        EXPECT_EQ(linear.Fill().Fountain().Angle(), QString::fromUtf16(c.shown).toDouble());
    }
}

// Choosing 圆锥 gives the selected fountains type 3, while the flat shape keeps fill type 1.
TEST_F(ColorManagementFountain, TheTypeBoxRetypesTheSelectedFountains) {
    const Shape a = fountain(u"a"_s, 0, kRed, kBlue);
    const Shape flat = filled(u"f"_s, 20, 0, 30, 10, kRed);
    ShapeRange({a, flat}).CreateSelection();
    chooseType(u"圆锥"_s);
    EXPECT_EQ(a.Fill().Fountain().Type(), 3);
    EXPECT_EQ(flat.Fill().Type(), 1);
    EXPECT_EQ(doc.UndoList().last(), u"修改渐变类型"_s);
}

// Reverse swaps the start and end and the order of the middle colours, but keeps the positions 10
// and 30.
TEST_F(ColorManagementFountain, ReverseAndSpreadAreOneUndoStepEach) {
    const ColorValue A = kYellow, B = kGreen;
    const Shape s = fountain(u"s"_s, 0, kRed, kBlue, {{A, 10}, {B, 30}});
    const Shape three = fountain(u"t"_s, 20, kRed, kBlue, {{A, 10}, {B, 20}, {kWhite, 30}});
    ShapeRange({s, three}).CreateSelection();

    form->CommandReverseColor->click();
    const draw::FountainFill f = s.Fill().Fountain();
    EXPECT_EQ(f.StartColor().ToString(), Color(kBlue).ToString());
    EXPECT_EQ(f.EndColor().ToString(), Color(kRed).ToString());
    EXPECT_EQ(f.Colors().Item(1).Color().ToString(), Color(B).ToString());
    EXPECT_EQ(f.Colors().Item(1).Position(), 10);
    EXPECT_EQ(f.Colors().Item(2).Color().ToString(), Color(A).ToString());
    EXPECT_EQ(f.Colors().Item(2).Position(), 30);
    EXPECT_EQ(doc.UndoList().last(), u"渐变色倒序"_s);
    // One undo restores both selected shapes.
    doc.Undo();
    EXPECT_EQ(s.Fill().Fountain().StartColor().ToString(), Color(kRed).ToString());
    EXPECT_EQ(three.Fill().Fountain().StartColor().ToString(), Color(kRed).ToString());

    form->CommandDistribute->click();
    const auto positions = [](const Shape& x) {
        QList<int> out;
        const draw::FountainColors mids = x.Fill().Fountain().Colors();
        for (int j = 1; j <= mids.Count(); ++j) out << mids.Item(j).Position();
        return out;
    };
    // Distribute spaces n middle colours at 100·k/(n+1). Three give 25, 50 and 75, and two give
    // 33.3 and 66.7, rounded to 33 and 67.
    EXPECT_EQ(positions(three), (QList<int>{25, 50, 75}));
    EXPECT_EQ(positions(s), (QList<int>{33, 67}));
    EXPECT_EQ(doc.UndoList().last(), u"均匀分布颜色"_s);
    doc.Undo();
    EXPECT_EQ(positions(three), (QList<int>{10, 20, 30}));

    // With nothing selected, each command reports the no-selection message once.
    doc.ClearSelection();
    form->CommandDistribute_Click();
    form->CommandReverseColor_Click();
    EXPECT_EQ(ui->messages(), (QStringList{u"未选中对象"_s, u"未选中对象"_s}));
}

} // namespace
