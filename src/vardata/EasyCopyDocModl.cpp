/*
 * Builds a template-list dialog on a five-column grid where columns 0 and 4 have zero width, so
 * only the SN, preview and tick columns show. PrepareGrid leaves only the heading row, and
 * AddTemplateRow appends the data rows after it. OK and double-click both reset ModlCDRDOC and
 * hide the window, leaving the ticks in the grid. CommandDel removes the rows that are both
 * selected and ticked, along with their stored property when a document is held.
 */
#include "vardata/EasyCopyDocModl.h"

#include "common/FlexGrid.h"
#include "vardata/ModlInfoStr.h"

#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace qv::vardata {

namespace {
enum Col { kHidden = 0, kSN = 1, kPreview = 2, kPick = 3, kInfo = 4 };
}

EasyCopyDocModl::EasyCopyDocModl(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("当前文档中的模板"));
    auto* layout = new QVBoxLayout(this);
    GridDocModl = new FlexGrid(this);
    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandDel = new QPushButton(QStringLiteral("删除文档中所选模板"), this);
    layout->addWidget(GridDocModl);
    layout->addWidget(CommandOK);
    layout->addWidget(CommandDel);
    // Both buttons start hidden; nothing in this file shows them.
    CommandOK->hide();
    CommandDel->hide();
    GridDocModl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridDocModl->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(CommandOK, &QPushButton::clicked, this, &EasyCopyDocModl::CommandOK_Click);
    connect(CommandDel, &QPushButton::clicked, this, &EasyCopyDocModl::CommandDel_Click);
    connect(GridDocModl, &FlexGrid::cellDoubleClicked, this,
            [this](int row, int) { GridDocModl_DblClick(row); });
    PrepareGrid();
}

void EasyCopyDocModl::PrepareGrid() {
    GridDocModl->SetCols(5);
    GridDocModl->SetRows(1);
    GridDocModl->SetColWidth(kHidden, 0);
    GridDocModl->SetColWidth(kSN, 100);
    GridDocModl->SetColWidth(kPreview, 100);
    GridDocModl->SetColWidth(kPick, 40);
    GridDocModl->SetColWidth(kInfo, 0);
    GridDocModl->SetRowHeight(0, 25);
    GridDocModl->SetCellText(0, kSN, QStringLiteral("模板编号"));
    GridDocModl->SetCellText(0, kPreview, QStringLiteral("模板预览"));
    GridDocModl->SetCellText(0, kPick, QStringLiteral("选择"));
    GridDocModl->SetCellText(0, kInfo, QStringLiteral("Base64"));
    GridDocModl->SetColumnKind(kPick, FlexGrid::CellKind::CheckBox);
    GridDocModl->SetColumnLocked(kSN, true);
    GridDocModl->SetColumnLocked(kPreview, true);
}

int EasyCopyDocModl::AddTemplateRow(const QString& sn, const QString& previewPath, const QString& info) {
    const int row = GridDocModl->Rows();
    GridDocModl->SetRows(row + 1);
    GridDocModl->SetRowHeight(row, 40);
    GridDocModl->SetCellText(row, kSN, sn);
    GridDocModl->SetCellChecked(row, kPick, false);
    GridDocModl->SetCellText(row, kInfo, info);
    if (!previewPath.isEmpty()) {
        // The picture key joins the row number and the SN with a tab, e.g. row 3 with SN "A7"
        // gives 3, a tab, then A7.
        const QString key = QString::number(row) + u'\t' + sn;
        GridDocModl->AddImage(key, QPixmap(previewPath));
        GridDocModl->SetCellImage(row, kPreview, key);
    }
    return row;
}

void EasyCopyDocModl::CommandOK_Click() {
    ModlCDRDOC = {};
    hide();
}

void EasyCopyDocModl::GridDocModl_DblClick(int row) {
    // Row 0 is the heading, so only a data row gets ticked, but the window hides whichever row was
    // hit.
    if (row >= 1 && row < GridDocModl->Rows())
        GridDocModl->SetCellChecked(row, kPick, true);
    ModlCDRDOC = {};
    hide();
}

void EasyCopyDocModl::CommandDel_Click() {
    QSet<int> selected;
    // A selected row gives one index per selected cell, so the set keeps each data row once and
    // skips the heading.
    for (const QModelIndex& i : GridDocModl->selectionModel()->selectedIndexes())
        if (i.row() >= 1)
            selected.insert(i.row());
    QList<int> rows(selected.begin(), selected.end());
    // Highest row first, so removing a row never shifts the numbers of rows still waiting to be
    // removed.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const QString name = QStringLiteral("QuorvillaModlInfo");
    for (int row : rows) {
        // A row is deleted only when it is both selected and ticked.
        if (!GridDocModl->CellChecked(row, kPick))
            continue;
        const QString sn = GridDocModl->CellText(row, kSN);
        if (!ModlCDRDOC.IsNull()) {
            draw::DocumentProperties props = ModlCDRDOC.Properties();
            // Properties are numbered from 1. Only the first property with this name whose value
            // holds the row's SN is deleted. With no document held, only the grid row goes.
            for (int i = 1; i <= props.Count(); ++i) {
                const draw::DocumentProperty p = props.Item(i);
                if (p.Name == name && ModlSNOf(p.Value) == sn) {
                    props.Delete(name, p.ID);
                    break;
                }
            }
        }
        // The picture leaves the grid's store by the key held in the preview cell, before the row
        // itself is removed.
        GridDocModl->RemoveImage(GridDocModl->CellImage(row, kPreview));
        GridDocModl->RemoveItem(row);
    }
}

} // namespace qv::vardata
