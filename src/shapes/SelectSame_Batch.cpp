// The batch page of the select-same window: the page range, starting a run, the page
// loop of a run and the parameters dialog it reads.
#include "platform/core/FailureText.h"
#include "shapes/SelectSame.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_GroupFunctions.h"
#include "common/B_Math.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "shapes/ActionPrameters.h"
#include "shapes/BatchArgs.h"
#include "shapes/C_ResizeReplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The width, in twips, of the progress label while the replacement prompt is shown;
// ShowRunProgress passes the same width to ShowBatchProgress, so both uses match.
constexpr qint32 kProgressTwips = 4575;

// Operations that work on the whole page whether anything is selected or not.
bool worksOnWholePage(int op) { return op == 20 || op == 21 || op == 22 || op == 23; }

// The description of a failure as the user reads it.
QString describe(const std::exception& e) { return platform::UserText(e); }

// Makes the page active again however the run ends.
class PageBack {
public:
    // Holds the document and the 1-based index of the page to make active again; nothing is
    // activated until Now or destruction.
    PageBack(const draw::Document& doc, qint32 index) : m_doc(doc), m_index(index) {}
    // Runs when a host failure leaves the run's scope before Now. Errors are swallowed because a
    // throw from a destructor during unwinding would end the program, and the caller must still
    // see the first failure.
    ~PageBack() {
        if (!m_done)
            platform::IgnoreErrors([this] { m_doc.Pages(m_index).Activate(); });
    }
    // The normal end of a run, where a failure to activate the page goes to the caller. m_done is
    // set first so that the destructor does not try a throwing Activate a second time.
    void Now() {
        m_done = true;
        m_doc.Pages(m_index).Activate();
    }

private:
    draw::Document m_doc;
    qint32 m_index;
    // Set by Now; the destructor acts only while it is false.
    bool m_done = false;
};

} // namespace

// SetRows(1) keeps only the header row, so a refill replaces the list instead of adding to it.
// AddItem appends in the order of BatchOperationNames, so row 1 holds the first operation, and the
// handlers treat any row from 1 up as an operation.
void SelectSame::FillOperationList() {
    Grid2->SetRows(1);
    for (const QString& name : BatchOperationNames())
        Grid2->AddItem(name);
}

void SelectSame::AllPage_Click() {
    // Busy is checked because the clear and setEditText calls below fire the page lists' own
    // handlers, which must not refilter while this one fills them.
    if (Busy || !CheckAppRun(true))
        return;
    Busy = true;
    const bool on = AllPage->isChecked();
    for (QComboBox* list : ComboPage) {
        list->setEnabled(on);
        list->clear();
    }
    if (on) {
        int pages = 0;
        // A failing page count is ignored and leaves pages at 0: the lists stay empty, with "1" as
        // from and "0" as to. With 3 pages, both lists hold 1, 2, 3, from shows "1" and to shows
        // "3".
        platform::IgnoreErrors([&] { pages = CDRActiveDoc.PageCount(); });
        for (QComboBox* list : ComboPage)
            for (int i = 1; i <= pages; ++i)
                list->addItem(QString::number(i));
        ComboPage[0]->setEditText(u"1"_s);
        ComboPage[1]->setEditText(QString::number(pages));
    } else {
        // Unticked, the lists are disabled and both read "1"; StartRun then ignores them and uses
        // the active page.
        for (QComboBox* list : ComboPage)
            list->setEditText(u"1"_s);
    }
    Busy = false;
}

void SelectSame::ComboPage_Click(int Index) {
    // Busy also stops the re-entry caused by setEditText below.
    if (Busy || Index < 0 || Index > 1)
        return;
    Busy = true;
    QComboBox* list = ComboPage[size_t(Index)];
    const QString text = list->currentText();
    // An emptied list shows "1"; any other text passes through FilterNumberText before it is
    // written back.
    list->setEditText(text.isEmpty() ? u"1"_s : FilterNumberText(text, false, false));
    // The two texts are compared as whole numbers, and to is raised to from when it is lower: from
    // "5" with to "3" makes to "5". A text that toLongLong cannot read counts as 0.
    if (ComboPage[1]->currentText().toLongLong() < ComboPage[0]->currentText().toLongLong())
        ComboPage[1]->setEditText(ComboPage[0]->currentText());
    Busy = false;
}

void SelectSame::CommandDoAction_Click() {
    const QList<QTableWidgetSelectionRange> chosen = Grid2->selectedRanges();
    // With several selected ranges, the topmost row of all of them is taken; with none, row stays
    // -1 and the check below returns.
    int row = chosen.isEmpty() ? -1 : chosen.front().topRow();
    for (const auto& r : chosen)
        row = std::min(row, r.topRow());
    // Without an operation row there is nothing to run: the window stays as it is.
    if (row < 1 || row >= Grid2->Rows())
        return;
    // The window is hidden before the run so it does not cover the pages; RunBatchOperation shows
    // it again right after the parameters dialog.
    hide();
    StartRun(Grid2->CellText(row, 1));
}

void SelectSame::Grid2_DblClick(int Row, int Col) {
    // The hide comes first for any cell, so a double-click on the header row or on a column other
    // than 1 leaves the window hidden without a run.
    hide();
    if (Row >= 1 && Row < Grid2->Rows() && Col == 1)
        StartRun(Grid2->CellText(Row, 1));
}

void SelectSame::StartRun(const QString& Name) {
    if (Name.isEmpty() || !CheckAppRun(true))
        return;
    try {
        // Without 页面范围从 ticked, both ends are the active page, so the loop in RunBatchOperation
        // runs once and keeps the user's selection.
        const qint32 current = CDRActiveDoc.ActivePage().Index();
        qint32 last = current, first = current;
        if (AllPage->isChecked()) {
            last = TextToWhole(ComboPage[1]->currentText());
            first = TextToWhole(ComboPage[0]->currentText());
        }
        // A page number below 1 becomes 1; no upper bound is applied here.
        last = std::max(last, 1);
        first = std::max(first, 1);
        // The completion message appears only when the run took place; a closed dialog or an ended
        // pick returns false without a message here.
        if (RunBatchOperation(Name, current, last, first))
            ShowInfoMessage(Name + u"批量操作完成！"_s, 1);
    } catch (const std::exception& e) {
        // Host failures from the run arrive with the undo group closed and the start page active;
        // they are shown as a message box instead of leaving the handler.
        platform::ui().MsgBox(describe(e));
    }
    LabelPro->hide();
}

bool SelectSame::RunBatchOperation(const QString& Name, qint32 CurrentPage, qint32 LastPage, qint32 FirstPage) {
    // The window is shown again whatever the dialog's answer, so a cancelled run does not leave it
    // hidden.
    const bool accepted = PreparePara(Name);
    show();
    if (!accepted)
        return false;
    const BatchArgs args = ReadBatchArgs(Name);
    // Operation 6 reads the replacement settings in ReadBatchArgs. Its shapes must be in
    // ReplaceRange before any page is touched, and a failed pick ends the run with nothing
    // changed.
    if (args.Operation == 6 && !PickReplacements(LastPage, FirstPage))
        return false;
    const draw::Document doc = CDRActiveDoc;
    // The label starts empty and zero wide, so the progress shown during the run begins from
    // nothing.
    LabelPro->clear();
    LabelPro->resize(0, LabelPro->height());
    LabelPro->show();
    {
        // The group opens before PageBack, so on a failure PageBack is destroyed first and the
        // start page is activated before the undo step closes. On success, back.Now also runs
        // inside the group.
        CDRCommandGroup group(Name);
        PageBack back(doc, CurrentPage);
        // Pages are visited from LastPage down to FirstPage: Last 3 and First 1 visit pages 3, 2,
        // 1. A FirstPage above LastPage visits none.
        for (qint32 i = LastPage; i >= FirstPage; --i) {
            // Only a range of more than one page activates each page and selects all its shapes; a
            // single-page run works on the selection the user already has.
            if (FirstPage < LastPage) {
                const draw::Page page = doc.Pages(i);
                page.Activate();
                page.Shapes().All().CreateSelection();
            }
            // With OptionDoSel[0] ticked, the query narrows the working selection. When the query
            // finds nothing, SelectByQuery leaves the selection as it was.
            if (OptionDoSel[0]->isChecked())
                SelectByQuery();
            const draw::ShapeRange work = doc.SelectionRange();
            // A page with an empty working range is skipped, except for operations 20 to 23, which
            // work on the whole page.
            if (work.Count() == 0 && !worksOnWholePage(args.Operation))
                continue;
            RunOperationOnPage(args, work);
        }
        back.Now();
        group.End();
    }
    LabelPro->hide();
    return true;
}

bool SelectSame::PickReplacements(qint32 LastPage, qint32 FirstPage) {
    // The prompt uses the progress label, made wide enough for the text, while the host waits for
    // a drag.
    LabelPro->setText(u"请选择用于替换的对象！这些对象必须位于页面范围外"_s);
    LabelPro->resize(platform::TwipsToPixels(kProgressTwips), LabelPro->height());
    LabelPro->show();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int shift = 0;
    // Only the time-out asks again: the user may still be looking for the shapes. A
    // cancel ends the run, whether the user pressed Escape or the host refused at once
    // (its view already waits for another pick, or the document has no window); asking
    // again then would never end and would keep the program from its events.
    int answer = 0;
    while ((answer = CDRActiveDoc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396)) == 2) {
    }
    if (answer != 0) {
        LabelPro->clear();
        return false;
    }
    // The corners come in either order, depending on the drag direction; sorting them gives the
    // same search box whichever way the user dragged.
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double bottom = std::min(y1, y2), top = std::max(y1, y2);
    LabelPro->clear();
    const draw::Page page = CDRActiveDoc.ActivePage();
    // Only shapes of the active page are searched; the result stays in ReplaceRange for the page
    // steps of the run.
    ReplaceRange = FindShapesInBox(page.Shapes().All(), left, top, right, bottom, true, false);
    if (ReplaceRange.Count() == 0) {
        platform::ui().MsgBox(u"没有框选任何对象!"_s);
        return false;
    }
    // apart is true when the box lies entirely beyond one side of the page: a box from x 250 to
    // 300 on a page whose RightX is 210 is apart.
    const bool apart = right < page.LeftX() || left > page.RightX() || top < page.BottomY() || bottom > page.TopY();
    // Only a multi-page run with 页面范围从 ticked requires the picked shapes to lie off the page; a
    // single-page run accepts them on it.
    if (FirstPage < LastPage && AllPage->isChecked() && !apart) {
        platform::ui().MsgBox(u"多页执行操作时，被选择对象必须位于主页面!"_s);
        return false;
    }
    return true;
}

bool SelectSame::PreparePara(const QString& Method) {
    // The dialog is made once and reused, so fields not reset below keep their values from the
    // previous run.
    if (!m_parameters)
        m_parameters = new ActionPrameters;
    ActionPrameters* p = m_parameters;
    // Every settings frame is hidden first so that only the chosen operation's frame shows.
    // FrameRefPoint is not among them and is handled per operation.
    for (QWidget* frame : std::initializer_list<QWidget*>{p->FrameChangeSize, p->FrameConvertBMP, p->FrameSetSize,
                                                          p->FrameRotate, p->FrameRect, p->FrameRandomColor,
                                                          p->FrameSubstituteShapes, p->FrameNumbering})
        frame->hide();
    p->Method = Method;
    // The dialog opens at the window's own position.
    p->move(pos());
    bool shown = true;
    if (Method == u"图片置入裁剪框") {
        p->FrameChangeSize->show();
        p->OptionSetSizeMode[0]->setChecked(true);
        p->OptionSetSizeMode_Click(0);
        p->FrameSetSize->show();
        p->FrameRefPoint->hide();
    } else if (Method == u"转换位图" || Method == u"转换裁剪框内部位图") {
        p->FrameConvertBMP->show();
        p->CheckAntiAliasing->setChecked(true);
        p->CheckICC->setChecked(true);
        p->ColorMode->clear();
        p->ColorMode->addItems({u"RGB"_s, u"CMYK"_s, u"灰度"_s, u"黑白"_s, u"16色"_s, u"调色板"_s});
        p->ColorMode->setEditText(u"CMYK"_s);
        p->CheckOverprintBlack->hide();
        p->Overprintblacklimit->hide();
    } else if (Method == u"统一尺寸") {
        p->FrameSetSize->show();
        p->CommandGetsize_Click();
        p->OptionScale[0]->setChecked(true);
        p->OptionScale_Click(0);
        p->FrameChangeSize->show();
        // The anchor is this operation's own setting: a frame hidden for the pictures
        // would otherwise stay hidden for it.
        p->FrameRefPoint->show();
        p->OptionSetSizeMode[0]->setChecked(true);
        p->OptionSetSizeMode_Click(0);
    } else if (Method == u"设置角度") {
        p->FrameRotate->show();
        p->CommandGetRotation_Click();
    } else if (Method == u"设置矩形角半径") {
        p->FrameRect->show();
        // This operation offers round corners only: the type list is set to 圆角 and disabled, while
        // 圆角/扇形角/倒角 refills and enables it.
        p->CornerType->setEditText(u"圆角"_s);
        p->CornerType->setEnabled(false);
    } else if (Method == u"圆角/扇形角/倒角") {
        p->FrameRect->show();
        p->CornerType->clear();
        p->CornerType->addItems({u"圆角"_s, u"扇形角"_s, u"倒角"_s});
        p->CornerType->setEditText(u"圆角"_s);
        p->CornerType->setEnabled(true);
    } else if (Method == u"随机颜色") {
        p->FrameRandomColor->show();
    } else if (Method == u"替换对象") {
        p->FrameSubstituteShapes->show();
        p->OptionChangeSize[1]->setChecked(true);
        p->OptionScanMethod[1]->setChecked(true);
        p->OptionScanMethod_Click(1);
        p->OptionRandom[1]->setChecked(true);
    } else if (Method == u"顺序编号") {
        p->FrameNumbering->show();
        p->TextPosition->clear();
        p->TextPosition->addItems({u"左侧创建文本"_s, u"右侧创建文本"_s, u"中间创建文本"_s});
        p->TextPosition->setEditText(u"左侧创建文本"_s);
    } else {
        // An operation not named here has no settings and counts as accepted without a dialog.
        shown = false;
    }
    const bool accepted = shown ? p->ShowModal() : true;
    SetFormTopMost(p, false);
    return accepted;
}

BatchArgs SelectSame::ReadBatchArgs(const QString& Name) const {
    // Name, number and recursion are always filled; every other field keeps BatchArgs's default
    // unless the operation's case below sets it.
    BatchArgs a;
    a.Name = Name;
    a.Operation = BatchOperationNumber(Name);
    // Recursion comes from CheckGroup[0], not from the 检查群组 box CheckGroup[1].
    a.Recursive = CheckGroup[0]->isChecked();
    const ActionPrameters* p = m_parameters;
    // Before the first PreparePara there is no dialog to read.
    if (!p)
        return a;
    switch (a.Operation) {
    case 3:
    case 7: {
        const bool resize = a.Operation == 7;
        a.AutoRotate = p->CheckAutoRotate->isChecked();
        // Only operation 7 takes the anchor from the dialog; operation 3 gets 0.
        a.Anchor = resize ? p->RefP : 0;
        const int option = ActionPrameters::Chosen(p->OptionScale);
        // An empty box reads as 0 instead of going through TextToNumber.
        auto value = [](const QLineEdit* box) { return box->text().isEmpty() ? 0.0 : TextToNumber(box->text()); };
        // In factor mode, the scale option picks which boxes become factors: option 4 with width
        // "2" gives FactorX 2 and FactorY 1.
        if (p->OptionSetSizeMode[1]->isChecked()) {
            a.SizeMode = u"给定缩放系数"_s;
            const double w = value(p->TWidth), h = value(p->THeight);
            switch (option) {
            case 0: a.FactorX = a.FactorY = w; break;
            case 1: a.FactorX = a.FactorY = h; break;
            case 4: a.FactorX = w, a.FactorY = 1; break;
            case 5: a.FactorX = 1, a.FactorY = h; break;
            case 6: a.FactorX = w, a.FactorY = h; break;
            default:
                // 内嵌等比 and 外包等比 give no factors: pictures still fit their frames by
                // the option, the sizes of 统一尺寸 stay as they are.
                if (!resize)
                    a.SizeMode = option == 2 ? u"内嵌"_s : u"外包"_s;
                break;
            }
        } else {
            // In size mode, the option indexes the seven mode names: option 2 gives 内嵌, and no
            // chosen option (-1) gives an empty mode.
            a.TargetWidth = value(p->TWidth);
            a.TargetHeight = value(p->THeight);
            const char16_t* modes[] = {u"等宽等比缩放", u"等高等比缩放", u"内嵌", u"外包", u"变宽", u"变高", u"变形缩放"};
            a.SizeMode = option >= 0 ? QString::fromUtf16(modes[option]) : QString();
        }
        break;
    }
    case 4:
    case 5:
        a.ImageType = ImageTypeOfColorMode(p->ColorMode->currentText());
        a.Dithered = p->CheckDithered->isChecked();
        a.Transparent = p->CheckTransparent->isChecked();
        a.Resolution = TextToWhole(p->Resolution->text());
        a.AntiAliasing = p->CheckAntiAliasing->isChecked() ? 1 : 0;
        a.UseColorProfile = p->CheckICC->isChecked();
        a.AlwaysOverprintBlack = p->CheckOverprintBlack->isChecked();
        a.OverprintBlackLimit = TextToWhole(p->Overprintblacklimit->text());
        break;
    case 6: {
        const char16_t* modes[] = {u"变形缩放", u"内嵌", u"外包"};
        const int option = ActionPrameters::Chosen(p->OptionChangeSize);
        // The replacement fit follows OptionChangeSize: 0 gives 变形缩放, 1 内嵌, 2 外包, and no choice an
        // empty mode.
        a.ReplaceMode = option >= 0 ? QString::fromUtf16(modes[option]) : QString();
        a.Random = p->OptionRandom[0]->isChecked();
        a.DeleteTargets = p->CheckDelOriShp->isChecked();
        a.Rotate = p->CheckRotate->isChecked();
        a.AlongPaths = p->OptionScanMethod[0]->isChecked();
        a.EqualGap = p->OptionDistribute[1]->isChecked();
        // The gap is read only for placement along paths; otherwise it keeps its default.
        if (a.AlongPaths)
            a.Gap = p->TextGap->text().isEmpty() ? 0 : TextToNumber(p->TextGap->text());
        break;
    }
    case 8: a.Angle = TextToNumber(p->Angle->text()); break;
    case 11:
    case 12:
        // The radius is read as a whole number for both corner operations.
        a.Radius = TextToWhole(p->CornerRound->text());
        a.CornerKind = p->CornerType->currentText();
        break;
    case 18:
        // Four whole-number colour components are read in the order of TextCor's boxes, with the
        // tolerance from CorRC.
        a.Colors.C = TextToWhole(p->TextCor[0]->text());
        a.Colors.M = TextToWhole(p->TextCor[1]->text());
        a.Colors.Y = TextToWhole(p->TextCor[2]->text());
        a.Colors.K = TextToWhole(p->TextCor[3]->text());
        a.Colors.Tolerance = TextToWhole(p->CorRC->text());
        a.Colors.UseSeed = p->CheckSeed->isChecked();
        break;
    case 19: {
        NumberingSettings& n = a.Numbering;
        n.Prefix = p->TextBefore->text();
        n.Suffix = p->TextAfter->text();
        n.Length = TextToWhole(p->TextLong->text());
        n.Start = TextToWhole(p->TextStart->text());
        n.Position = p->TextPosition->currentText();
        n.ExcludeFour = p->Emit[0]->isChecked();
        n.ExcludeOther = p->Emit[1]->isChecked();
        n.OtherText = p->TextEmit->text();
        n.ExcludeLast = p->EmitLast->isChecked();
        n.ExcludeMiddle = p->EmitMiddle->isChecked();
        n.Vertical = p->VerticalNumbering->isChecked();
        n.Letters = p->AZNum->isChecked();
        break;
    }
    default: break;
    }
    return a;
}

void SelectSame::ShowRunProgress(qint32 Done, double Total) {
    // The window and the label are passed on together with the same width the replacement prompt
    // uses.
    qv::ShowBatchProgress({this, LabelPro}, kProgressTwips, Done, Total);
}

} // namespace qv
