// The chart window's commands on the document: create the chart, reorder it by clicks in
// the document, and fill the window from a chart or from texts.
#include "colour/CDRLuckyWheel.h"
#include "platform/core/FailureText.h"

#include "automation/draw/Shape.h"
#include "automation/draw/Text.h"
#include "colour/ChartPreview.h"
#include "common/B_ColorFunctions.h"
#include "common/B_SortShapeRange.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace qv {

namespace {

constexpr double kClickTimeout = 100;
constexpr int kPickCursor = 396;

// Shows the window again however the reorder loop ends.
class ShowAgain {
  public:
    explicit ShowAgain(QWidget *w) : m_w(w) {}
    ~ShowAgain() { m_w->show(); }
    ShowAgain(const ShowAgain &) = delete;
    ShowAgain &operator=(const ShowAgain &) = delete;

  private:
    QWidget *m_w;
};

} // namespace

void CDRLuckyWheel::CreateWheel_Click() {
    if (SectorNums->text() == QStringLiteral("0"))
        return;
    if (!Sectors && !BuildSectorsFromGrid())
        return;
    const double W = PieChartWidth->text().toDouble();
    const bool rose = OptionCoxComb->isChecked(), radial = OptionRadios->isChecked();
    ChartStr = ChartStringHead(rose, radial);
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(QStringLiteral("生成转盘"));
    QString failure;
    try {
        CreateChartShapes(CDRActiveDoc, *Sectors, W, rose, radial, ChartStr,
                          [this](const QString &oldId, const QString &newId) { ReplaceRowId(oldId, newId); });
    } catch (const std::exception &e) {
        failure = platform::UserText(e);
    }
    group.End();
    // What was made stays in the one undo step; the user is told the chart is not whole.
    if (!failure.isEmpty())
        platform::ui().MsgBox(QStringLiteral("饼图未能完整创建：") + failure, platform::vbExclamation);
}

void CDRLuckyWheel::StartWheelSort_Click() {
    if (!CheckAppRun(true))
        return;
    const draw::Document doc = CDRActiveDoc;
    doc.SetUnit(3);
    if (ChartStr.isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("先选中任意一块扇区，加载所有扇区信息"));
        return;
    }
    if (!Sectors && !BuildSectorsFromGrid())
        return;
    const bool rose = OptionCoxComb->isChecked(), radial = OptionRadios->isChecked();
    draw::ShapeRange pies;
    if (!CollectSectorShapes(doc, *Sectors, pies)) {
        if (platform::ui().MsgBox(QStringLiteral("检测到扇区缺失，是否重建扇区？"), platform::vbOKCancel) ==
            platform::vbCancel)
            return;
        UpdateChartShapes(doc, *Sectors, ChartStr, rose, radial);
        CollectSectorShapes(doc, *Sectors, pies);
    }
    hide();
    const ShowAgain showAgain(this);
    qint32 first = -1, second = -1;
    int picks = 0;
    for (;;) {
        double x = 0, y = 0;
        int shift = 0;
        if (doc.GetUserClick(x, y, shift, kClickTimeout, false, kPickCursor) != 0)
            break;
        qint32 &pick = picks == 0 ? first : second;
        if (!HitTestSectorShape(doc, *Sectors, x, y, pick)) {
            platform::ui().MsgBox(QStringLiteral("扇区缺失，请修复！"));
            break;
        }
        if (pick >= 0)
            ++picks;
        if (picks < 2)
            continue;
        MoveSector(*Sectors, first, second, InsertSector->isChecked());
        ResetPick();
        {
            CDRCommandGroup group(QStringLiteral("ReSortSector"));
            platform::IgnoreErrors([&] { UpdateChartShapes(doc, *Sectors, ChartStr, rose, radial); });
            group.End();
        }
        first = second = -1;
        picks = 0;
        if (UserPieChartData->Rows() > 1)
            RedrawChartPreview();
    }
}

void CDRLuckyWheel::LoadFromCDR_Click() {
    const FlagScope busy(Busy);
    if (!CheckAppRun(true))
        return;
    // The pie the user picks lies inside the chart's group; the host's SelectionInfo counts
    // only top-level shapes, so the selection range tells whether anything is selected.
    if (CDRActiveDoc.SelectionInfo().Count == 0 && CDRActiveDoc.SelectionRange().Count() == 0) {
        platform::ui().MsgBox(QStringLiteral("没有选中任何一个饼图扇区，请选择任一扇区！"));
        return;
    }
    const draw::Document doc = CDRApp.ActiveDocument();
    for (const draw::Shape &shape : CDRActiveDoc.SelectionRange().items()) {
        SectorList list;
        QString chart;
        qint32 kind = ChartKind;
        bool radial = false;
        if (!LoadChartFromShape(doc, shape, list, chart, kind, radial))
            continue;
        Sectors = std::move(list);
        ResetPick();
        ChartStr = chart;
        ChartKind = kind;
        OptionCoxComb->setChecked(kind == CoxCombKind);
        OptionPieChart->setChecked(kind == PieChartKind);
        ReCreateSectorInfo(radial);
        if (UserPieChartData->Rows() > 1)
            DrawPreview();
        return;
    }
    platform::ui().MsgBox(QStringLiteral("没有找到Quorvilla插件创建的饼图"));
}

void CDRLuckyWheel::LoadSectorString_Click() {
    const FlagScope busy(Busy);
    if (!CheckAppRun(true))
        return;
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0)
        return;
    draw::ShapeRange texts = selection.FindShapes(
        {.Recursive = true, .Query = QStringLiteral("@type='text:artistic' or @type='text:paragraph'")});
    if (texts.Count() == 0)
        return;
    CDRCommandGroup group(QStringLiteral("读取数据"));
    // Every line is read before the rows are replaced, so a failure leaves the user's rows.
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QList<QStringList> rows;
    while (texts.Count() > 0) {
        const draw::Shape text = GetFirstShapeInOrder(texts, 0, 0);
        texts.Remove(texts.IndexOf(text));
        for (const QString &line : text.Text().Story().Text().split(lineEnds)) {
            QString caption, weight;
            if (SectorRowFromLine(line, caption, weight))
                rows.append({NewSectorId(), caption, weight, QString::number(RandomRgbColor())});
        }
    }
    UserPieChartData->SetRows(1 + int(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        UserPieChartData->SetRowTexts(int(i) + 1, ColId, rows[i]);
    m_rowOfId.clear();
    RefreshSectorInfo();
    if (UserPieChartData->Rows() > 1 && BuildSectorsFromGrid())
        DrawPreview();
    group.End();
}

} // namespace qv
