// The batch page of the select-same window on fixture documents of three pages: the
// operation list, the page range, the page loop of a run, what the runs leave behind and
// how they end when the host refuses.
#include "SelectSameFixture.h"

#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/draw/UserInput.h"
#include "automation/draw/internal/Core.h"
#include "platform/Keyboard.h"
#include "platform/Ui.h"
#include "shapes/ActionPrameters.h"
#include "support/ScriptedUi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <stdexcept>

#include <vector>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;

namespace {

class Batch : public SelectSameFixture {
protected:
    void SetUp() override {
        SelectSameFixture::SetUp();
        auto scripted = std::make_unique<ScriptedUi>();
        ui = scripted.get();
        oldUi = platform::SetUi(std::move(scripted));
        doc.AddPages(2);
        doc.Pages(1).Activate();
        listener = doc.AddListener([this](const draw::DocumentEvent& e) {
            if (e.kind == draw::DocumentEvent::ActivePageChanged)
                visited << e.document->ActivePage().Index();
        });
        form->DoRepeat_Click();
    }
    void TearDown() override {
        ActionPrameters::ModalHook = {};
        draw::internal::ChangeProbe = {};
        platform::SetAltStateSource({});
        doc.RemoveListener(listener);
        platform::SetUi(std::move(oldUi));
        SelectSameFixture::TearDown();
    }

    draw::Layer layerOf(int page) const { return doc.Pages(page).Layers().Item(1); }
    Shape rectOn(int page, const QString& name, double left, double bottom, double right, double top) {
        Shape s = layerOf(page).CreateRectangle(left, top, right, bottom);
        s.SetName(name);
        return s;
    }
    int row(const QString& name) const {
        for (int r = 1; r < form->Grid2->Rows(); ++r)
            if (form->Grid2->CellText(r, 1) == name)
                return r;
        return -1;
    }
    // 执行 on the operation's row; the dialog, when it shows, is handled by `dialog`
    // (OK unchanged when none is given).
    void run(const QString& name, std::function<void(ActionPrameters&)> dialog = {}) {
        ActionPrameters::ModalHook = [dialog](ActionPrameters& p) {
            if (dialog)
                dialog(p);
            else
                p.CommandFinish_Click();
        };
        form->Grid2->setCurrentCell(row(name), 1);
        form->CommandDoAction->click();
    }
    void pages(const QString& from, const QString& to) {
        if (!form->AllPage->isChecked())
            form->AllPage->click();
        form->ComboPage[0]->setEditText(from);
        form->ComboPage[1]->setEditText(to);
    }

    ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> oldUi;
    int listener = 0;
    QList<int> visited;
};

TEST_F(Batch, TheOperationListAndThePageControls) {
    const QStringList names = {u"删除裁剪框内容"_s, u"提取裁剪框内容"_s, u"图片置入裁剪框"_s, u"转换裁剪框内部位图"_s,
                               u"转换位图"_s,       u"替换对象"_s,       u"统一尺寸"_s,       u"设置角度"_s,
                               u"打散特效"_s,       u"清除特效"_s,       u"设置矩形角半径"_s, u"圆角/扇形角/倒角"_s,
                               u"符号转对象"_s,     u"转CMYK"_s,         u"转RGB"_s,          u"转灰度"_s,
                               u"随机大小"_s,       u"随机颜色"_s,       u"顺序编号"_s,       u"取消群组"_s,
                               u"删除辅助线"_s,     u"解锁页面对象"_s,   u"解锁辅助线"_s};
    ASSERT_EQ(form->Grid2->Rows(), 24);
    for (int r = 1; r < 24; ++r)
        EXPECT_EQ(form->Grid2->CellText(r, 1), names[r - 1]) << r;
    EXPECT_EQ(form->AllPage->text(), u"页面范围从"_s);
    EXPECT_FALSE(form->AllPage->isChecked());
    EXPECT_EQ(form->LabelPageTo->text(), u"至"_s);
    EXPECT_EQ(form->LabelDoSel->text(), u"对每一页执行增强选择："_s);
    EXPECT_EQ(form->OptionDoSel[0]->text(), u"√"_s);
    EXPECT_EQ(form->OptionDoSel[1]->text(), u"×"_s);
    EXPECT_TRUE(form->OptionDoSel[1]->isChecked());
    EXPECT_EQ(form->CheckGroup[0]->text(), u"检查群组"_s);
    EXPECT_EQ(form->CommandDoAction->text(), u"执行"_s);
    for (QComboBox* list : form->ComboPage) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->currentText(), u"1"_s);
    }

    form->AllPage->click();
    for (QComboBox* list : form->ComboPage) {
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(2), u"3"_s);
    }
    EXPECT_EQ(form->ComboPage[0]->currentText(), u"1"_s);
    EXPECT_EQ(form->ComboPage[1]->currentText(), u"3"_s);
    // A chosen text keeps its digits; "" is 1; "to" never stays below "from".
    const struct {
        int list;
        QString text;
        QString from, to;
    } cases[] = {
        {0, u"2x"_s, u"2"_s, u"3"_s},
        {1, u""_s, u"2"_s, u"2"_s},
        {0, u"3"_s, u"3"_s, u"3"_s},
        {1, u"1"_s, u"3"_s, u"3"_s},
    };
    for (const auto& c : cases) {
        form->ComboPage[size_t(c.list)]->setEditText(c.text);
        form->ComboPage_Click(c.list);
        EXPECT_EQ(form->ComboPage[0]->currentText(), c.from) << c.text.toStdString();
        EXPECT_EQ(form->ComboPage[1]->currentText(), c.to) << c.text.toStdString();
    }
    form->AllPage->click();
    for (QComboBox* list : form->ComboPage) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->currentText(), u"1"_s);
    }
}

TEST_F(Batch, ThePageLoop) {
    // Each page holds one RGB square; 转CMYK shows which pages were worked.
    Shape squares[3];
    for (int p = 1; p <= 3; ++p) {
        squares[p - 1] = rectOn(p, u"p%1"_s.arg(p), 0, 0, 10, 10);
        squares[p - 1].ApplyUniformFill(draw::Color(draw::ColorValue::rgb(200, 0, 0)));
    }
    const struct {
        QString from, to;
        int active;
        // Pages activated, in order. A vector: Qt 6.4 compares an empty list with another
        // by a memcmp from a null pointer, which the sanitizers stop at.
        std::vector<int> visits;
        QList<bool> converted;   // per page
    } cases[] = {
        {u"1"_s, u"3"_s, 2, {3, 2, 1, 2}, {true, true, true}},
        // To below from: no page is worked, the group still opens and closes.
        {u"3"_s, u"1"_s, 2, {}, {false, false, false}},
        // One page of a range: no page is activated, the active page's selection is used.
        {u"2"_s, u"2"_s, 1, {}, {true, false, false}},
    };
    for (const auto& c : cases) {
        for (Shape& s : squares)
            s.ApplyUniformFill(draw::Color(draw::ColorValue::rgb(200, 0, 0)));
        doc.Pages(c.active).Activate();
        if (c.active == 1)
            squares[0].CreateSelection();
        visited.clear();
        pages(c.from, c.to);
        const int steps = int(doc.UndoList().size());
        run(u"转CMYK"_s);
        EXPECT_EQ(std::vector<int>(visited.cbegin(), visited.cend()), c.visits)
            << c.from.toStdString() << c.to.toStdString();
        EXPECT_EQ(doc.ActivePage().Index(), c.active);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(squares[p].Fill().UniformColor().IsCMYK(), c.converted[p]) << p;
        EXPECT_EQ(doc.CommandGroupDepth(), 0);
        EXPECT_LE(int(doc.UndoList().size()), steps + 1);
        EXPECT_EQ(takeNotices(), QStringList{u"转CMYK批量操作完成！"_s});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->LabelPro->isHidden());
    }
}

TEST_F(Batch, OneUndoRevertsTheWholeRun) {
    for (int p = 1; p <= 3; ++p)
        for (int i = 0; i < 3; ++i)
            rectOn(p, u"r"_s, i * 20.0, 0, i * 20.0 + 10, 10);
    pages(u"1"_s, u"3"_s);
    run(u"随机大小"_s);
    EXPECT_EQ(doc.UndoList().last(), u"随机大小"_s);
    doc.Undo();
    for (int p = 1; p <= 3; ++p)
        for (const Shape& s : layerOf(p).Shapes().All().items())
            EXPECT_NEAR(s.SizeWidth(), 10, 1e-9);
}

TEST_F(Batch, PageWideOperationsNeedNoSelection) {
    // Page 2 holds a group, a locked shape and guidelines, and nothing is selected there.
    const Shape a = rectOn(2, u"a"_s, 0, 0, 10, 10), b = rectOn(2, u"b"_s, 20, 0, 30, 10);
    const Shape group = draw::ShapeRange({a, b}).Group();
    const Shape locked = rectOn(2, u"locked"_s, 40, 0, 50, 10);
    locked.SetLocked(true);
    const Shape guide = layerOf(2).CreateGuideAngle(0, 100, 0);
    guide.SetLocked(true);
    doc.Pages(2).Activate();
    doc.ClearSelection();

    run(u"解锁辅助线"_s);
    EXPECT_FALSE(guide.Locked());
    EXPECT_TRUE(locked.Locked());
    run(u"解锁页面对象"_s);
    EXPECT_FALSE(locked.Locked());
    run(u"取消群组"_s);
    EXPECT_FALSE(group.IsAlive());
    EXPECT_TRUE(a.ParentGroup().IsNull());
    guide.SetLocked(true);
    run(u"删除辅助线"_s);
    EXPECT_FALSE(guide.IsAlive());
    EXPECT_EQ(takeNotices().size(), 4);

    // Any other operation passes over a page without a selection.
    run(u"转灰度"_s);
    EXPECT_EQ(takeNotices(), QStringList{u"转灰度批量操作完成！"_s});
}

TEST_F(Batch, TickedQueryNarrowsEachPage) {
    // Ellipses and rectangles on pages 1 and 2; the query of the attribute page keeps the
    // ellipses (CQL类型 相同 on a sample ellipse).
    QList<Shape> ellipses, rects;
    for (int p = 1; p <= 2; ++p) {
        Shape e = layerOf(p).CreateEllipse(0, 10, 10, 0);
        Shape r = rectOn(p, u"r"_s, 20, 0, 30, 10);
        e.ApplyUniformFill(draw::Color(draw::ColorValue::rgb(1, 2, 3)));
        r.ApplyUniformFill(draw::Color(draw::ColorValue::rgb(1, 2, 3)));
        ellipses << e, rects << r;
    }
    takeSample(ellipses[0]);
    ASSERT_TRUE(choose(u"CQL类型"_s, u"相同"_s));
    form->DoRepeat_Click();
    form->OptionDoSel[0]->click();
    pages(u"1"_s, u"2"_s);
    run(u"转CMYK"_s);
    for (const Shape& e : ellipses)
        EXPECT_TRUE(e.Fill().UniformColor().IsCMYK());
    for (const Shape& r : rects)
        EXPECT_TRUE(r.Fill().UniformColor().IsRGB());
}

TEST_F(Batch, NumberingTwoPagesEachFromOne) {
    for (int p = 1; p <= 2; ++p)
        for (int i = 0; i < 3; ++i)
            rectOn(p, u"r"_s, i * 30.0, 0, i * 30.0 + 10, 10);
    pages(u"1"_s, u"2"_s);
    run(u"顺序编号"_s, [](ActionPrameters& p) {
        p.TextBefore->clear();
        p.TextAfter->clear();
        p.CommandFinish_Click();
    });
    for (int p = 1; p <= 2; ++p) {
        QStringList texts;
        for (const Shape& s : layerOf(p).Shapes().All().items())
            if (s.Type() == 6)
                texts << s.Text().Story().Text();
        texts.sort();
        EXPECT_EQ(texts, (QStringList{u"1"_s, u"2"_s, u"3"_s})) << p;
    }
}

TEST_F(Batch, AHostFailureEndsTheRunButClosesTheGroupAndGoesBack) {
    for (int p = 1; p <= 3; ++p)
        for (int i = 0; i < 2; ++i)
            rectOn(p, u"r"_s, i * 20.0, 0, i * 20.0 + 10, 10);
    pages(u"1"_s, u"3"_s);
    int rotations = 0;
    draw::internal::ChangeProbe = [&rotations](const QString& change) {
        if (change == u"Rotate" && ++rotations == 3)
            throw draw::HostError(u"旋转失败"_s);
    };
    run(u"设置角度"_s, [](ActionPrameters& p) {
        p.Angle->setText(u"30"_s);
        p.CommandFinish_Click();
    });
    draw::internal::ChangeProbe = {};
    EXPECT_EQ(ui->messages(), QStringList{u"旋转失败"_s});
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    // Page 3's two squares turned before the failure; one undo turns them back.
    int turned = 0;
    for (const Shape& s : layerOf(3).Shapes().All().items())
        turned += s.RotationAngle() == 30;
    EXPECT_EQ(turned, 2);
    doc.Undo();
    for (int p = 1; p <= 3; ++p)
        for (const Shape& s : layerOf(p).Shapes().All().items())
            EXPECT_EQ(s.RotationAngle(), 0);
}

TEST_F(Batch, AFailingBitmapConversionIsNoSuccess) {
    rect(u"r"_s, 0, 0, 10, 10).CreateSelection();
    run(u"转换位图"_s, [](ActionPrameters& p) {
        p.Resolution->setText(u"100000"_s);
        p.CommandFinish_Click();
    });
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().front().contains(u"太大"_s)) << ui->messages().front().toStdString();
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);

    run(u"转换位图"_s, [](ActionPrameters& p) {
        p.Resolution->setText(u"72"_s);
        p.CommandFinish_Click();
    });
    EXPECT_EQ(takeNotices(), QStringList{u"转换位图批量操作完成！"_s});
    EXPECT_EQ(pageShapes().Shapes(1).Type(), 5);
    EXPECT_EQ(pageShapes().Shapes(1).Bitmap().Mode(), 5); // CMYK by default
}

TEST_F(Batch, AltStopsThePowerClipContentsLoopOnThisPageAndTheNext) {
    QList<Shape> containers;
    for (int p = 1; p <= 3; ++p)
        for (int i = 0; i < 2; ++i) {
            Shape c = rectOn(p, u"c"_s, i * 20.0, 0, i * 20.0 + 10, 10);
            rectOn(p, u"content"_s, i * 20.0 + 2, 2, i * 20.0 + 8, 8).AddToPowerClip(c);
            containers << c;
        }
    pages(u"1"_s, u"3"_s);
    // Alt goes down after the first container of page 3 and stays down for page 2; it is
    // up again for page 1.
    int reads = 0;
    platform::SetAltStateSource([&reads] {
        ++reads;
        return reads >= 2 && reads <= 3;
    });
    run(u"删除裁剪框内容"_s);
    auto emptied = [&](int page) {
        int n = 0;
        for (int i = 0; i < 2; ++i)
            n += containers[(page - 1) * 2 + i].PowerClip().IsNull();
        return n;
    };
    EXPECT_EQ(emptied(3), 1);
    EXPECT_EQ(emptied(2), 0);
    EXPECT_EQ(emptied(1), 2);
    // Deleted, not left on the page.
    for (const Shape& s : layerOf(1).Shapes().All().items())
        EXPECT_NE(s.Name(), u"content"_s);
}

TEST_F(Batch, ReplacementPick) {
    const Shape target = rect(u"t"_s, 50, 50, 60, 60);
    const Shape rep = rect(u"rep"_s, -40, 0, -30, 10); // off the page, left of it
    target.CreateSelection();
    const QStringList steps = doc.UndoList();

    // A time-out asks again; an empty box ends the run before the undo group.
    input->timeOut();
    input->timeOut();
    input->area(-100, 200, -90, 210);
    run(u"替换对象"_s);
    EXPECT_EQ(input->requests.size(), 3u);
    for (const auto& r : input->requests) {
        EXPECT_EQ(r.kind, draw::UserInputRequest::Area);
        EXPECT_EQ(r.timeoutSeconds, 10);
        EXPECT_TRUE(r.snap);
        EXPECT_EQ(r.cursorShape, 396);
    }
    EXPECT_EQ(ui->messages(), QStringList{u"没有框选任何对象!"_s});
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(doc.UndoList(), steps);

    // Over several pages the replacements must lie off the page.
    input->area(45, 45, 65, 65);
    pages(u"1"_s, u"3"_s);
    run(u"替换对象"_s);
    EXPECT_EQ(ui->messages().last(), u"多页执行操作时，被选择对象必须位于主页面!"_s);
    EXPECT_EQ(doc.UndoList(), steps);

    // Picked off the page: the target is replaced.
    form->AllPage->click();
    target.CreateSelection();
    input->area(-45, -5, -25, 15);
    run(u"替换对象"_s, [](ActionPrameters& p) {
        p.CheckDelOriShp->setChecked(true);
        p.CommandFinish_Click();
    });
    EXPECT_EQ(takeNotices(), QStringList{u"替换对象批量操作完成！"_s});
    EXPECT_FALSE(target.IsAlive());
    ASSERT_EQ(doc.SelectionRange().Count(), 1);
    const Shape copies = doc.SelectionRange().Shapes(1);
    EXPECT_NEAR(copies.CenterX(), 55, 1e-6);
    EXPECT_NEAR(copies.CenterY(), 55, 1e-6);
    EXPECT_TRUE(rep.IsAlive());
}

// A host that refuses every pick at once, as the document window does while it waits for
// another pick or when the document has none. It gives up after a bound, so that a caller
// that keeps asking fails the test instead of hanging it.
class RefusingInput : public draw::UserInputSource {
public:
    draw::UserInputAnswer request(const draw::Document&, const draw::UserInputRequest&) override {
        if (++asked > 1000)
            throw std::runtime_error("still asking after 1000 refusals");
        draw::UserInputAnswer cancelled;
        cancelled.status = 1;
        return cancelled;
    }
    int asked = 0;
};

TEST_F(Batch, ACancelledPickEndsTheReplacementRun) {
    const Shape target = rect(u"t"_s, 50, 50, 60, 60);
    rect(u"rep"_s, -40, 0, -30, 10);
    const QStringList steps = doc.UndoList();
    // The user's Escape and a host that refuses at once end the run alike: nothing
    // replaced, no group, no notice, and the window back for the next command.
    for (const bool user : {false, true}) {
        SCOPED_TRACE(user ? "Escape" : "refused at once");
        auto refusing = std::make_shared<RefusingInput>();
        if (user) {
            input->cancel();
            // Were the cancel passed over, this empty box would end the run with its
            // message rather than the empty queue timing out for ever.
            input->area(-100, 200, -90, 210);
        } else {
            app.SetUserInputSource(refusing);
        }
        target.CreateSelection();
        EXPECT_NO_THROW(run(u"替换对象"_s));
        EXPECT_EQ(user ? int(input->requests.size()) : refusing->asked, 1);
        EXPECT_TRUE(target.IsAlive());
        EXPECT_EQ(pageShapes().Count(), 2);
        EXPECT_EQ(doc.UndoList(), steps);
        EXPECT_EQ(doc.CommandGroupDepth(), 0);
        EXPECT_TRUE(takeNotices().isEmpty());
        EXPECT_TRUE(ui->messages().isEmpty());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->LabelPro->isHidden());
        app.SetUserInputSource(input);
        input->answers.clear();
    }
}

TEST_F(Batch, TheCloseBoxCancelsTheRun) {
    const Shape r = rect(u"r"_s, 0, 0, 10, 10);
    r.CreateSelection();
    const QStringList steps = doc.UndoList();
    run(u"设置角度"_s, [](ActionPrameters& p) {
        p.Angle->setText(u"45"_s);
        p.close();
    });
    EXPECT_EQ(r.RotationAngle(), 0);
    EXPECT_EQ(doc.UndoList(), steps);
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_TRUE(form->isVisible());
    // Hidden, not unloaded: the next run finds what was typed.
    ASSERT_NE(form->Parameters(), nullptr);
    EXPECT_FALSE(form->Parameters()->isVisible());
    run(u"设置角度"_s, [](ActionPrameters& p) {
        EXPECT_EQ(p.Angle->text(), u"0"_s); // refilled from the selection
        p.Angle->setText(u"45"_s);
        p.CommandFinish_Click();
    });
    EXPECT_EQ(r.RotationAngle(), 45);
}

TEST_F(Batch, StartingARun) {
    const Shape r = rect(u"r"_s, 0, 0, 10, 10);
    r.ApplyUniformFill(draw::Color(draw::ColorValue::rgb(1, 2, 3)));
    form->show();
    // No operation row chosen: nothing runs and the window stays.
    form->Grid2->clearSelection();
    form->CommandDoAction->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(takeNotices().isEmpty());

    // The first row runs from 执行 as from a double-click.
    const Shape clip = rect(u"clip"_s, 20, 0, 40, 20);
    rect(u"inside"_s, 25, 5, 35, 15).AddToPowerClip(clip);
    clip.CreateSelection();
    run(u"删除裁剪框内容"_s);
    EXPECT_TRUE(clip.PowerClip().IsNull());
    EXPECT_EQ(takeNotices(), QStringList{u"删除裁剪框内容批量操作完成！"_s});

    r.CreateSelection();
    form->Grid2_DblClick(row(u"转CMYK"_s), 1);
    EXPECT_TRUE(r.Fill().UniformColor().IsCMYK());
    EXPECT_EQ(takeNotices(), QStringList{u"转CMYK批量操作完成！"_s});
    // A double-click elsewhere hides the window and runs nothing.
    form->Grid2_DblClick(0, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(takeNotices().isEmpty());

    // A page text that is no number ends the run before anything changes.
    const QStringList steps = doc.UndoList();
    pages(u"1"_s, u"x"_s);
    run(u"转RGB"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"类型不匹配"_s});
    EXPECT_EQ(doc.UndoList(), steps);
    EXPECT_TRUE(form->LabelPro->isHidden());
}

} // namespace
