// The action editor: the round trip of every type word through the variable-data window's
// EditActionRow, and the editor's own commands on a host document.
#include "WindowFixture.h"
#include "support/TypedBoxes.h"

#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "common/FlexGrid.h"
#include "vardata/EasyCopyActionList.h"
#include "vardata/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetSelectionRange>
#include <QTextCursor>
#include <QToolButton>
#include <QCoreApplication>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {
enum { kNames = 1, kAction = 2 };

// Runs `act` on the editor once it is shown, then presses its OK.
void AnswerEditor(std::function<void(EasyCopyActionList&)> act, int* shown = nullptr) {
    ModalHook = [act, shown](QDialog& d) {
        auto* editor = qobject_cast<EasyCopyActionList*>(&d);
        ASSERT_NE(editor, nullptr);
        if (shown)
            ++*shown;
        if (act)
            act(*editor);
        editor->CommandOK->click();
    };
}
} // namespace

TEST_F(WindowFixture, EditActionRowRoundTripsEveryTypeWord) {
    const draw::Shape label = text("Label", "Dear XXX", 0, 0);
    const draw::Shape box = rect("Box", 20, 0, 40, 10);
    makeTemplate({label, box});
    struct Case {
        QString names, action;
        int mode, kind;
        std::function<void(EasyCopyActionList&)> check;
    };
    const QString preview = QStringLiteral("/9j/4AAQ");
    const std::vector<Case> cases = {
        {"Label", "可变文本,XXX,A | 60,0,1", 0, 0,
         [](EasyCopyActionList& e) {
             EXPECT_EQ(e.Story->toPlainText(), "Dear XXX");
             EXPECT_EQ(e.GridText->CellText(1, 1), "XXX");
             EXPECT_EQ(e.SizeWH[0]->text(), "60");
             EXPECT_FALSE(e.CheckSizeLimit[2]->isHidden());
         }},
        {"Box", "可变位图,B,嵌入图,外包", 0, 1,
         [](EasyCopyActionList& e) { EXPECT_EQ(e.ComboScaleBMP->currentText(), "外包"); }},
        {"Box", "二维码,C,CMYK|0|0|0|100,3,2,4,ANSI", 0, 2,
         [](EasyCopyActionList& e) {
             EXPECT_EQ(e.ComboCodeType->currentText(), "QRCode");
             EXPECT_EQ(e.CodeColor->text(), "CMYK,0,0,0,100");
             EXPECT_EQ(e.QRSetCombo[1]->currentText(), "M - 15%");
             EXPECT_EQ(e.QRSetCombo[2]->currentText(), "3");
         }},
        {"Box", "条形码,D,Code39,", 0, 2,
         [](EasyCopyActionList& e) { EXPECT_EQ(e.ComboCodeType->currentText(), "Code39"); }},
        {"Box", "CDR对象,E," + preview + ",12,13", 0, 3,
         [](EasyCopyActionList& e) { EXPECT_EQ(e.ShpRngIDStr->text(), "12,13"); }},
        {"Box", "改变尺寸,1,3,1.5,---,,9,,9,0.5\r\n改变角度,A", 1, -1,
         [](EasyCopyActionList& e) {
             EXPECT_EQ(e.Grid1->Rows(), 3);
             // The first line's fields are shown.
             EXPECT_TRUE(e.OptionPropertyType[0]->isChecked());
             EXPECT_TRUE(e.OptionSetSizeMode[1]->isChecked());
             EXPECT_TRUE(e.SizeChgRefPoint[3]->isChecked());
             EXPECT_EQ(e.TWidth->currentText(), "1.5");
         }},
        {"Box", "改变位置,Label,3,7,1,0.5,---", 1, -1,
         [](EasyCopyActionList& e) {
             EXPECT_EQ(e.RefStaticID->text(), "Label");
             EXPECT_TRUE(e.PosChgDesPoint[7]->isChecked());
             // A text element previews as its text.
             EXPECT_FALSE(e.LabelRefPos->isHidden());
             EXPECT_EQ(e.LabelRefPos->text(), "Dear XXX");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        m().SetActionRows({{c.names, c.action}});
        int shown = 0;
        AnswerEditor(
            [&](EasyCopyActionList& e) {
                EXPECT_EQ(e.ActionType(), c.mode);
                if (c.kind >= 0) {
                    EXPECT_EQ(e.DataType(), c.kind);
                }
                EXPECT_EQ(e.ShpNameStr, c.names);
                c.check(e);
            },
            &shown);
        w->GridAction_DblClick(1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(actions(kAction), QStringList({c.action}));
    }
}

TEST_F(WindowFixture, EditActionRowWritesTheEditorsChoice) {
    makeTemplate({rect("Box", 0, 0, 20, 10)});
    m().SetActionRows({{"Box", "可变位图,B,嵌入图,外包"}, {"", ""}});
    AnswerEditor([](EasyCopyActionList& e) { e.ComboBitmapData->setEditText("Z"); });
    w->GridAction_DblClick(1);
    EXPECT_EQ(actions(kAction)[0], "可变位图,Z,嵌入图,外包");
    EXPECT_TRUE(currentEntry().contains(QStringLiteral("Box\t可变位图,Z,嵌入图,外包")));
    // A new row without elements opens nothing.
    int shown = 0;
    AnswerEditor({}, &shown);
    w->GridAction_DblClick(2);
    EXPECT_EQ(shown, 0);
}

TEST_F(WindowFixture, FailingDecoderLeavesTheRowAsItWas) {
    makeTemplate({rect("Box", 0, 0, 20, 10)});
    for (const QString& bad : {QStringLiteral("二维码,C,,0"), QStringLiteral("可变位图,B"),
                               QStringLiteral("可变文本,XXX"), QStringLiteral("二维码,C,,0,9,0,UTF-8")}) {
        m().SetActionRows({{"Box", bad}});
        int shown = 0;
        AnswerEditor({}, &shown);
        w->GridAction_DblClick(1);
        EXPECT_EQ(shown, 0) << bad.toStdString();
        EXPECT_EQ(actions(kAction), QStringList({bad}));
    }
}

// ---- The editor on its own ----

namespace {
class EditorFixture : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        editor = std::make_unique<EasyCopyActionList>();
        editor->ModlCDRDOC = doc;
    }
    void TearDown() override {
        editor.reset();
        TemplateFixture::TearDown();
    }
    void selectGridRows(FlexGrid* g, const QList<int>& rows) {
        g->setSelectionMode(QAbstractItemView::MultiSelection);
        g->clearSelection();
        for (int r : rows)
            g->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, g->Cols() - 1), true);
    }
    QStringList ranges() const {
        QStringList out;
        for (int r = 1; r < editor->GridText->Rows(); ++r)
            out << editor->GridText->CellText(r, 1);
        return out;
    }
    std::unique_ptr<EasyCopyActionList> editor;
};
} // namespace

TEST_F(EditorFixture, LoadsWithItsDefaults) {
    EXPECT_EQ(editor->windowTitle(), "对象属性变化");
    EXPECT_EQ(editor->ActionType(), 0);
    EXPECT_EQ(editor->DataType(), 0);
    EXPECT_FALSE(editor->FrameText->isHidden());
    EXPECT_TRUE(editor->FrameChangeProperty->isHidden());
    EXPECT_EQ(editor->QRSetCombo[0]->currentText(), "Automatic");
    EXPECT_EQ(editor->QRSetCombo[1]->currentText(), "L - 7%");
    EXPECT_EQ(editor->QRSetCombo[3]->currentText(), "UTF-8");
    EXPECT_TRUE(editor->ComboBitmapType->currentText().isEmpty());
    EXPECT_EQ(editor->TWidth->currentText(), "0");
    EXPECT_EQ(editor->SizeGap->text(), "0.5");
    for (QToolButton* const* group : {editor->SizeChgRefPoint, editor->PosChgRefPoint, editor->PosChgDesPoint})
        EXPECT_TRUE(group[9]->isChecked());
    EXPECT_TRUE(editor->CheckSizeLimit[2]->isHidden());
    EXPECT_EQ(editor->GridText->CellText(0, 1), "变量");
    EXPECT_EQ(editor->Grid1->CellText(0, 1), "动作参数");
    EXPECT_EQ(editor->EncodeStoryRange(), "");
    EXPECT_EQ(editor->EncodeCodeData(), "条形码,,,");
    editor->ComboCodeType->setEditText("QRCode");
    EXPECT_EQ(editor->EncodeCodeData(), "二维码,,,0,1,0,UTF-8");
    const QSize size = editor->sizeHint();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);
}

TEST_F(EditorFixture, PointButtonsLieInTheHostsNumbering) {
    editor->SetActionType(1);
    editor->show();
    QCoreApplication::processEvents();
    // Top row 3, 2, 1; middle 4, 9, 8; bottom 5, 6, 7.
    const int order[3][3] = {{3, 2, 1}, {4, 9, 8}, {5, 6, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c + 1 < 3; ++c) {
            const QToolButton* left = editor->SizeChgRefPoint[order[r][c]];
            const QToolButton* right = editor->SizeChgRefPoint[order[r][c + 1]];
            EXPECT_EQ(left->y(), right->y());
            EXPECT_LT(left->x(), right->x());
        }
    EXPECT_LT(editor->SizeChgRefPoint[2]->y(), editor->SizeChgRefPoint[9]->y());
    EXPECT_LT(editor->SizeChgRefPoint[9]->y(), editor->SizeChgRefPoint[6]->y());
}

TEST_F(EditorFixture, TextRangesLimitsAndTheRowCheck) {
    editor->Story->setPlainText("Hello\nWorld");
    // Nothing selected: the whole story, its line break as the host writes it.
    editor->CommandSetRange_Click();
    EXPECT_EQ(ranges(), QStringList({"Hello\rWorld"}));
    QTextCursor cursor = editor->Story->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->Story->setTextCursor(cursor);
    editor->CommandSetRange_Click();
    editor->CommandSetRange_Click();
    EXPECT_EQ(ui->messages(), QStringList({"出现重合变量！"}));
    EXPECT_EQ(ranges(), QStringList({"Hello\rWorld", "World"}));

    // OK checks every range's column, row by row.
    ui->calls.clear();
    editor->GridText->SetCellText(2, 2, "B");
    editor->CommandOK_Click();
    EXPECT_EQ(ui->messages(), QStringList({"第1行未绑定可变文本区间对应Excel/WPS数据列"}));
    EXPECT_NE(editor->result(), QDialog::Accepted);
    editor->GridText->SetCellText(1, 2, "A");
    editor->CommandOK_Click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);

    // "清": the selected rows, or all of them.
    editor->Story->setPlainText("third");
    editor->CommandSetRange_Click();
    selectGridRows(editor->GridText, {1, 3});
    editor->CommandDelTxt_Click();
    EXPECT_EQ(ranges(), QStringList({"World"}));
    editor->GridText->clearSelection();
    editor->CommandDelTxt_Click();
    EXPECT_TRUE(ranges().isEmpty());

    // Limits: the deform box shows while either limit is ticked; the numbers are filtered.
    editor->CheckSizeLimit[0]->click();
    EXPECT_FALSE(editor->SizeWH[0]->isHidden());
    EXPECT_TRUE(editor->SizeWH[1]->isHidden());
    EXPECT_FALSE(editor->CheckSizeLimit[2]->isHidden());
    struct Limit {
        QString typed, shown;
    };
    for (const Limit& l : {Limit{"-25", "25"}, Limit{"0", "10"}, Limit{"12.5", "12.5"}, Limit{"-0", "10"}}) {
        editor->SizeWH[0]->setText(l.typed);
        EXPECT_EQ(editor->SizeWH[0]->text(), l.shown) << l.typed.toStdString();
    }
    editor->CheckSizeLimit[0]->click();
    EXPECT_TRUE(editor->CheckSizeLimit[2]->isHidden());
}

// The limit boxes key by key: what is typed stays until the box is left, then no minus,
// one point, and 0 or less as 10. OK reads the limit the box's rule leaves.
TEST_F(EditorFixture, LimitsTypedKeyByKeyAreFilteredWhenLeft) {
    ASSERT_TRUE(ShowActive(editor.get()));
    editor->CheckSizeLimit[0]->click();
    struct Case {
        Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {{0, true, "25"}, Leave::Stay, "25", "25"},
        {{2, false, "6"}, Leave::Tab, "6", "6"},
        {{0, true, "-25"}, Leave::Tab, "-25", "25"},
        {{0, true, "0"}, Leave::Tab, "0", "10"},
        {{0, true, "0.5"}, Leave::Tab, "0.5", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        editor->SizeWH[0]->setText("20");
        TypeInto(editor->SizeWH[0], c.typing);
        EXPECT_EQ(editor->SizeWH[0]->text(), c.typed);
        LeaveBox(editor->SizeWH[0], c.leave);
        EXPECT_EQ(editor->SizeWH[0]->text(), c.left);
    }
    // OK pressed without leaving the box (Enter's default button) reads the limit by its
    // rule: an emptied box is 10.
    editor->OptionActionType[1]->click();
    TypeInto(editor->SizeWH[0], {4, false, {}});
    editor->CommandOK_Click();
    EXPECT_EQ(editor->SizeWH[0]->text(), "10");
    EXPECT_EQ(editor->Choices().SizeWH[0], "10");
}

TEST_F(EditorFixture, OkChecksOfPicturesCodesAndObjects) {
    struct Case {
        int kind;
        std::function<void()> fill;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {1, [] {}, {"请绑定可变位图对应Excel/WPS数据列！"}},
        {1, [&] { editor->ComboBitmapData->setEditText("A"); }, {"请设置位图导入方式！"}},
        {1, [&] { editor->ComboBitmapType->setEditText("嵌入图"); }, {"请设置位图缩放方式！"}},
        {2, [] {}, {"请设置条形码类型！"}},
        {2, [&] { editor->ComboCodeType->setEditText("Code39"); }, {"请设置二维码/条形码对应Excel/WPS数据列！"}},
        {3, [] {}, {"请绑定对应Excel/WPS列！", "请绑定对应Excel/WPS列！"}},
        {3, [&] { editor->ComboCDRShape->setEditText("C"); }, {"请绑定对应Excel/WPS列！"}},
    };
    for (const Case& c : cases) {
        ui->calls.clear();
        editor->SetDataType(c.kind);
        c.fill();
        editor->CommandOK_Click();
        EXPECT_EQ(ui->messages(), c.messages);
        EXPECT_NE(editor->result(), QDialog::Accepted);
    }
    // The property mode passes unchecked.
    editor->SetActionType(1);
    editor->CommandOK_Click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
}

TEST_F(EditorFixture, PropertyLinesOneOfEachTypeAndPutBackOnClick) {
    editor->SetActionType(1);
    editor->SizeChgRefPoint[1]->click();
    editor->TWidth->setEditText("50");
    editor->CommandAddAction_Click();
    editor->TWidth->setEditText("60");
    editor->CommandAddAction_Click();
    // A position line needs its reference.
    editor->SetPropertyType(1);
    editor->CommandAddAction_Click();
    editor->SetPropertyType(2);
    editor->ComboAngle->setEditText("C");
    editor->CommandAddAction_Click();
    EXPECT_EQ(editor->EncodeActionStr(), "改变尺寸,0,1,50,0,,9,,9,0.5\r\n改变角度,C");

    editor->TWidth->setEditText("1");
    editor->Grid1_Click(1);
    EXPECT_EQ(editor->PropertyType(), 0);
    EXPECT_EQ(editor->TWidth->currentText(), "50");
    EXPECT_TRUE(editor->SizeChgRefPoint[1]->isChecked());

    editor->Grid1->clearSelection();
    editor->CommandDel_Click();
    EXPECT_EQ(editor->Grid1->Rows(), 3);
    editor->Grid1->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 1), true);
    editor->CommandDel_Click();
    EXPECT_EQ(editor->EncodeActionStr(), "改变角度,C");
}

TEST_F(EditorFixture, ReferencePickersShowTextOrPicture) {
    struct Case {
        QString story, label;
    };
    for (const Case& c : {Case{"123456789", "123456789"}, Case{"1234567890", "1234567890……"},
                          Case{"一二三四五六七八九十百", "一二三四五六七八九十……"}}) {
        const draw::Shape t = text("Ref", c.story, 0, 0);
        t.CreateSelection();
        editor->CommandAssignRefShape_Click();
        EXPECT_EQ(editor->RefStaticID->text(), "Ref");
        EXPECT_FALSE(editor->LabelRefPos->isHidden());
        EXPECT_EQ(editor->LabelRefPos->text(), c.label);
        t.Delete();
    }
    // A picture preview replaces the text of the same box.
    const draw::Shape r = rect("Frame", 0, 0, 40, 20);
    r.CreateSelection();
    editor->CommandAssignRefShape_Click();
    EXPECT_EQ(editor->RefStaticID->text(), "Frame");
    EXPECT_TRUE(editor->LabelRefPos->isHidden());
    ASSERT_FALSE(editor->Picture1->pixmap().isNull());
    // Nothing selected: the window says so and keeps the name.
    doc.ClearSelection();
    editor->CommandSizeRef_Click(1);
    EXPECT_EQ(ui->messages(), QStringList({"请先选中参考对象"}));
    EXPECT_TRUE(editor->RefSizeShpB->text().isEmpty());
    editor->CommandAddAction_Click();
    editor->SetPropertyType(1);
    editor->CommandAddAction_Click();
    EXPECT_EQ(editor->EncodeActionStr(), "改变尺寸,0,9,0,0,,9,,9,0.5\r\n改变位置,Frame,9,9,0,0,0");
}

TEST_F(EditorFixture, ColourPickTakesTheFirstFilledShape) {
    const draw::Shape plain = layer.CreateRectangle(0, 10, 10, 0);
    plain.ApplyNoFill();
    const draw::Shape fountain = layer.CreateRectangle(20, 10, 30, 0);
    draw::Color start, end;
    start.CMYKAssign(10, 20, 30, 40);
    end.CMYKAssign(0, 0, 0, 0);
    fountain.Fill().ApplyFountainFill(start, end);
    doc.ClearSelection();
    plain.AddToSelection();
    fountain.AddToSelection();
    editor->CommandGetColor_Click();
    EXPECT_EQ(editor->CodeColor->text(), start.ToString());
    // Nothing selected: nothing changes.
    doc.ClearSelection();
    editor->CodeColor->setText("x");
    editor->CommandGetColor_Click();
    EXPECT_EQ(editor->CodeColor->text(), "x");
}

TEST_F(EditorFixture, DocumentObjectsNumberedTopRowFirstWithoutTheElement) {
    const draw::Shape element = rect("Slot", 100, 100, 120, 120);
    const draw::Shape bottomRight = rect("d", 30, 0, 40, 10);
    const draw::Shape topLeft = rect("a", 0, 30, 10, 40);
    const draw::Shape bottomLeft = rect("c", 0, 0, 10, 10);
    const draw::Shape topRight = rect("b", 30, 30, 40, 40);
    editor->ShpNameStr = "Slot";
    select({element, bottomRight, topLeft, bottomLeft, topRight});
    editor->CommandApplytoShape_Click();
    const QStringList ids = {QString::number(topLeft.StaticID()), QString::number(topRight.StaticID()),
                             QString::number(bottomLeft.StaticID()), QString::number(bottomRight.StaticID())};
    EXPECT_EQ(editor->ShpRngIDStr->text(), ids.join(','));
    EXPECT_EQ(ui->messages(), QStringList({"成功按当前顺序圈定CDR对象作为可变数据!"}));
    EXPECT_FALSE(editor->CDRShapePicBase64.isEmpty());
    const QImage preview = QImage::fromData(QByteArray::fromBase64(editor->CDRShapePicBase64.toLatin1()));
    EXPECT_EQ(std::max(preview.width(), preview.height()), 80);

    ui->calls.clear();
    select({element});
    editor->CommandApplytoShape_Click();
    EXPECT_EQ(ui->messages(), QStringList({"未选定CDR对象作为可变数据!"}));
    EXPECT_EQ(editor->ShpRngIDStr->text(), ids.join(','));
}
