// The table window's conversions of loose texts ("读取文本阵列", "文本阵列->表格") and of the
// editable grid ("另存Excel").
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "tables/C_Table.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

#include <cmath>
#include <exception>

namespace qv {

namespace {

const QString kShapeToTable = QStringLiteral("ShapeToTable");

} // namespace

void TableDeal::ConnectConversions() {
    connect(CommandTxtToTable, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandTxtToTable->text(), [this] { CommandTxtToTable_Click(); }); });
    connect(CDRShapeToCDRTable, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CDRShapeToCDRTable->text(), [this] { CDRShapeToCDRTable_Click(); }); });
    connect(CommandSaveAsExcel, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandSaveAsExcel->text(), [this] { CommandSaveAsExcel_Click(); }); });
}

std::array<double, 4> TableDeal::Tolerances() const {
    std::array<double, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        // The boxes let a minus sign and one point through; "-" or "." alone count 0.
        const QString text = MatrixRC[i]->text().trimmed();
        bool ok = false;
        const double v = text.isEmpty() ? 0 : QLocale::c().toDouble(FilterNumberText(text, true, true), &ok);
        out[i] = ok && std::isfinite(v) ? v : 0;
    }
    return out;
}

void TableDeal::ShowWideView() {
    Busy = true;
    Cols->setText(QString::number(FlexTable->Cols() - 1));
    Rows->setText(QString::number(FlexTable->Rows() - 1));
    Busy = false;
    // The sources keep their width; the grid takes what the wider window adds.
    FrameTools->setFixedWidth(FrameTools->width());
    resize(std::max(platform::TwipsToPixels(10000), m_toolsWidth * 2), height());
    FrameCreateTable->resize(width() - platform::TwipsToPixels(40), FrameCreateTable->height());
    FrameTablePreset->setVisible(false);
    FlexTable->setVisible(true);
}

void TableDeal::CommandTxtToTable_Click() {
    if (!ApplyBoxRules({MatrixRC[0], MatrixRC[1], MatrixRC[2], MatrixRC[3]}))
        return;
    if (!CheckAppRun(true))
        return;
    const std::array<double, 4> tol = Tolerances();
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
    bool read = false;
    try {
        CDRCommandGroup group(kShapeToTable);
        draw::ShapeRange shapes = CDRActiveDoc.SelectionRange();
        read = ReadGridFromShapes(shapes, cells, rows, cols, QStringLiteral("ShellSort"), 1, tol[0], tol[1], tol[2],
                                  tol[3]);
    } catch (const std::exception&) {
        // The group is closed on the way out.
    }
    if (!read)
        return;
    FillGridFromCells(cells, rows, cols, FlexTable);
    ShowWideView();
}

void TableDeal::CDRShapeToCDRTable_Click() {
    if (!ApplyBoxRules({MatrixRC[0], MatrixRC[1], MatrixRC[2], MatrixRC[3]}))
        return;
    if (!CheckAppRun(true))
        return;
    const std::array<double, 4> tol = Tolerances();
    QString notice;
    try {
        CDRCommandGroup group(kShapeToTable);
        draw::ShapeRange shapes = CDRActiveDoc.SelectionRange();
        QVector<CellBox> cells;
        RowLines rows;
        ColumnLines cols;
        if (!ReadGridFromShapes(shapes, cells, rows, cols, QStringLiteral("ShellSort"), 1, tol[0], tol[1], tol[2],
                                tol[3]))
            return;
        draw::ShapeRange result;
        const bool made =
            GetTableKind() == 1
                ? CreateStandardTable(cells, rows, cols, false, result, this, ProgressBar)
                : CreateLineTable(cells, rows, cols, TableLine->isChecked(), TableRect->isChecked(), result, this,
                                  ProgressBar);
        if (!made) {
            notice = QStringLiteral("转为表格失败！");
        } else {
            // The table goes behind the texts it was read from.
            if (result.Count() > 0)
                platform::IgnoreErrors([&] { result.OrderToBack(); });
            platform::IgnoreErrors([&] { result.CreateSelection(); });
            notice = QStringLiteral("离散文本转CDR表格完成");
        }
    } catch (const std::exception&) {
        // The group is closed on the way out; what was made stays.
    }
    if (!notice.isEmpty())
        ShowInfoMessage(notice, 1);
}

void TableDeal::CommandSaveAsExcel_Click() {
    const QString folder =
        TableFolder.isEmpty() ? platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Table)) : TableFolder;
    // A folder that cannot be made shows when the workbook cannot be written.
    QDir().mkpath(folder);
    const QString path = NewWorkbookPath(folder, GetTimeString());
    if (!WriteGridWorkbook(FlexTable, path)) {
        platform::ui().MsgBox(QStringLiteral("另存Excel失败：") + QDir::toNativeSeparators(path),
                              platform::vbExclamation);
        return;
    }
    platform::OpenFolderForUser(folder);
}

} // namespace qv
