// The three commands of the grouping window.
#include "shapes/EasyGroup.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_GroupFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::ShapeRange;

namespace {

const QString kNothing = u"您未选择对象"_s;

QString summary(const QString& title, qint32 count) {
    return count > 0 ? title + u"\r\n共生成"_s + QString::number(count) + u"个群组对象"_s : kNothing;
}

} // namespace

void EasyGroup::GroupByDrawRectCMD_Click() {
    if (!CheckAppRun(true))
        return;
    const QString before = RstLabel->text();
    RstLabel->setText(u"框选群组计算中……"_s);
    qint32 count = 0;
    // Locked shapes unlocked to be grouped like the others, and the depth of command
    // groups before the step that holds their unlocking.
    ShapeRange unlocked;
    int depth = 0;
    bool opened = false;
    try {
        ShapeRange range = CDRActiveDoc.SelectionInfo().Count == 0 ? CDRActiveDoc.ActivePage().Shapes().All()
                                                                   : CDRApp.ActiveSelectionRange();
        range.RemoveRange(range.FindShapes({.Query = u"@Type = 'guideline'"_s}));
        if (range.Count() == 0) {
            // Nothing to group: the line shows what it showed, not a run in progress.
            RstLabel->setText(before);
            return;
        }
        const ShapeRange locked = range.FindShapes({.Query = u"@com.Locked = 1"_s});
        if (UnlockedShp->isChecked()) {
            range.RemoveRange(locked);
        } else if (locked.Count() > 0) {
            // The unlocking belongs to the grouping's undo step. The engine opens its own
            // step inside this one, and where it groups nothing it ends one step more
            // than it opened: a second group keeps the outer one open until the end.
            depth = CDRActiveDoc.CommandGroupDepth();
            CDRActiveDoc.BeginCommandGroup(u"框选区域群组"_s);
            opened = true;
            CDRActiveDoc.BeginCommandGroup(u"框选区域群组"_s);
            unlocked = locked;
            unlocked.SetLocked(false);
        }
        const auto groups = GroupByBoxPattern(range, Touch->isChecked(), OptionScanV->isChecked());
        count = groups ? groups->Count() : 0;
        if (groups)
            groups->CreateSelection();
    } catch (...) {
        // The groups made so far stay and are counted.
    }
    if (opened) {
        // No group made (the drag cancelled, nothing in the box): the shapes are locked
        // again, in the same step, so the document is as it was.
        if (count == 0)
            platform::IgnoreErrors([&] { unlocked.SetLocked(true); });
        platform::IgnoreErrors([&] {
            while (CDRActiveDoc.CommandGroupDepth() > depth)
                CDRActiveDoc.EndCommandGroup();
        });
    }
    RstLabel->setText(summary(u"框选区域群组："_s, count));
}

void EasyGroup::GroupIntersectCMD_Click() { GroupPages(true); }

void EasyGroup::GroupIncludeCMD_Click() { GroupPages(false); }

void EasyGroup::GroupPages(bool Intersection) {
    if (!CheckAppRun(true))
        return;
    RstLabel->setText(Intersection ? u"相交群组计算中……"_s : u"包含群组计算中……"_s);
    qint32 count = 0, pages = 0, active = 0;
    try {
        active = CDRActiveDoc.ActivePage().Index();
        const qint32 first = AllPage->isChecked() ? 1 : active;
        const qint32 last = AllPage->isChecked() ? CDRActiveDoc.PageCount() : active;
        pages = last - first + 1;
        BeginCDRCommandGroup(Intersection ? u"相交群组"_s : u"包含群组"_s);
        for (qint32 i = first; i <= last; ++i) {
            // Once the walk has left the page it started on, that page too must be
            // activated again to be the one worked on.
            if (CDRActiveDoc.ActivePage().Index() != i)
                CDRActiveDoc.Pages(i).Activate();
            const std::array<QLineEdit*, 4> boxes = Tolerances();
            const double left = boxes[0]->text().toDouble(), top = boxes[1]->text().toDouble();
            const double right = boxes[2]->text().toDouble(), bottom = boxes[3]->text().toDouble();
            ShapeRange shapes = GetWorkingShapes(UnlockedShp->isChecked(), true, ExcludeMasterPage->isChecked(),
                                                 AddPageRect->isChecked());
            std::optional<ShapeRange> groups;
            if (!Intersection)
                groups = GroupByContainment(shapes, left, top, right, bottom, false);
            else if (Multiple->isChecked())
                groups = GroupByUnionIntersection(shapes, left, top, right, bottom, OptionVisual->isChecked());
            else
                groups = GroupByChainIntersection(shapes, left, top, right, bottom, OptionVisual->isChecked());
            if (groups) {
                count += groups->Count();
                if (first == last)
                    groups->CreateSelection();
            }
        }
    } catch (...) {
        // The walk ends here; the groups of the pages done are counted.
    }
    if (active > 0)
        platform::IgnoreErrors([&] {
            if (CDRActiveDoc.ActivePage().Index() != active)
                CDRActiveDoc.Pages(active).Activate();
        });
    platform::IgnoreErrors([] { EndCDRCommandGroup(); });
    const QString title = Intersection ? u"外框相交群组："_s : u"包含群组："_s;
    RstLabel->setText(count > 0 ? title + u"\r\n共"_s + QString::number(pages) + u"页，生成"_s +
                                      QString::number(count) + u"个群组对象"_s
                                : kNothing);
    m_settingControls = true;
    AllPage->setChecked(false);
    m_settingControls = false;
}

} // namespace qv
