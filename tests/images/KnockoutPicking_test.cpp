// The cut-out editor's colour picking, tolerance boxes and alpha limits, driven as
// sequences of the preview's events on a picture of known colour bands.
#include "images/B_CIEDEFunctions.h"
#include "images/Knockout.h"
#include "images/KnockoutPreviewBox.h"
#include "images/KnockoutWindowFixture.h"
#include "support/TypedBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Bands 16 pixels wide of these colours; the lower quarter of band 0 half-transparent red.
constexpr QRgb kBands[] = {qRgb(200, 100, 50), qRgb(100, 50, 25), qRgb(255, 0, 0),
                           qRgb(0, 0, 255),    qRgb(255, 255, 255), qRgb(0, 0, 0)};
enum Band { Ref, Near, Red, Blue, White, Black };

QImage Bands() {
    QImage img(96, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x)
            img.setPixel(x, y, y >= 30 && x < 16 ? qRgba(255, 0, 0, 128) : kBands[x / 16]);
    return img;
}

qint32 Rgb(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }

bool Near1(qint32 rgb, int r, int g, int b) {
    return std::abs((rgb & 0xFF) - r) <= 1 && std::abs(((rgb >> 8) & 0xFF) - g) <= 1 &&
           std::abs(((rgb >> 16) & 0xFF) - b) <= 1;
}

class KnockoutPickingTest : public test::KnockoutMouseFixture {
protected:
    void SetUp() override {
        KnockoutMouseFixture::SetUp();
        Open(Bands());
    }
    // A move over the band's pixel, then the release there, as the user picks.
    void Pick(Band band, int y = 10) {
        const QPointF p = At(band * 16 + 8, y, true);
        w->ImagePreview_MouseMove(Qt::NoButton, Qt::NoModifier, float(p.x()), float(p.y()));
        w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(p.x()), float(p.y()));
        w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(p.x()), float(p.y()));
    }
    float Difference(const QString& formula, QRgb a, QRgb b) {
        float d = 0;
        ColorDifferenceByName(formula, qRed(a), qGreen(a), qBlue(a), qRed(b), qGreen(b), qBlue(b), d);
        return d;
    }
};

} // namespace

TEST_F(KnockoutPickingTest, ColourChainSetsSwatchesToleranceAndFormula) {
    w->ChooseOption(KnockoutOption::Eraser);
    w->PickColor[0]->click();
    EXPECT_EQ(w->m.ToolState, 5);
    EXPECT_FALSE(w->KORst->isChecked());
    EXPECT_EQ(w->CurrentPointer(), KnockoutPointer::Pick);
    EXPECT_EQ(w->PickingHint(), q("参考删除色"));

    Pick(Ref);
    EXPECT_EQ(quint32(w->m.RefColorArgb), 0xFFC86432u);
    EXPECT_EQ(Knockout::SwatchColor(w->RefColor), Rgb(kBands[Ref]));
    EXPECT_EQ(w->m.PickStep, 2);
    EXPECT_EQ(w->PickingHint(), q("有效删除色"));

    // The near colour has the reference's channel shares: the luminance measure.
    Pick(Near);
    EXPECT_EQ(w->ColorDiffSel->currentText(), q("亮度差"));
    EXPECT_EQ(Knockout::SwatchColor(w->NearColor), Rgb(kBands[Near]));
    EXPECT_EQ(w->PickingHint(), q("保留色"));

    Pick(White);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_TRUE(w->CalcState_ColorDif->isChecked());
    EXPECT_TRUE(w->KORst->isChecked());
    EXPECT_FALSE(w->m.PickChain || w->m.PickRef || w->m.PickNear || w->m.PickFar);
    EXPECT_EQ(w->m.PickStep, 0);
    EXPECT_EQ(Knockout::SwatchColor(w->FarColor), Rgb(kBands[White]));
    // Both shown with three decimals; the values in force are the shown ones.
    const float nearD = Difference(q("亮度差"), kBands[Near], kBands[Ref]);
    const float farD = Difference(q("亮度差"), kBands[White], kBands[Ref]);
    ASSERT_GT(farD, nearD);
    EXPECT_EQ(w->RealTimeCFN->text(), QString::number(nearD, 'f', 3));
    EXPECT_EQ(w->RealTimeCFF->text(), QString::number(farD, 'f', 3));
    EXPECT_EQ(w->m.NearTolerance, w->RealTimeCFN->text().toFloat());
    EXPECT_EQ(w->m.FarTolerance, w->RealTimeCFF->text().toFloat());

    // A far colour nearer than the near one: just above the near tolerance.
    w->PickColor[2]->click();
    Pick(Ref);
    const float nearShown = w->RealTimeCFN->text().toFloat();
    EXPECT_EQ(w->RealTimeCFF->text(), QString::number(double(nearShown + 0.001f), 'f', 3));
    EXPECT_EQ(w->m.FarTolerance, w->RealTimeCFF->text().toFloat());
}

TEST_F(KnockoutPickingTest, LevelChainEndsWithMaskValue) {
    w->PickColor[3]->click();
    EXPECT_EQ(w->m.ToolState, 6);
    EXPECT_EQ(w->PickingHint(), q("白场"));
    Pick(Blue);
    EXPECT_EQ(Knockout::SwatchColor(w->MinTransAssign), Rgb(kBands[Blue]));
    EXPECT_EQ(w->PickingHint(), q("黑场"));
    Pick(Red);
    EXPECT_EQ(Knockout::SwatchColor(w->MaxTransAssign), Rgb(kBands[Red]));
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_TRUE(w->CalcState_MaskCalc->isChecked());
    EXPECT_FALSE(w->FrameMaskCalc->isHidden());
    // The levels compute nothing: the tolerances stay as they were.
    EXPECT_EQ(w->RealTimeCFN->text(), q("0"));
}

TEST_F(KnockoutPickingTest, EqualColoursGiveZeroToleranceAndTheFormulaFollowsTheShares) {
    // One colour as reference, near and far: both tolerances 0.000 and equal.
    w->PickColor[0]->click();
    Pick(Blue);
    Pick(Blue);
    Pick(Blue);
    EXPECT_EQ(w->RealTimeCFN->text(), q("0.000"));
    EXPECT_EQ(w->RealTimeCFF->text(), q("0.000"));
    EXPECT_EQ(w->m.NearTolerance, 0.0f);
    EXPECT_EQ(w->m.FarTolerance, 0.0f);

    // Pure red and pure blue differ in shares: the chroma measure, from luminance.
    w->ColorDiffSel->setCurrentText(q("亮度差"));
    w->PickColor[0]->click();
    Pick(Red);
    Pick(Blue);
    EXPECT_EQ(w->ColorDiffSel->currentText(), q("彩度差"));
    EXPECT_EQ(w->RealTimeCFN->text(), QString::number(Difference(q("彩度差"), kBands[Blue], kBands[Red]), 'f', 3));
    // The near colour picked alone against the reference.
    w->PickColor[1]->click();
    EXPECT_EQ(w->m.ToolState, 5);
    EXPECT_EQ(w->PickingHint(), q("有效删除色"));
    Pick(Near);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_EQ(Knockout::SwatchColor(w->NearColor), Rgb(kBands[Near]));
    EXPECT_EQ(Knockout::SwatchColor(w->RefColor), Rgb(kBands[Red]));
}

TEST_F(KnockoutPickingTest, EscAndCInTheMiddleOfAChain) {
    w->PickColor[0]->click();
    Pick(Ref);
    ASSERT_EQ(w->m.PickStep, 2);
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_EQ(w->m.PickStep, 0);
    EXPECT_FALSE(w->m.PickChain || w->m.PickRef || w->m.PickNear || w->m.PickFar);
    EXPECT_EQ(Knockout::SwatchColor(w->RefColor), Rgb(kBands[Ref]));
    EXPECT_EQ(Knockout::SwatchColor(w->NearColor), 0xFFFFFF);

    // C: in state 7 only with a colour tool; from the colour difference the reference
    // chain, from the mask value the level chain; in a chain it starts again.
    w->ChooseOption(KnockoutOption::Eraser);
    Key(Qt::Key_C);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_FALSE(w->m.PickChain);
    w->ChooseOption(KnockoutOption::ColorDif);
    Key(Qt::Key_C);
    EXPECT_EQ(w->m.ToolState, 5);
    EXPECT_TRUE(w->m.PickChain && w->m.PickRef);
    Pick(Ref);
    Key(Qt::Key_C);
    EXPECT_EQ(w->m.PickStep, 1);
    EXPECT_TRUE(w->m.PickRef);
    EXPECT_FALSE(w->m.PickNear);
    Key(Qt::Key_Escape);
    w->ChooseOption(KnockoutOption::MaskCalc);
    Key(Qt::Key_C);
    EXPECT_EQ(w->m.ToolState, 6);
    EXPECT_TRUE(w->m.PickWhite);
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_FALSE(w->m.PickWhite);
}

// A half-transparent pixel is taken as shown: over white while colours are picked,
// over the background (black) for the levels.
TEST_F(KnockoutPickingTest, HalfTransparentPixelIsTakenAsShown) {
    w->PickColor[1]->click();
    Pick(Ref, 35);
    EXPECT_TRUE(Near1(Knockout::SwatchColor(w->NearColor), 255, 127, 127))
        << std::hex << Knockout::SwatchColor(w->NearColor);
    w->PickColor[4]->click();
    Pick(Ref, 35);
    EXPECT_TRUE(Near1(Knockout::SwatchColor(w->MaxTransAssign), 128, 0, 0))
        << std::hex << Knockout::SwatchColor(w->MaxTransAssign);
}

// The hints by area type, and the hint written into the preview at the pointer.
TEST_F(KnockoutPickingTest, HintsFollowTheAreaType) {
    w->RealTimeAreaType->setCurrentText(q("保留色"));
    EXPECT_EQ(w->LabelNear->text(), q("全保留容差"));
    EXPECT_EQ(w->LabelFar->text(), q("半透明容差"));
    const struct {
        int picker;
        const char* hint;
    } cases[] = {{0, "参考保留色"}, {1, "有效保留色"}, {2, "删除色"}, {3, "白场"}, {4, "黑场"}};
    for (const auto& c : cases) {
        w->PickColor[c.picker]->click();
        EXPECT_EQ(w->PickingHint(), q(c.hint)) << c.picker;
    }
    w->RealTimeAreaType->setCurrentText(q("删除色"));
    EXPECT_EQ(w->LabelNear->text(), q("全删除容差"));
    w->PickColor[2]->click();
    EXPECT_EQ(w->PickingHint(), q("保留色"));

    // Over the white band the hint's black text shows right of and below the pointer.
    const QPointF p = At(White * 16 + 2, 5, true);
    w->ImagePreview_MouseMove(Qt::NoButton, Qt::NoModifier, float(p.x()), float(p.y()));
    int black = 0;
    for (int y = int(p.y()); y < int(p.y()) + 24; ++y)
        for (int x = int(p.x()); x < int(p.x()) + 60; ++x)
            black += w->ImagePreview->PointColor(x, y) == 0;
    EXPECT_GT(black, 20);
}

TEST_F(KnockoutPickingTest, ToleranceAndLimitBoxes) {
    // The near tolerance typed above the far one lifts it just above.
    w->RealTimeCFN->setText(q("0.5"));
    EXPECT_EQ(w->m.NearTolerance, 0.5f);
    EXPECT_EQ(w->m.FarTolerance, 0.5f + 0.001f);
    EXPECT_EQ(w->RealTimeCFF->text(), q("0.501"));
    // A far tolerance typed below the near one stays in the box, not in force.
    w->RealTimeCFF->setText(q("0.2"));
    EXPECT_EQ(w->RealTimeCFF->text(), q("0.2"));
    EXPECT_EQ(w->m.FarTolerance, 0.5f + 0.001f);
    w->RealTimeCFF->setText(q("0.9"));
    EXPECT_EQ(w->m.FarTolerance, 0.9f);
    // Empty or non-numeric texts.
    w->RealTimeCFF->setText(QString());
    EXPECT_EQ(w->RealTimeCFF->text(), q("0.501"));
    w->RealTimeCFN->setText(q("abc"));
    EXPECT_EQ(w->RealTimeCFN->text(), q("0"));
    EXPECT_EQ(w->m.NearTolerance, 0.0f);
    w->RealTimeCFN->setText(q("  "));
    EXPECT_EQ(w->RealTimeCFN->text(), q("0"));

    const struct {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    } limits[] = {
        {w->MaxTrans, "", "255"},   {w->MaxTrans, "300", "255"}, {w->MaxTrans, "256", "255"},
        {w->MaxTrans, "200", "200"}, {w->MinTrans, "abc", "0"},  {w->MinTrans, "-5", "0"},
        {w->MinTrans, "250", "200"}, {w->MinTrans, "120", "120"}, {w->MaxTrans, "100", "120"},
        {w->MaxTrans, "120.4", "120.4"}, {w->MinTrans, "120.5", "120.5"},
    };
    for (const auto& c : limits) {
        c.box->setText(q(c.typed));
        EXPECT_EQ(c.box->text(), q(c.shown)) << c.box->objectName().toStdString() << " " << c.typed;
    }
}

// Typed key by key: the box keeps what is typed, and the rule and the value in force
// come when the box is left (Tab here; a stroke on the picture takes the focus too).
TEST_F(KnockoutPickingTest, ToleranceAndLimitBoxesTypedKeyByKey) {
    ASSERT_TRUE(test::ShowActive(w));
    w->OptionButton(KnockoutOption::ColorDif)->click();
    struct Case {
        QLineEdit* box;
        QString start;
        test::Typing typing;
        QString typed, left;
    } cases[] = {
        {w->RealTimeCFN, q("0"), {1, false, q("0.5")}, q("0.5"), q("0.5")},
        {w->RealTimeCFN, q("0"), {1, false, {}}, QString(), q("0")},
        {w->MaxTrans, q("255"), {3, false, q("90")}, q("90"), q("90")},
        {w->MaxTrans, q("255"), {3, false, {}}, QString(), q("255")},
        {w->MinTrans, q("0"), {1, false, q("7")}, q("7"), q("7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.typed.toStdString());
        ASSERT_TRUE(c.box->isVisible());
        c.box->setText(c.start);
        test::TypeInto(c.box, c.typing);
        EXPECT_EQ(c.box->text(), c.typed);
        test::LeaveBox(c.box, test::Leave::Tab);
        EXPECT_EQ(c.box->text(), c.left);
    }
    // The near tolerance typed is the one in force once the box is left.
    w->RealTimeCFN->setText(q("0"));
    test::TypeInto(w->RealTimeCFN, {1, false, q("2.5")});
    EXPECT_EQ(w->m.NearTolerance, 0.0f) << "not while typing";
    test::LeaveBox(w->RealTimeCFN, test::Leave::Tab);
    EXPECT_EQ(w->m.NearTolerance, 2.5f);
}

// The area type and the formula recompute both tolerances from the swatches.
TEST_F(KnockoutPickingTest, ListsRecomputeTheTolerances) {
    w->PickColor[0]->click();
    Pick(Ref);
    Pick(Near);
    Pick(White);
    w->RealTimeCFN->setText(q("9"));
    w->ColorDiffSel->setCurrentText(q("CIE94"));
    EXPECT_EQ(w->RealTimeCFN->text(), QString::number(Difference(q("CIE94"), kBands[Near], kBands[Ref]), 'f', 3));
    w->RealTimeCFN->setText(q("9"));
    w->RealTimeAreaType->setCurrentText(q("保留色"));
    EXPECT_EQ(w->RealTimeCFN->text(), QString::number(Difference(q("CIE94"), kBands[Near], kBands[Ref]), 'f', 3));
    EXPECT_EQ(w->RealTimeCFF->text(), QString::number(Difference(q("CIE94"), kBands[White], kBands[Ref]), 'f', 3));
}
