// The parameters dialog of the batch page: what each operation's preparation shows, the
// OK rules, the text filters and option clicks, and how long its settings live.
#include "SelectSameFixture.h"
#include "support/TypedBoxes.h"

#include "automation/draw/Document.h"
#include "shapes/ActionPrameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class Parameters : public SelectSameFixture {
protected:
    void TearDown() override {
        ActionPrameters::ModalHook = {};
        SelectSameFixture::TearDown();
    }
    // PreparePara with a hook that records whether the dialog was shown, then presses OK.
    bool prepare(const QString& method, bool* shown = nullptr, std::function<void(ActionPrameters&)> act = {}) {
        bool was = false;
        ActionPrameters::ModalHook = [&](ActionPrameters& p) {
            was = true;
            if (act)
                act(p);
            else
                p.CommandFinish_Click();
        };
        const bool accepted = form->PreparePara(method);
        if (shown)
            *shown = was;
        return accepted;
    }
    ActionPrameters* dialog() const { return form->Parameters(); }
    // The frames the dialog shows, by object name.
    QStringList shownFrames(const ActionPrameters& p) const {
        QStringList out;
        for (QWidget* f : std::initializer_list<QWidget*>{p.FrameChangeSize, p.FrameConvertBMP, p.FrameSetSize,
                                                          p.FrameRotate, p.FrameRect, p.FrameRandomColor,
                                                          p.FrameSubstituteShapes, p.FrameNumbering})
            if (!f->isHidden())
                out << f->objectName();
        out.sort();
        return out;
    }
    static QStringList items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(Parameters, EachOperationPreparesItsFrame) {
    const struct {
        QString method;
        bool shown;
        QStringList frames;
        bool anchor; // the anchor frame inside FrameChangeSize
    } cases[] = {
        {u"图片置入裁剪框"_s, true, {u"FrameChangeSize"_s, u"FrameSetSize"_s}, false},
        {u"转换位图"_s, true, {u"FrameConvertBMP"_s}, false},
        {u"转换裁剪框内部位图"_s, true, {u"FrameConvertBMP"_s}, false},
        // Shown again after the pictures hid it.
        {u"统一尺寸"_s, true, {u"FrameChangeSize"_s, u"FrameSetSize"_s}, true},
        {u"设置角度"_s, true, {u"FrameRotate"_s}, true},
        {u"设置矩形角半径"_s, true, {u"FrameRect"_s}, true},
        {u"圆角/扇形角/倒角"_s, true, {u"FrameRect"_s}, true},
        {u"随机颜色"_s, true, {u"FrameRandomColor"_s}, true},
        {u"替换对象"_s, true, {u"FrameSubstituteShapes"_s}, true},
        {u"顺序编号"_s, true, {u"FrameNumbering"_s}, true},
        {u"转CMYK"_s, false, {}, true},
        {u"取消群组"_s, false, {}, true},
    };
    form->move(120, 80);
    rect(u"r"_s, 0, 0, 10, 10).CreateSelection(); // 统一尺寸's OK needs a width
    for (const auto& c : cases) {
        QStringList frames;
        QString method;
        bool shown = false;
        EXPECT_TRUE(prepare(c.method, &shown, [&](ActionPrameters& p) {
            frames = shownFrames(p);
            method = p.Method;
            p.CommandFinish_Click();
        })) << c.method.toStdString();
        EXPECT_EQ(shown, c.shown) << c.method.toStdString();
        if (!c.shown) {
            frames = shownFrames(*dialog());
            method = dialog()->Method;
        }
        EXPECT_EQ(frames, c.frames) << c.method.toStdString();
        EXPECT_EQ(dialog()->FrameRefPoint->isHidden(), !c.anchor) << c.method.toStdString();
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(dialog()->pos(), form->pos());
        EXPECT_FALSE(dialog()->isVisible());
    }
    EXPECT_TRUE(dialog()->windowTitle().isEmpty());
    EXPECT_EQ(dialog()->CommandFinish->text(), u"OK"_s);
    EXPECT_GE(dialog()->width(), ActionPrameters::WidthTwips / 15);
    EXPECT_GE(dialog()->height(), ActionPrameters::HeightTwips / 15);
}

TEST_F(Parameters, ListsAndDefaultsTheRunsRead) {
    prepare(u"转换位图"_s);
    ActionPrameters& p = *dialog();
    EXPECT_EQ(items(p.ColorMode), (QStringList{u"RGB"_s, u"CMYK"_s, u"灰度"_s, u"黑白"_s, u"16色"_s, u"调色板"_s}));
    EXPECT_EQ(p.ColorMode->currentText(), u"CMYK"_s);
    EXPECT_EQ(p.Resolution->text(), u"300"_s);
    EXPECT_TRUE(p.CheckAntiAliasing->isChecked());
    EXPECT_TRUE(p.CheckICC->isChecked());
    EXPECT_TRUE(p.CheckOverprintBlack->isHidden());
    EXPECT_TRUE(p.Overprintblacklimit->isHidden());

    prepare(u"圆角/扇形角/倒角"_s);
    EXPECT_EQ(items(p.CornerType), (QStringList{u"圆角"_s, u"扇形角"_s, u"倒角"_s}));
    EXPECT_TRUE(p.CornerType->isEnabled());
    p.CornerType->setEditText(u"倒角"_s);
    prepare(u"设置矩形角半径"_s);
    EXPECT_EQ(p.CornerType->currentText(), u"圆角"_s);
    EXPECT_FALSE(p.CornerType->isEnabled());
    EXPECT_EQ(p.CornerRound->text(), u"50"_s);

    prepare(u"顺序编号"_s);
    EXPECT_EQ(items(p.TextPosition), (QStringList{u"左侧创建文本"_s, u"右侧创建文本"_s, u"中间创建文本"_s}));
    EXPECT_EQ(p.TextPosition->currentText(), u"左侧创建文本"_s);
    EXPECT_EQ(p.TextBefore->text(), u"前缀"_s);
    EXPECT_EQ(p.TextAfter->text(), u"后缀"_s);
    EXPECT_EQ(p.TextLong->text(), u"1"_s);
    EXPECT_EQ(p.TextStart->text(), u"1"_s);

    prepare(u"随机颜色"_s);
    EXPECT_EQ((QStringList{p.TextCor[0]->text(), p.TextCor[1]->text(), p.TextCor[2]->text(), p.TextCor[3]->text()}),
              (QStringList{u"20"_s, u"20"_s, u"20"_s, u"5"_s}));
    EXPECT_TRUE(p.CheckSeed->isChecked());
    EXPECT_EQ(p.CorRC->text(), u"20"_s);

    p.OptionChangeSize[0]->setChecked(true);
    p.OptionRandom[0]->setChecked(true);
    p.OptionScanMethod[0]->click();
    prepare(u"替换对象"_s);
    EXPECT_TRUE(p.OptionChangeSize[1]->isChecked());
    EXPECT_TRUE(p.OptionScanMethod[1]->isChecked());
    EXPECT_TRUE(p.OptionRandom[1]->isChecked());
    EXPECT_FALSE(p.FrameSizeChange->isHidden());
    EXPECT_TRUE(p.FrameDistribute->isHidden());
    EXPECT_EQ(p.RefP, 4);
    EXPECT_TRUE(p.OptionRefPoint[4]->isChecked());
}

TEST_F(Parameters, UniformSizeTakesTheSelectionAndNeedsItsBoxes) {
    // Nothing selected the first time: the width box stays empty and OK leaves the dialog
    // open with its frame.
    bool stayed = false;
    const bool accepted = prepare(u"统一尺寸"_s, nullptr, [&](ActionPrameters& p) {
        EXPECT_TRUE(p.TWidth->text().isEmpty());
        p.CommandFinish_Click();
        stayed = p.isVisible() && !p.FrameChangeSize->isHidden() && p.Method == u"统一尺寸";
        p.close();
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(accepted);

    rect(u"r"_s, 0, 0, 12.346, 6.5).CreateSelection();
    EXPECT_TRUE(prepare(u"统一尺寸"_s, nullptr, [](ActionPrameters& p) {
        EXPECT_EQ(p.TWidth->text(), u"12.35"_s);
        EXPECT_EQ(p.THeight->text(), u"6.50"_s);
        EXPECT_TRUE(p.OptionScale[0]->isChecked());
        EXPECT_TRUE(p.OptionSetSizeMode[0]->isChecked());
        EXPECT_FALSE(p.TWidth->isHidden());
        EXPECT_TRUE(p.THeight->isHidden());
        EXPECT_TRUE(p.CheckAutoRotate->isHidden());
        p.CommandFinish_Click();
    }));

    // Each scale option needs its boxes.
    const struct {
        int option;
        bool width, height, ok;
    } cases[] = {
        {0, true, false, true}, {0, false, true, false}, {4, true, false, true}, {1, false, true, true},
        {5, true, false, false}, {2, true, false, false}, {3, true, true, true}, {6, false, true, false},
    };
    for (const auto& c : cases) {
        ActionPrameters& p = *dialog();
        p.Method = u"统一尺寸"_s;
        p.FrameChangeSize->show();
        p.OptionScale[size_t(c.option)]->setChecked(true);
        p.FilterBusy = true;
        p.TWidth->setText(c.width ? u"5"_s : QString());
        p.THeight->setText(c.height ? u"5"_s : QString());
        p.FilterBusy = false;
        p.CommandFinish_Click();
        EXPECT_EQ(p.Method.isEmpty(), c.ok) << c.option << c.width << c.height;
        EXPECT_EQ(p.FrameChangeSize->isHidden(), c.ok) << c.option;
    }
}

TEST_F(Parameters, OkRulesByOperation) {
    prepare(u"转CMYK"_s); // loads the dialog
    ActionPrameters& p = *dialog();
    const struct {
        QString method;
        QWidget* frame;
        bool accepted;
    } cases[] = {
        {u"转换位图"_s, p.FrameConvertBMP, true},       {u"转换裁剪框内部位图"_s, p.FrameConvertBMP, true},
        {u"替换对象"_s, p.FrameSubstituteShapes, true}, {u"设置角度"_s, p.FrameRotate, true},
        {u"设置矩形角半径"_s, p.FrameRect, true},       {u"圆角/扇形角/倒角"_s, p.FrameRect, true},
        {u"随机颜色"_s, p.FrameRandomColor, true},      {u"顺序编号"_s, p.FrameNumbering, true},
        {u"转RGB"_s, nullptr, false},                   {QString(), nullptr, false},
    };
    for (const auto& c : cases) {
        p.Method = c.method;
        if (c.frame)
            c.frame->show();
        p.CommandFinish_Click();
        EXPECT_EQ(p.Method.isEmpty(), c.accepted || c.method.isEmpty()) << c.method.toStdString();
        if (c.frame) {
            EXPECT_TRUE(c.frame->isHidden()) << c.method.toStdString();
        }
    }
    // 图片置入裁剪框 keeps its frame until the next preparation.
    p.Method = u"图片置入裁剪框"_s;
    p.FrameChangeSize->show();
    p.CommandFinish_Click();
    EXPECT_TRUE(p.Method.isEmpty());
    EXPECT_FALSE(p.FrameChangeSize->isHidden());
    // Return in the angle box is OK.
    p.Method = u"设置角度"_s;
    p.FrameRotate->show();
    QTest::keyClick(p.Angle, Qt::Key_Return);
    EXPECT_TRUE(p.Method.isEmpty());
}

TEST_F(Parameters, TextFilters) {
    prepare(u"转CMYK"_s);
    ActionPrameters& p = *dialog();
    const struct {
        QLineEdit* box;
        QString typed, shown;
    } cases[] = {
        {p.TWidth, u"0"_s, u"1"_s},          {p.TWidth, u"12.5.3"_s, u"12.53"_s},
        {p.THeight, u"-7a"_s, u"7"_s},       {p.Angle, u"-12.5x"_s, u"12.5"_s},
        {p.TextGap, u"2..5"_s, u"2.5"_s},    {p.Resolution, u"3.00"_s, u"300"_s},
        {p.CorRC, u"0"_s, u"10"_s},          {p.CorRC, u"35"_s, u"35"_s},
        {p.TextCor[2], u"150"_s, u"100"_s},  {p.TextCor[0], u"7.5"_s, u"75"_s},
        {p.CornerRound, u"250"_s, u"100"_s}, {p.CornerRound, u"30"_s, u"30"_s},
        {p.Overprintblacklimit, u"50"_s, u"95"_s}, {p.Overprintblacklimit, u"85"_s, u"85"_s},
        {p.TextStart, u"x"_s, u"x"_s}, // not filtered
    };
    for (const auto& c : cases) {
        c.box->clear();
        c.box->setText(c.typed);
        EXPECT_EQ(c.box->text(), c.shown) << c.box->objectName().toStdString() << ' ' << c.typed.toStdString();
    }
}

// Typed key by key in the shown dialog: the box keeps what is typed, its rule runs when the
// box is left, and OK (here Enter in the angle box) reads the boxes by their rules.
TEST_F(Parameters, NumberBoxesTypedKeyByKeyAreRuledWhenLeftOrRead) {
    rect(u"r"_s, 0, 0, 10, 10).CreateSelection();
    const struct {
        const char16_t* method;
        std::function<QLineEdit*(ActionPrameters&)> box;
        Typing typing;
        QString typed, left;
    } cases[] = {
        {u"统一尺寸", [](ActionPrameters& p) { return p.TWidth; }, {0, true, u"0"_s}, u"0"_s, u"1"_s},
        {u"统一尺寸", [](ActionPrameters& p) { return p.TWidth; }, {0, true, u"12.5"_s}, u"12.5"_s, u"12.5"_s},
        {u"随机颜色", [](ActionPrameters& p) { return p.CorRC; }, {0, true, u"0"_s}, u"0"_s, u"10"_s},
        {u"随机颜色", [](ActionPrameters& p) { return p.TextCor[0]; }, {0, true, u"150"_s}, u"150"_s, u"100"_s},
        {u"设置矩形角半径", [](ActionPrameters& p) { return p.CornerRound; }, {0, true, u"250"_s}, u"250"_s,
         u"100"_s},
        {u"设置角度", [](ActionPrameters& p) { return p.Angle; }, {0, true, u"4.5.1"_s}, u"4.5.1"_s, u"4.51"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.method).toStdString() + " " + c.typed.toStdString());
        QString typed, left;
        EXPECT_TRUE(prepare(QString::fromUtf16(c.method), nullptr, [&](ActionPrameters& p) {
            ASSERT_TRUE(ShowActive(&p));
            QLineEdit* box = c.box(p);
            TypeInto(box, c.typing);
            typed = box->text();
            LeaveBox(box, Leave::Tab);
            left = box->text();
            ClickOn(p.CommandFinish);
        }));
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(left, c.left);
    }
    // Enter in the angle box finishes the dialog with the angle its rule leaves.
    EXPECT_TRUE(prepare(u"设置角度"_s, nullptr, [&](ActionPrameters& p) {
        ASSERT_TRUE(ShowActive(&p));
        TypeInto(p.Angle, {0, true, u"-30"_s});
        QTest::keyClick(p.Angle, Qt::Key_Return);
    }));
    EXPECT_EQ(dialog()->Angle->text(), u"30"_s);
}

TEST_F(Parameters, OptionClicks) {
    rect(u"r"_s, 0, 0, 30, 20).CreateSelection();
    prepare(u"统一尺寸"_s);
    ActionPrameters& p = *dialog();
    p.Method = u"统一尺寸"_s;

    // 指定缩放系数 sets both boxes to 1; 指定宽高 refills them from the selection.
    p.OptionScale[6]->click();
    p.OptionSetSizeMode[1]->click();
    EXPECT_EQ(p.TWidth->text(), u"1"_s);
    EXPECT_EQ(p.THeight->text(), u"1"_s);
    EXPECT_FALSE(p.TWidth->isHidden());
    EXPECT_FALSE(p.THeight->isHidden());
    p.OptionSetSizeMode[0]->click();
    EXPECT_EQ(p.TWidth->text(), u"30.00"_s);
    EXPECT_EQ(p.THeight->text(), u"20.00"_s);

    const struct {
        int option;
        bool width, height, autoRotateShown;
    } cases[] = {
        {0, true, false, false}, {2, true, true, true}, {4, true, false, true},
        {1, false, true, false}, {3, true, true, true}, {5, false, true, true}, {6, true, true, true},
    };
    for (const auto& c : cases) {
        p.OptionScale[size_t(c.option)]->click();
        EXPECT_EQ(!p.TWidth->isHidden(), c.width) << c.option;
        EXPECT_EQ(!p.LabelWidth->isHidden(), c.width) << c.option;
        EXPECT_EQ(!p.THeight->isHidden(), c.height) << c.option;
        EXPECT_EQ(!p.LabelHeight->isHidden(), c.height) << c.option;
        EXPECT_EQ(!p.CheckAutoRotate->isHidden(), c.autoRotateShown) << c.option;
    }
    p.CheckAutoRotate->setChecked(true);
    p.OptionScale[1]->click();
    EXPECT_FALSE(p.CheckAutoRotate->isChecked());
    // Outside 统一尺寸 the two fitting options show no boxes.
    p.Method = u"图片置入裁剪框"_s;
    p.OptionScale[2]->click();
    EXPECT_TRUE(p.TWidth->isHidden());
    EXPECT_TRUE(p.THeight->isHidden());

    p.OptionRefPoint[2]->click();
    EXPECT_EQ(p.RefP, 2);

    p.OptionScanMethod[0]->click();
    EXPECT_FALSE(p.FrameDistribute->isHidden());
    EXPECT_TRUE(p.FrameSizeChange->isHidden());
    p.OptionDistribute[1]->click();
    EXPECT_EQ(p.Label5->text(), u"间距"_s);
    p.OptionDistribute[0]->click();
    EXPECT_EQ(p.Label5->text(), u"中心距"_s);
    p.OptionScanMethod[1]->click();
    EXPECT_TRUE(p.FrameDistribute->isHidden());
    EXPECT_FALSE(p.FrameSizeChange->isHidden());
}

TEST_F(Parameters, SettingsLiveAsLongAsTheWindow) {
    prepare(u"随机颜色"_s, nullptr, [](ActionPrameters& p) {
        p.TextCor[3]->setText(u"60"_s);
        p.CheckSeed->setChecked(false);
        p.CommandFinish_Click();
    });
    prepare(u"随机颜色"_s, nullptr, [](ActionPrameters& p) {
        EXPECT_EQ(p.TextCor[3]->text(), u"60"_s);
        EXPECT_FALSE(p.CheckSeed->isChecked());
        p.close();
    });
    // The close box hides it: still the same dialog, still holding the settings.
    const QPointer<ActionPrameters> kept = dialog();
    EXPECT_FALSE(prepare(u"随机颜色"_s, nullptr, [](ActionPrameters& p) { p.close(); }));
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->TextCor[3]->text(), u"60"_s);
    delete form.data();
    EXPECT_TRUE(kept.isNull());
}

} // namespace
