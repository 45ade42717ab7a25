// The smart-centring window: its controls and defaults, the four commands end to end
// with picks from the scripted input queue, and instances embedded in a host window.
#include "shapes/EasyAlign.h"

#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shapes/Registration.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class EasyAlignWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new EasyAlign;
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    Shape text(const QString& name, double left, double bottom) {
        Shape s = layer.CreateArtisticText(left, bottom, u"文本"_s, 0, 0, {}, 12);
        s.SetName(name);
        return s;
    }
    void select(std::initializer_list<Shape> shapes) {
        ShapeRange(QList<Shape>(shapes)).CreateSelection();
    }
    // Lines at x = 0, 20, 40, 60 and y = 0, 10, 20, 30.
    ShapeRange grid() {
        ShapeRange r;
        for (int i = 0; i <= 3; ++i) {
            r.Add(line(u"v%1"_s.arg(i), 20 * i, 0, 20 * i, 30));
            r.Add(line(u"h%1"_s.arg(i), 0, 10 * i, 60, 10 * i));
        }
        return r;
    }
    int undoSteps() const { return int(doc.UndoList().size()); }

    QPointer<EasyAlign> form;
};

TEST_F(EasyAlignWindow, LoadsWithItsDefaultsAndRegisters) {
    EXPECT_EQ(form->windowTitle(), u"智能居中"_s);
    EXPECT_FALSE(form->CheckPowerClip->isChecked());
    EXPECT_TRUE(form->ForceH->isChecked());
    EXPECT_TRUE(form->ForceV->isChecked());
    EXPECT_FALSE(form->CheckLayout->isChecked());
    EXPECT_TRUE(form->Frame1->isHidden());
    EXPECT_TRUE(form->OptionH->isChecked());
    EXPECT_EQ(form->Num->text(), u"1"_s);
    EXPECT_EQ(form->Gap[0]->text(), u"0"_s);
    EXPECT_EQ(form->Gap[1]->text(), u"0"_s);
    EXPECT_TRUE(form->RCAlignCenter->isChecked());
    EXPECT_EQ(form->CheckPowerClip->text(), u"裁剪框"_s);
    EXPECT_EQ(form->Frame1->title(), u"多个对象排列"_s);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(OpenFormList, u"EasyAlign"_s + QChar(0) + QString::number(FormHandle(form)) + QChar(0) + u"1"_s);

    form->CheckLayout->click();
    EXPECT_FALSE(form->Frame1->isHidden());
    form->CheckLayout->click();
    EXPECT_TRUE(form->Frame1->isHidden());

    const char16_t* descriptions[] = {u"选中对象自动居中", u"选中对象在框选范围内居中", u"选中对象在点击对象内居中",
                                      u"检测文本自动居中"};
    for (int i = 0; i < 4; ++i) {
        form->CMDAlign_MouseMove(i);
        EXPECT_EQ(form->CMDDescription->text(), QString::fromUtf16(descriptions[i]));
    }

    // The number boxes keep what their filters let through.
    const struct {
        int box; // -1 Num, else the gap
        const char16_t* typed;
        const char16_t* kept;
    } filters[] = {{-1, u"12a", u"12"}, {-1, u"-3", u"3"}, {-1, u"2.5", u"25"}, {-1, u"", u"0"},
                   {0, u"-1.5", u"-15"}, {1, u"x", u"0"}, {0, u"-", u"-0"}};
    for (const auto& f : filters) {
        QLineEdit* box = f.box < 0 ? form->Num : form->Gap[size_t(f.box)];
        box->setText(QString::fromUtf16(f.typed));
        EXPECT_EQ(box->text(), QString::fromUtf16(f.kept)) << QString::fromUtf16(f.typed).toStdString();
    }

    delete form.data();
    EXPECT_TRUE(OpenFormList.isEmpty());
}

TEST_F(EasyAlignWindow, TheShellOpensTheOneInstanceByName) {
    ClearFormRegistry();
    RegisterShapesTools();
    QWidget* w = OpenForm(u"EasyAlign"_s);
    ASSERT_NE(qobject_cast<EasyAlign*>(w), nullptr);
    EXPECT_EQ(OpenForm(u"EasyAlign"_s), w);
    UnloadForm(u"EasyAlign"_s);
    ClearFormRegistry();
}

TEST_F(EasyAlignWindow, DetectTextsCentresATextInItsGridCell) {
    const ShapeRange lines = grid();
    const Shape t = text(u"t"_s, 22, 12);
    ShapeRange all = lines.Clone();
    all.Add(t);
    all.CreateSelection();
    const int before = undoSteps();
    form->CMDAlign_Click(3);
    EXPECT_NEAR(t.CenterX(), 30, 1e-9);
    EXPECT_NEAR(t.CenterY(), 15, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"文本快速居中"_s);
    EXPECT_NEAR(lines.LeftX(), 0, 1e-9);
    EXPECT_NEAR(lines.TopY(), 30, 1e-9);
}

TEST_F(EasyAlignWindow, DetectTextsOnATextAloneTakesTheShapesTouchingIt) {
    const Shape frame = rect(u"frame"_s, 0, 0, 80, 40);
    const Shape t = text(u"t"_s, 5, 5);
    select({t});
    form->CMDAlign_Click(3);
    EXPECT_NEAR(t.CenterX(), 40, 1e-9);
    EXPECT_NEAR(t.CenterY(), 20, 1e-9);
    EXPECT_NEAR(frame.CenterX(), 40, 1e-9);
}

TEST_F(EasyAlignWindow, AutoCentreMovesTheSelectionButNotItsGuideline) {
    const Shape frame = rect(u"frame"_s, 0, 0, 80, 40);
    const Shape t = text(u"t"_s, 5, 5);
    // Above the frame, so that it is no frame edge of the text's cell.
    const Shape guide = doc.ActivePage().GuidesLayer().CreateGuide(0, 60, 100, 60);
    select({t});
    guide.AddToSelection();
    ASSERT_EQ(doc.SelectionRange().Count(), 2);
    const int before = undoSteps();
    form->CMDAlign_Click(0);
    EXPECT_NEAR(t.CenterX(), 40, 1e-9);
    EXPECT_NEAR(t.CenterY(), 20, 1e-9);
    EXPECT_NEAR(guide.TopY(), 60, 1e-9);
    EXPECT_NEAR(frame.CenterX(), 40, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"指定对象居中"_s);
}

TEST_F(EasyAlignWindow, LinesInsideAPowerClipAreFramesOnlyWithTheOption) {
    const Shape holder = rect(u"holder"_s, 0, 0, 100, 50);
    line(u"divider"_s, 50, 0, 50, 50).AddToPowerClip(holder);
    const Shape t = text(u"t"_s, 60, 20);
    select({t});
    form->CMDAlign_Click(0);
    EXPECT_NEAR(t.CenterX(), 50, 1e-9);
    EXPECT_NEAR(t.CenterY(), 25, 1e-9);

    t.Move(12, 0);
    select({t});
    form->CheckPowerClip->setChecked(true);
    form->CMDAlign_Click(0);
    EXPECT_NEAR(t.CenterX(), 75, 1e-9);
    EXPECT_NEAR(t.CenterY(), 25, 1e-9);
}

TEST_F(EasyAlignWindow, AutoCentreOnASelectedTableCentresItsCellTextsInPlace) {
    const Shape table = layer.CreateCustomShape(u"Table"_s, 10, 40, 50, 10, 2, 2);
    rect(u"around"_s, 0, 0, 100, 100);
    select({table});
    form->CMDAlign_Click(0);
    for (const draw::Cell& c : table.Custom().Cells()) {
        EXPECT_EQ(c.TextShape().Text().Story().Alignment(), 3);
        EXPECT_EQ(c.TextShape().Text().Frame().VerticalAlignment(), 1);
    }
    EXPECT_NEAR(table.LeftX(), 10, 1e-9);
    EXPECT_NEAR(table.TopY(), 40, 1e-9);
}

TEST_F(EasyAlignWindow, NumZeroLaysThreeShapesOfOneCellOutInOneLine) {
    const Shape frame = rect(u"frame"_s, 0, 0, 100, 50);
    const Shape a = ellipse(u"a"_s, 10, 10, 20, 20);
    const Shape b = ellipse(u"b"_s, 10, 25, 20, 35);
    const Shape c = ellipse(u"c"_s, 30, 10, 40, 20);
    form->CheckLayout->click();
    form->Num->setText(u"0"_s);
    // The frame is found around the selection by touch.
    select({a, b, c});
    const int before = undoSteps();
    form->CMDAlign_Click(0);
    // One row of three, touching, centred in the frame.
    EXPECT_NEAR(a.CenterY(), 25, 1e-9);
    EXPECT_NEAR(b.CenterY(), 25, 1e-9);
    EXPECT_NEAR(c.CenterY(), 25, 1e-9);
    QList<double> lefts{a.LeftX(), b.LeftX(), c.LeftX()};
    std::sort(lefts.begin(), lefts.end());
    EXPECT_NEAR(lefts[0], 35, 1e-9);
    EXPECT_NEAR(lefts[1], 45, 1e-9);
    EXPECT_NEAR(lefts[2], 55, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
}

TEST_F(EasyAlignWindow, ThreeShapesStackInTheDraggedArea) {
    const Shape a = ellipse(u"a"_s, 0, 0, 10, 10);
    const Shape b = ellipse(u"b"_s, 20, 5, 30, 15);
    const Shape c = ellipse(u"c"_s, 40, 0, 50, 20);
    select({a, b, c});
    input->area(200, 100, 100, 200);
    const int before = undoSteps();
    form->show();
    form->CMDAlign_Click(1);
    ASSERT_EQ(input->requests.size(), 1u);
    EXPECT_EQ(input->requests[0].kind, draw::UserInputRequest::Area);
    EXPECT_EQ(input->requests[0].timeoutSeconds, 10);
    EXPECT_TRUE(input->requests[0].snap);
    EXPECT_EQ(input->requests[0].cursorShape, 396);
    EXPECT_TRUE(form->isVisible());
    // One column, touching, its block centred on (150, 150).
    const ShapeRange all({a, b, c});
    EXPECT_NEAR(all.CenterX(), 150, 1e-9);
    EXPECT_NEAR(all.CenterY(), 150, 1e-9);
    EXPECT_NEAR(all.SizeHeight(), 40, 1e-9);
    EXPECT_NEAR(a.CenterX(), 150, 1e-9);
    EXPECT_NEAR(b.CenterX(), 150, 1e-9);
    EXPECT_NEAR(c.CenterX(), 150, 1e-9);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"选定对象居中分布"_s);
}

TEST_F(EasyAlignWindow, AClickOnEmptyPaperRearrangesInPlaceAndAClickOnAShapeTargetsIt) {
    const Shape a = ellipse(u"a"_s, 0, 0, 10, 10);
    const Shape b = ellipse(u"b"_s, 20, 0, 30, 10);
    select({a, b});
    input->click(150, 150);
    form->CMDAlign_Click(2);
    ASSERT_EQ(input->requests.size(), 1u);
    EXPECT_EQ(input->requests[0].kind, draw::UserInputRequest::Click);
    EXPECT_EQ(input->requests[0].timeoutSeconds, 100);
    EXPECT_EQ(input->requests[0].cursorShape, 396);
    // The selection's own box 0..30 × 0..10: a column of two centred on (15, 5).
    EXPECT_NEAR(a.CenterX(), 15, 1e-9);
    EXPECT_NEAR(b.CenterX(), 15, 1e-9);
    EXPECT_NEAR(ShapeRange({a, b}).CenterY(), 5, 1e-9);

    const Shape target = rect(u"target"_s, 100, 100, 140, 160);
    select({a, b});
    input->click(120, 130);
    const int before = undoSteps();
    form->CMDAlign_Click(2);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), u"选定对象居中分布"_s);
    EXPECT_NEAR(ShapeRange({a, b}).CenterX(), 120, 1e-9);
    EXPECT_NEAR(ShapeRange({a, b}).CenterY(), 130, 1e-9);
}

TEST_F(EasyAlignWindow, ACancelledOrTimedOutPickChangesNothing) {
    const Shape a = ellipse(u"a"_s, 0, 0, 10, 10);
    const Shape b = ellipse(u"b"_s, 20, 0, 30, 10);
    select({a, b});
    form->show();
    const int before = undoSteps();
    for (int mode : {1, 2})
        for (bool cancel : {true, false}) {
            if (cancel)
                input->cancel();
            else
                input->timeOut();
            form->CMDAlign_Click(mode);
            EXPECT_TRUE(form->isVisible());
            EXPECT_NEAR(a.LeftX(), 0, 1e-9);
            EXPECT_NEAR(b.LeftX(), 20, 1e-9);
            EXPECT_NEAR(b.BottomY(), 0, 1e-9);
        }
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(EasyAlignWindow, APickWithoutASelectionAsksForOne) {
    ellipse(u"a"_s, 0, 0, 10, 10);
    ui->autoOk = true;
    form->CMDAlign_Click(1);
    EXPECT_EQ(ui->messages(), QStringList{u"请先选定居中对象！"_s});
    EXPECT_TRUE(input->requests.empty());
}

TEST_F(EasyAlignWindow, PanelsAndTheStandAloneWindowKeepTheirOwnOptions) {
    // A host as the table window makes it: new instances, captioned, child widgets at its
    // left edge, registered again under their own handles.
    auto host = std::make_unique<QWidget>();
    QList<QPointer<EasyAlign>> panels;
    for (int i = 0; i < 2; ++i) {
        auto* p = new EasyAlign;
        p->setWindowTitle(u"智能居中"_s);
        p->setParent(host.get(), Qt::Widget);
        p->move(0, 120);
        UpdateOpenFormList(u"EasyAlign"_s, FormHandle(p), u"1"_s);
        p->show();
        panels << p;
    }
    ASSERT_EQ(OpenFormList.split(QChar(0)).size(), 9);
    panels[0]->Num->setText(u"3"_s);
    panels[1]->ForceH->setChecked(false);
    form->Gap[0]->setText(u"2"_s);
    EXPECT_EQ(panels[1]->Num->text(), u"1"_s);
    EXPECT_EQ(form->Num->text(), u"1"_s);
    EXPECT_TRUE(panels[0]->ForceH->isChecked());
    EXPECT_TRUE(form->ForceH->isChecked());
    EXPECT_EQ(panels[0]->Gap[0]->text(), u"0"_s);
    EXPECT_NE(FormHandle(panels[0]), FormHandle(panels[1]));

    // A pick hides a panel and shows it again inside its host.
    const Shape a = ellipse(u"a"_s, 0, 0, 10, 10);
    select({a});
    input->area(100, 100, 120, 120);
    panels[0]->CMDAlign_Click(1);
    EXPECT_EQ(panels[0]->parentWidget(), host.get());
    EXPECT_FALSE(panels[0]->isWindow());
    EXPECT_FALSE(panels[0]->isHidden());
    EXPECT_NEAR(a.CenterX(), 110, 1e-9);

    // Each leaves the list when it goes.
    panels[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panels[0].isNull());
    EXPECT_EQ(OpenFormList.split(QChar(0)).size(), 6);
    host.reset();
    EXPECT_EQ(OpenFormList, u"EasyAlign"_s + QChar(0) + QString::number(FormHandle(form)) + QChar(0) + u"1"_s);
}

} // namespace
