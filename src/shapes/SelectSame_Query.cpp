// The attribute page's commands: the sample's catalogue into the grid, the parameter
// rules of the condition cells, the query of the grid and the selection it makes.
#include "shapes/SelectSame.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "common/B_Math.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"

#include <QCheckBox>
#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The width at which every choice of the list reads whole: its widest text with the
// item's text margins, the frame, and the scroll bar when the choices outgrow the list's
// height; never narrower than `least`.
int ChoiceListWidth(const QListWidget* list, int least) {
    const QFontMetrics metrics(list->font());
    int text = 0;
    for (int i = 0; i < list->count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(list->item(i)->text()));
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int width = std::max(text + 2 * margin, list->sizeHintForColumn(0)) + 2 * list->frameWidth() + 2;
    if (list->count() > 0 && list->count() * list->sizeHintForRow(0) > list->height() - 2 * list->frameWidth())
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return std::max(least, width);
}

const QColor kGeneralRows(255, 245, 245);
const QColor kTypeRows(245, 245, 255);

// Conditions that take no parameter.
const QSet<QString>& parameterless() {
    static const QSet<QString> set = {u"---"_s,    u"相同"_s,     u"不同"_s,     u"有"_s,       u"无"_s,
                                      u"包含该色的渐变"_s, u"随图缩放"_s, u"轮廓恒宽"_s, u"后台填充"_s, u"轮廓在前"_s,
                                      u"封闭曲线"_s, u"非封闭曲线"_s, u"文本溢出"_s};
    return set;
}
const QSet<QString>& comparisons() {
    static const QSet<QString> set = {u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s, u"容差"_s};
    return set;
}
const QSet<QString>& integerLabels() {
    static const QSet<QString> set = {u"特效数量"_s, u"横向分辨率"_s, u"纵向分辨率"_s,
                                      u"成员个数"_s, u"节点个数"_s,   u"文本长度"_s};
    return set;
}
const QSet<QString>& decimalLabels() {
    static const QSet<QString> set = {u"宽"_s, u"高"_s, u"角度"_s, u"轮廓宽度"_s, u"字号"_s, u"角最大半径"_s};
    return set;
}

// Outermost group holding the shape (the shape itself at top level).
draw::Shape outermost(draw::Shape s) {
    for (draw::Shape p = s.ParentGroup(); !p.IsNull(); p = p.ParentGroup())
        s = p;
    return s;
}

} // namespace

void SelectSame::CommandGet_Click() {
    if (!CheckAppRun(true))
        return;
    QStringList rows;
    try {
        const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
        if (selection.Count() == 0)
            return;
        rows = GetShpInfoList(selection.Shapes(1)).split(QChar(0));
    } catch (const std::exception&) {
        // A sample the host cannot read leaves the grid as it was.
        return;
    }
    Busy = true;
    ConditionList->hide();
    Grid1->SetAutoRedraw(false);
    Grid1->BeginLoad();
    Grid1->SetRows(1);
    bool afterSeparator = false;
    for (const QString& text : rows) {
        const int row = Grid1->AddItem(text);
        if (text == QStringView(ShpInfoSeparator)) {
            Grid1->SetRowHeight(row, 0);
            afterSeparator = true;
        }
        for (int col = ColLabel; col <= ColParameter; ++col)
            Grid1->SetCellBackColor(row, col, afterSeparator ? kTypeRows : kGeneralRows);
    }
    Grid1->EndLoad();
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    Busy = false;
    SetFormTopMost(this, false);
}

void SelectSame::Grid1_Click(const QPoint& ViewportPos) {
    const FlexGrid::Hit hit = Grid1->HitTest(ViewportPos);
    if (!hit.valid() || hit.row == 0 || hit.col != ColCondition ||
        Grid1->CellText(hit.row, ColChoices).isEmpty()) {
        ConditionList->hide();
        return;
    }
    ConditionList->clear();
    ConditionList->addItems(Grid1->CellText(hit.row, ColChoices).split(u'|'));
    const QPoint cell(Grid1->columnViewportPosition(hit.col), Grid1->rowViewportPosition(hit.row));
    QPoint onParent = Grid1->viewport()->mapTo(ConditionList->parentWidget(), cell);
    // As wide as its longest choice ("包含该色的渐变" is wider than the column), kept
    // inside the page.
    const int width = ChoiceListWidth(ConditionList, Grid1->ColWidth(ColCondition));
    onParent.setX(std::max(0, std::min(onParent.x(), ConditionList->parentWidget()->width() - width)));
    ConditionList->move(onParent);
    ConditionList->setFixedWidth(width);
    ConditionRow = hit.row;
    ConditionList->show();
    ConditionList->raise();
}

void SelectSame::ConditionList_Click(int Item) {
    if (Item < 0 || Item >= ConditionList->count() || ConditionRow <= 0 || ConditionRow >= Grid1->Rows())
        return;
    Grid1->SetCellText(ConditionRow, ColCondition, ConditionList->item(Item)->text());
    ConditionList->hide();
    // The grid raises no change for a text written by the window: the rules run here.
    Grid1_CellChange(ConditionRow, ColCondition);
}

void SelectSame::Grid1_CellChange(int Row, int Col) {
    if (Busy || Row <= 0 || Row >= Grid1->Rows() || (Col != ColCondition && Col != ColParameter))
        return;
    const QString label = Grid1->CellText(Row, ColLabel);
    const QString condition = Grid1->CellText(Row, ColCondition);
    const QString source = Grid1->CellText(Row, Col == ColCondition ? ColValue : ColParameter);
    QString parameter;
    if (parameterless().contains(condition)) {
        parameter = u"---"_s;
    } else if (comparisons().contains(condition)) {
        if (integerLabels().contains(label))
            parameter = FilterNumberText(source, false, false);
        else if (decimalLabels().contains(label))
            parameter = FilterNumberText(source, false, true);
        else
            return; // positions and names are taken as typed
    } else if (condition == u"包含内容") {
        if (Col != ColCondition)
            return;
        parameter = source;
    } else if (condition == u"指定边数") {
        parameter = FilterNumberText(source, false, false);
    } else if (condition == u"色差") {
        parameter = Col == ColCondition ? u"20"_s : FilterNumberText(source, false, false);
    } else {
        return;
    }
    Busy = true;
    Grid1->SetCellText(Row, ColParameter, parameter);
    Busy = false;
}

QString SelectSame::BuildSelectQuery(bool& TypeRowsUsed) const {
    TypeRowsUsed = false;
    int separatorRow = -1;
    QString query;
    for (int j = 1; j < Grid1->Rows(); ++j) {
        const QString label = Grid1->CellText(j, ColLabel);
        if (label == QStringView(ShpInfoSeparator)) {
            separatorRow = j;
            continue;
        }
        const QString condition = Grid1->CellText(j, ColCondition);
        if (condition == u"---")
            continue;
        const QStringList choices = Grid1->CellText(j, ColChoices).split(u'|');
        const QStringList templates = Grid1->CellText(j, ColTemplates).split(u'|');
        const qsizetype at = choices.indexOf(condition);
        if (at < 0 || at >= templates.size())
            continue;
        QString part = templates[at];
        // A colour model the colour queries do not serve gives no template: an empty
        // part would leave a dangling "and" that the host refuses, losing every other
        // condition with it.
        if (part.isEmpty())
            continue;
        const QString placeholder = QString::fromUtf16(ShpInfoPlaceholder);
        if (part.contains(placeholder)) {
            const QString parameter = FixLeadingDecimalPoint(Grid1->CellText(j, ColParameter));
            const QString mapped = MapLabelToQueryValue(label, parameter);
            const QString value = mapped.isEmpty() ? parameter : mapped;
            // A typed text between quotes keeps its quotes as the host reads them.
            const QString inQuotes = u"'"_s + placeholder + u"'"_s;
            part.replace(inQuotes, u"'"_s + QString(value).replace(u'\'', u"''"_s) + u"'"_s);
            part.replace(placeholder, value);
        }
        query += query.isEmpty() ? part : u" and "_s + part;
        if (separatorRow >= 0 && separatorRow < j)
            TypeRowsUsed = true;
    }
    return query;
}

QString SelectSame::SelectQuery() const {
    bool typeRowsUsed = false;
    const QString query = BuildSelectQuery(typeRowsUsed);
    // A type row's "<>" and "不同" also hold for shapes of other kinds (null <> value):
    // the sample's type keeps them out.
    if (!query.isEmpty() && typeRowsUsed && !query.startsWith(u"@com.type=") && !query.startsWith(u"@type=") &&
        Grid1->Rows() > 1)
        return u"@type='"_s + MapLabelToQueryValue(Grid1->CellText(1, ColLabel), Grid1->CellText(1, ColValue)) +
               u"' and "_s + query;
    return query;
}

void SelectSame::SelectByQuery() {
    const QString query = SelectQuery();
    try {
        const draw::Document doc = CDRActiveDoc;
        const draw::ShapeRange selection = doc.SelectionRange();
        const bool recursive = CheckGroup[1]->isChecked();
        draw::ShapeRange found;
        if (selection.Count() == 0) {
            const draw::Shapes page = doc.ActivePage().Shapes();
            if (page.Count() == 0)
                return;
            found = page.FindShapes(QString(), 0, recursive, query);
        } else {
            found = selection.FindShapes(QString(), 0, recursive, query);
        }
        if (found.Count() == 0)
            return;
        if (CheckSelFather->isChecked() && !CheckSelFather->isHidden()) {
            const draw::ShapeRange inGroups = found.FindShapes(QString(), 0, false, u"!@com.ParentGroup = null"_s);
            draw::ShapeRange top = found.FindShapes(QString(), 0, false, u"@com.ParentGroup = null"_s);
            const draw::Shapes page = doc.ActivePage().Shapes();
            for (const draw::Shape& s : inGroups.items()) {
                const draw::Shape group = page.FindShape(QString(), 0, outermost(s).StaticID(), true);
                if (!group.IsNull())
                    top.Add(group);
            }
            top.CreateSelection();
        } else {
            found.CreateSelection();
        }
    } catch (const std::exception&) {
        // A refused query (a parameter still "---") or a vanished shape: the selection
        // stays as it was.
    }
}

void SelectSame::CommandSel_Click() {
    if (!CheckAppRun(true))
        return;
    SelectByQuery();
    int count = 0;
    try {
        count = CDRActiveDoc.SelectionRange().Count();
    } catch (const std::exception&) {
    }
    LabelPro->setText(u"共选中"_s + QString::number(count) + u"个对象！"_s);
    SetFormTopMost(this, false);
}

} // namespace qv
