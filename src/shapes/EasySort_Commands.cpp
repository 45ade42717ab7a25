// The commands of the super-sort window.
#include "shapes/EasySort.h"

#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "shapes/C_EasySort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qv {

void EasySort::CommandGroup_Click() {
    if (!CheckAppRun(true))
        return;
    RstLabel->setText(u"框选群组计算中……"_s);
    const qint32 count = GroupByDrawnBox();
    RstLabel->setText(count > 0 ? u"框选区域群组：\r\n共生成"_s + QString::number(count) + u"个群组对象"_s
                                : u"您未选择对象"_s);
}

void EasySort::CommandGetRefShape_Click() {
    if (!CheckAppRun(true))
        return;
    SortSelectionByKeyArea(Method->currentText(), ASCDSC->currentText() != u"升序"_s, TextQueue->text());
}

void EasySort::ShowSelectionCount(const draw::ShapeRange& Range) {
    const draw::Shape first = GetFirstShapeInOrder(Range, 1, 0);
    if (first.IsNull())
        return;
    const int across =
        FindShapesInBox(Range, Range.LeftX(), first.TopY(), Range.RightX(), first.BottomY(), true, false).Count();
    const int down =
        FindShapesInBox(Range, first.LeftX(), Range.TopY(), first.RightX(), Range.BottomY(), true, false).Count();
    QString text = u"您选择了"_s + QString::number(Range.Count()) + u"个对象"_s;
    if (across != 1 && down != 1)
        text += u"\r\n检测到单行/列有多个对象，建议先行/列群组"_s;
    RstLabel->setText(text);
}

} // namespace qv
