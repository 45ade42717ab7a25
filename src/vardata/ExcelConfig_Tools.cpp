// The sheet tools of the data-source window's second page.
#include "platform/core/FailureText.h"
#include "vardata/ExcelConfig.h"

#include "automation/draw/Document.h"
#include "automation/office/CellAddress.h"
#include "common/B_Excel.h"
#include "common/B_FileFunctions.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Ui.h"
#include "platform/core/AutomationError.h"
#include "tables/C_Table.h"
#include "text/C_StringWork_Shapes.h"
#include "vardata/EasyCopyActions.h"
#include "vardata/PictureMatching.h"
#include "vardata/SheetNumbering.h"
#include "vardata/SheetPictureExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace qv::vardata {

namespace {

const QString kPictureTypes = QStringLiteral("*.bmp;*.jpg;*.gif;*.png;*.tif;*.emf;*.svg;*.psd");

void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

bool WholeNumber(const QString& text, qint64& value) {
    double v = 0;
    if (!TextToDouble(text.trimmed(), v) || !std::isfinite(v) || std::fabs(v) > 1e15)
        return false;
    value = qint64(std::nearbyint(v));
    return true;
}

} // namespace

void ExcelConfig::CommandCDRToExcel_Click() {
    if (!CheckAppRun(true))
        return;
    draw::ShapeRange shapes = CDRActiveDoc.SelectionRange().Clone();
    if (shapes.Count() == 0) {
        Say(QStringLiteral("没有选中任何文本"));
        return;
    }
    const office::WorksheetPtr sheet = ActiveSheet();
    if (!sheet)
        return;
    try {
        const office::RangePtr used = sheet->UsedRange();
        const int R = used->Row() + used->RowsCount() - 1;
        const int C = used->Column() + used->ColumnsCount() - 1;
        QStringList lines;
        qint32 maxCol = -1, maxRow = -1;
        {
            CDRCommandGroup group(QStringLiteral("提取文本到表格"));
            GetTableFromCDRShapes(shapes, 1, lines, maxCol, maxRow);
        }
        if (lines.isEmpty() || maxCol < 0)
            return;
        office::CellRows rows;
        for (const QString& line : lines) {
            std::vector<QVariant> cells(size_t(maxCol) + 1);
            const QStringList fields = line.split(u'\t');
            for (qsizetype j = 0; j < fields.size() && j <= maxCol; ++j)
                cells[size_t(j)] = fields[j];
            rows.push_back(std::move(cells));
        }
        // The table goes right of the used range when it is at least as tall as wide,
        // below it otherwise.
        const int top = 1 + (R < C ? R : 0);
        const int left = 1 + (R >= C ? C : 0);
        sheet->Range(top, left, top + int(rows.size()) - 1, left + maxCol)->SetValues(rows);
    } catch (const AutomationError& e) {
        Say(platform::UserText(e));
    }
}

void ExcelConfig::CommandExportJPG_Click() {
    if (!ApplyBoxRules({ScalePara}))
        return;
    const QString folder = BrowseForFolderPath(this, QStringLiteral("打开图片文件"), QStringLiteral("C:\\"));
    if (!ExcelApp)
        return;
    int count = 0;
    const int p = std::max(0, ColumnLetterToNum(ExportPicCol->currentText()));
    const int q = std::max(0, ColumnLetterToNum(NameCol->currentText()));
    // Both columns are needed: the pictures are looked for in one and named from the other.
    if (!folder.isEmpty() && p > 0 && q > 0) {
        double scale = 5;
        if (!TextToDouble(ScalePara->text().trimmed(), scale) || scale <= 0)
            scale = 5;
        const PictureExportResult r = ExportSheetPictures(ActiveSheet(), folder, p, q, scale, CheckDel->isChecked());
        count = r.Count;
        if (!r.Error.isEmpty())
            Say(r.Error);
    }
    Say(QStringLiteral("共成功导出图片数量:") + QString::number(count) + QStringLiteral("个"));
}

void ExcelConfig::CommandNumering_Click() {
    NumberingChoices choices;
    if (Emit[0]->isChecked())
        choices.SkipItems << QStringLiteral("4");
    if (Emit[1]->isChecked() && !TextEmit->text().isEmpty())
        choices.SkipItems << TextEmit->text();
    choices.EmitLast = EmitLast->isChecked();
    choices.EmitMiddle = EmitMiddle->isChecked();
    choices.AZNum = AZNum->isChecked();
    choices.Prefix = TextBefore->text();
    choices.Suffix = TextAfter->text();
    if (!ExcelApp)
        return;
    qint64 length = 0;
    if (!WholeNumber(TextLong->text(), length) || !WholeNumber(TextStart->text(), choices.Start) ||
        !WholeNumber(TextEnd->text(), choices.End)) {
        Say(QStringLiteral("长度、起始和结束须为整数！"));
        return;
    }
    choices.Length = int(std::clamp<qint64>(length, 0, 50));
    const office::WorksheetPtr sheet = ActiveSheet();
    const auto block = office::ParseA1(InsRngAddr->text());
    if (!sheet || !block) {
        Say(QStringLiteral("请先设置新数据插入列！"));
        return;
    }
    const QStringList texts = NumberingTexts(choices);
    if (texts.isEmpty())
        return;
    office::CellRows rows;
    rows.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        rows.push_back({QVariant(t)});
    try {
        sheet->Range(block->row, block->column, block->row + int(rows.size()) - 1, block->column)->SetValues(rows);
    } catch (const AutomationError& e) {
        Say(platform::UserText(e));
    }
}

void ExcelConfig::MatchPic_Click() {
    QString folder, initial;
    QStringList files;
    QString filter = QStringLiteral("图片文件(*.bmp;*.jpg;*.gif;*.png;*.tif;*.emf;*.svg;*.psd)") + QChar(u'\0') +
                     kPictureTypes + QChar(u'\0') + QStringLiteral("All Files (*.*)") + QChar(u'\0') +
                     QStringLiteral("*.*") + QChar(u'\0');
    if (!ShowOpenFileDialog(folder, files, filter, QStringLiteral("打开文件"), initial, true))
        return;
    MatchPictureFilesToSheet(files);
}

void ExcelConfig::FolderSel_Click() {
    const QString folder = BrowseForFolderPath(this, QStringLiteral("打开图片文件"), QStringLiteral("C:\\"));
    if (folder.isEmpty())
        return;
    clsFile finder;
    QStringList files;
    if (!finder.GetFileTypeLike(folder, true, files, kPictureTypes, QString()))
        return;
    MatchPictureFilesToSheet(files);
}

void ExcelConfig::MatchPictureFilesToSheet(const QStringList& files) {
    if (files.isEmpty() || !ExcelApp)
        return;
    const office::WorksheetPtr sheet = ActiveSheet();
    const auto ins = office::ParseA1(InsRngAddr->text());
    if (!sheet || !ins)
        return;
    try {
        if (!CheckMatch->isChecked()) {
            office::CellRows rows;
            for (const QString& f : files)
                rows.push_back({QVariant(f)});
            sheet->Range(ins->row, ins->column, ins->row + int(rows.size()) - 1, ins->column)->SetValues(rows);
            return;
        }
        const auto src = office::ParseA1(SrcRngAddr->text());
        if (!src || src->columns != 1 || ins->columns != 1)
            return;
        QStringList keys;
        for (const auto& row : sheet->Range(src->row, src->column, src->lastRow(), src->column)->Values())
            keys << CellValueText(row.empty() ? QVariant() : row.front()).trimmed();
        const QStringList picks = MatchPictureFiles(keys, files, PreciseMatch->isChecked());
        const office::RangePtr target = sheet->Range(ins->row, ins->column, ins->row + int(keys.size()) - 1, ins->column);
        office::CellRows rows = target->Values();
        for (qsizetype k = 0; k < picks.size() && k < qsizetype(rows.size()); ++k)
            if (!picks[k].isEmpty())
                rows[size_t(k)] = {QVariant(picks[k])};
        target->SetValues(rows);
    } catch (const AutomationError& e) {
        Say(platform::UserText(e));
    }
}

void ExcelConfig::CommandCollapse_Click() {
    double v = 1;
    if (!TextToDouble(TextColNum->text().trimmed(), v))
        v = 1;
    qint32 n = qint32(std::clamp(std::trunc(v), -1e9, 1e9));
    WrapColumnIntoColumns(ExcelApp, n);
    TextColNum->setText(QString::number(n));
}

} // namespace qv::vardata
