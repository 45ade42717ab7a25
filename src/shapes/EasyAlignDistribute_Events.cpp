// The option handlers and the three commands of the align-and-distribute window.
#include "shapes/EasyAlignDistribute.h"

#include "automation/draw/Document.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "shapes/C_Matrix.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace qv {

namespace {

const QString kUndoName = QStringLiteral("智能对齐分布");

// A count box as a whole number: empty reads 0, a number beyond 32 bits its limit.
qint32 CountOf(const QLineEdit* box) {
    bool ok = false;
    const double v = box->text().toDouble(&ok);
    if (!ok || std::isnan(v))
        return 0;
    return qint32(std::clamp(std::trunc(v), double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

// A value box in millimetres: empty (or not a number) reads 0.
double ValueOf(const QLineEdit* box) {
    return box->text().toDouble();
}

void SetTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// ---- options -----------------------------------------------------------------------------

void EasyAlignDistribute::OptionRowSet_Click(int Index) {
    Label1->setText(Index == 0 ? QStringLiteral("间隙") : QStringLiteral("间距"));
    RowSetValue->setVisible(true);
}

void EasyAlignDistribute::OptionColSet_Click(int Index) {
    Label2->setText(Index == 0 ? QStringLiteral("间隙") : QStringLiteral("间距"));
    ColSetValue->setVisible(true);
}

void EasyAlignDistribute::OptionRecognizeAsRC_Click() {
    Frame2->setVisible(false);
}

void EasyAlignDistribute::OptionRecognizeAsTable_Click() {
    Frame2->setVisible(true);
}

void EasyAlignDistribute::AccordingRow_Click() {
    m_busy = true;
    ResetAlignPicker(true);
    m_busy = false;
}

void EasyAlignDistribute::AccordingCol_Click() {
    m_busy = true;
    ResetAlignPicker(false);
    m_busy = false;
}

void EasyAlignDistribute::FilterValue(QLineEdit* Box) {
    if (!m_busy)
        SetTextIfChanged(Box, FilterNumberText(Box->text(), false, true));
}

void EasyAlignDistribute::ValueChanged(QLineEdit* Box) {
    // Real time follows each value the box holds as a number; the text the user is typing
    // is filtered when the box is left, and the filtered text comes back here.
    if (m_busy || FilterNumberText(Box->text(), false, true) != Box->text())
        return;
    if (RTime->isChecked())
        RunAlignDistribute(false, false);
}

void EasyAlignDistribute::RowSetValue_Change() { ValueChanged(RowSetValue); }
void EasyAlignDistribute::ColSetValue_Change() { ValueChanged(ColSetValue); }

void EasyAlignDistribute::CountsChanged() {
    if (m_busy)
        return;
    m_busy = true;
    SetTextIfChanged(RowNum, FilterNumberText(RowNum->text(), false, false));
    SetTextIfChanged(ColNum, FilterNumberText(ColNum->text(), false, false));
    qint32 rows = CountOf(RowNum), cols = CountOf(ColNum);
    AdjustMatrixCounts(rows, cols, AccordingRow->isChecked());
    SetTextIfChanged(RowNum, QString::number(rows));
    SetTextIfChanged(ColNum, QString::number(cols));
    m_busy = false;
    if (RTime->isChecked())
        RunMatrixRearrange();
}

void EasyAlignDistribute::RowNum_Change() { CountsChanged(); }
void EasyAlignDistribute::ColNum_Change() { CountsChanged(); }

void EasyAlignDistribute::LayoutNumberAdjust_Click(int Index) {
    if (m_busy || Index < 0 || Index > 3)
        return;
    m_busy = true;
    QLineEdit* box = Index < 2 ? RowNum : ColNum;
    const QString t = box->text();
    const double value = t.isEmpty() || t.endsWith(u'.') || t.endsWith(u'-') ? 0 : t.toDouble();
    const bool down = Index % 2 == 1;
    double next = std::abs(down ? value - 1 : value + 1);
    if (down && next == 0)
        next = 1;
    SetTextIfChanged(box, PlainDecimalText(next));
    qint32 rows = CountOf(RowNum), cols = CountOf(ColNum);
    AdjustMatrixCounts(rows, cols, Index < 2);
    SetTextIfChanged(RowNum, QString::number(rows));
    SetTextIfChanged(ColNum, QString::number(cols));
    if (RTime->isChecked())
        RunMatrixRearrange();
    m_busy = false;
}

void EasyAlignDistribute::AdjustMatrixCounts(qint32& Rows, qint32& Cols, bool RowsFixed) {
    if (!CheckAppRun(true))
        return;
    try {
        const qint64 n = CDRActiveDoc.SelectionRange().Count();
        // A count of 0 cannot be divided by: both counts stay as they were.
        if (n != 0 && (RowsFixed ? Rows : Cols) != 0) {
            const double raised = std::ceil(double(n) / double(RowsFixed ? Rows : Cols));
            (RowsFixed ? Cols : Rows) = qint32(raised);
        }
        EndCDRCommandGroup();
    } catch (const std::exception&) {
        // The counts keep their values.
    }
}

// ---- commands ----------------------------------------------------------------------------

namespace {

// A command on the selection as one undo step: nothing without a document or a
// selection; the working range selected again at the end. Silent on a failure: the group
// closes on the way out and what moved stays moved.
template <typename Work>
void OnSelection(Work work) {
    if (!CheckAppRun(true))
        return;
    try {
        draw::ShapeRange range = CDRActiveDoc.SelectionRange();
        if (range.Count() == 0)
            return;
        CDRCommandGroup group(kUndoName);
        work(range);
        range.CreateSelection();
        group.End();
    } catch (const std::exception&) {
    }
}

} // namespace

void EasyAlignDistribute::RunAlignDistribute(bool SingleLine, bool UseRowValue) {
    OnSelection([&](draw::ShapeRange& work) {
        const double rowValue = ValueOf(RowSetValue), colValue = ValueOf(ColSetValue);
        const qint32 order = AccordingRow->isChecked() ? 1 : 0;
        const bool tableMode = OptionRecognizeAsTable->isChecked();
        const bool byPosition = OptionTableRec[1]->isChecked();
        const qint32 rowMode = OptionRowSet[1]->isChecked() ? 1 : 0;
        const qint32 colMode = OptionColSet[1]->isChecked() ? 1 : 0;
        qint32 rowAlign = 0, colAlign = 0;
        AlignCodesFromCaptions(FirstAlign->text(), SecondAlign->text(), rowAlign, colAlign);
        const bool transpose = Reverse->isChecked();
        if (SingleLine)
            AlignSingleLine(work, UseRowValue ? rowValue : colValue, order, rowMode, colMode, rowAlign, colAlign,
                            transpose, tableMode);
        else
            AlignAsMatrix(work, rowValue, colValue, order, rowMode, colMode, rowAlign, colAlign, transpose, tableMode,
                          byPosition);
        if (transpose)
            Reverse->setChecked(false);
    });
}

void EasyAlignDistribute::RunMatrixRearrange() {
    OnSelection([&](draw::ShapeRange& work) {
        // "行设置" spaces neighbours within a row here (across), "列设置" the rows; a count
        // the engine raises stays in the engine.
        const double gapX = ValueOf(RowSetValue), gapY = ValueOf(ColSetValue);
        qint32 rows = CountOf(RowNum), cols = CountOf(ColNum);
        ArrangeAsMatrix(work, cols, rows, gapX, gapY, AccordingRow->isChecked() ? 1 : 0);
    });
}

void EasyAlignDistribute::CmdReMatrix_Click() {
    if (ApplyBoxRulesIn(this))
        RunMatrixRearrange();
}

void EasyAlignDistribute::CommandSmartAlign_Click() {
    if (ApplyBoxRulesIn(this))
        RunAlignDistribute(false, false);
}

void EasyAlignDistribute::CommandOneRow_Click() {
    if (ApplyBoxRulesIn(this))
        RunAlignDistribute(true, true);
}

void EasyAlignDistribute::CommandOneCol_Click() {
    if (ApplyBoxRulesIn(this))
        RunAlignDistribute(true, false);
}

} // namespace qv
