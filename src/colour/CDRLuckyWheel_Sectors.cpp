// The chart window's grid and sector list: totals, the list built from the grid and kept
// in step with it, and the handlers that edit rows, add, delete, recolour and shuffle.
#include "colour/CDRLuckyWheel.h"

#include "colour/ChartPreview.h"
#include "common/B_ColorFunctions.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "platform/Door.h"

#include <QLineEdit>
#include <QRadioButton>

namespace qv {

namespace {

// A weight as the rules read it: a number, else 0 (an empty weight counts 0).
float weightOf(const QString &text) {
    double v = 0;
    return TextToDouble(text.trimmed(), v) ? float(v) : 0.0f;
}

bool isWeightText(const QString &text) {
    double v = 0;
    const QString t = text.trimmed();
    return t.isEmpty() || TextToDouble(t, v);
}

} // namespace

float CDRLuckyWheel::RowWeight(int Row) const {
    return weightOf(UserPieChartData->CellText(Row, ColWeight));
}

void CDRLuckyWheel::ApplyRules(SectorInfo &Sector, float Weight) const {
    if (ChartKind == CoxCombKind) {
        Sector.SweepAngle = RoseSweep(SectorNums->text().trimmed().toInt());
        Sector.RadiusRatio = RoseRatio(Weight, weightOf(MaxAngle->text()));
    } else {
        Sector.SweepAngle = PieSweep(Weight, weightOf(SumAngle->text()));
        Sector.RadiusRatio = 1;
    }
}

void CDRLuckyWheel::RefreshSectorInfo() {
    const int rows = UserPieChartData->Rows();
    float sum = 0, max = 0;
    for (int r = 1; r < rows; ++r) {
        const float w = RowWeight(r);
        sum += w;
        max = std::max(max, w);
    }
    SectorNums->setText(QString::number(rows - 1));
    SumAngle->setText(SingleToText(sum));
    MaxAngle->setText(SingleToText(max));
}

void CDRLuckyWheel::ReCreateSectorInfo(bool Radial) {
    const FlagScope busy(Busy);
    const SectorList &list = Sectors ? *Sectors : SectorList();
    UserPieChartData->SetRows(1 + int(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SectorInfo &s = list[i];
        const float weight = ChartKind == CoxCombKind ? s.RadiusRatio : s.SweepAngle;
        UserPieChartData->SetRowTexts(int(i) + 1, ColId,
                                      {s.Id, s.Text, SingleToText(weight), QString::number(s.Color)});
    }
    m_rowOfId.clear();
    RefreshSectorInfo();
    OptionRadios->setChecked(Radial);
    OptionHorizon->setChecked(!Radial);
}

bool CDRLuckyWheel::BuildSectorsFromGrid() {
    const int n = SectorNums->text().trimmed().toInt();
    if (n <= 0 || n >= UserPieChartData->Rows())
        return false;
    SectorList list(n);
    for (int r = 1; r <= n; ++r) {
        SectorInfo &s = list[r - 1];
        s.Text = UserPieChartData->CellText(r, ColText);
        s.Color = UserPieChartData->CellText(r, ColColor).trimmed().toInt();
        s.Id = UserPieChartData->CellText(r, ColId);
        s.LabelId.clear();
        ApplyRules(s, RowWeight(r));
    }
    Sectors = std::move(list);
    ResetPick();
    RecalcStartAngles();
    return true;
}

void CDRLuckyWheel::RecalcSectorGeometry() {
    if (!Sectors)
        return;
    // The first sector of each Id: walked backwards, the earliest is written last.
    QHash<QString, qsizetype> first;
    first.reserve(Sectors->size());
    for (qsizetype i = Sectors->size() - 1; i >= 0; --i)
        first[Sectors->at(i).Id] = i;
    const int rows = UserPieChartData->Rows();
    for (int r = 1; r < rows; ++r) {
        const auto it = first.constFind(UserPieChartData->CellText(r, ColId));
        if (it != first.constEnd())
            ApplyRules((*Sectors)[it.value()], RowWeight(r));
    }
}

void CDRLuckyWheel::RecalcStartAngles() {
    if (Sectors)
        RunningStartAngles(*Sectors);
}

void CDRLuckyWheel::AppendSectorForRow(const QString &Id) {
    RecalcSectorGeometry();
    const int rows = UserPieChartData->Rows();
    for (int r = 1; r < rows; ++r) {
        if (UserPieChartData->CellText(r, ColId) != Id)
            continue;
        SectorInfo s;
        s.Text = UserPieChartData->CellText(r, ColText);
        s.Color = UserPieChartData->CellText(r, ColColor).trimmed().toInt();
        s.Id = Id;
        ApplyRules(s, RowWeight(r));
        if (!Sectors)
            Sectors.emplace();
        Sectors->append(s);
        ResetPick();
        break;
    }
    RecalcStartAngles();
}

void CDRLuckyWheel::UpdateSectorFromCell(int Row, int Column) {
    if (!Sectors)
        return;
    const QString id = UserPieChartData->CellText(Row, ColId);
    SectorInfo *sector = nullptr;
    for (SectorInfo &s : *Sectors) {
        if (s.Id == id) {
            sector = &s;
            break;
        }
    }
    if (!sector)
        return;
    if (Column == ColWeight) {
        ApplyRules(*sector, RowWeight(Row));
        RecalcSectorGeometry();
        if (ChartKind == PieChartKind)
            RecalcStartAngles();
    } else if (Column == ColText) {
        sector->Text = UserPieChartData->CellText(Row, ColText);
    }
}

void CDRLuckyWheel::RemoveSectorById(const QString &Id) {
    if (!Sectors)
        return;
    if (Sectors->size() == 1) {
        Sectors.reset();
        ResetPick();
        return;
    }
    // An Id no sector has removes nothing.
    for (qsizetype i = 0; i < Sectors->size(); ++i) {
        if (Sectors->at(i).Id == Id) {
            Sectors->removeAt(i);
            ResetPick();
            break;
        }
    }
    RecalcSectorGeometry();
    RecalcStartAngles();
}

void CDRLuckyWheel::ReplaceRowId(const QString &OldId, const QString &NewId) {
    auto rowHolds = [&](int row) {
        return row > 0 && row < UserPieChartData->Rows() && UserPieChartData->CellText(row, ColId) == OldId;
    };
    int row = m_rowOfId.value(OldId, -1);
    if (!rowHolds(row)) {
        // Rows came, went or changed since the index was made: read the Ids again, once.
        m_rowOfId.clear();
        const int rows = UserPieChartData->Rows();
        m_rowOfId.reserve(rows);
        for (int r = rows - 1; r >= 1; --r) // the first row of an Id is written last
            m_rowOfId[UserPieChartData->CellText(r, ColId)] = r;
        row = m_rowOfId.value(OldId, -1);
        if (!rowHolds(row))
            return;
    }
    UserPieChartData->SetCellText(row, ColId, NewId);
    m_rowOfId.remove(OldId);
    m_rowOfId.insert(NewId, row);
}

void CDRLuckyWheel::RedrawChartPreview() {
    if (Sectors || BuildSectorsFromGrid())
        DrawPreview();
}

// ---- handlers of the grid and its buttons ----------------------------------------------

void CDRLuckyWheel::UserPieChartData_CellChange(int Row, int Col) {
    if (Busy || Row <= 0)
        return;
    FlexGrid *grid = UserPieChartData;
    if (Col == ColWeight) {
        if (!isWeightText(grid->CellText(Row, ColWeight)))
            grid->SetCellText(Row, ColWeight, QStringLiteral("15"));
        RefreshSectorInfo();
    }
    if (grid->CellText(Row, ColText).isEmpty() && grid->CellText(Row, ColWeight).isEmpty()) {
        grid->SetCellText(Row, ColColor, QString());
        grid->SetCellText(Row, ColId, QString());
    } else if (grid->CellText(Row, ColId).isEmpty()) {
        grid->SetCellText(Row, ColColor, QString::number(RandomRgbColor()));
        grid->SetCellText(Row, ColId, NewSectorId());
    }
    UpdateSectorFromCell(Row, Col);
    DrawPreview();
}

void CDRLuckyWheel::AddSector_Click() {
    const FlagScope busy(Busy);
    FlexGrid *grid = UserPieChartData;
    for (int r = grid->Rows() - 1; r >= 1; --r) {
        if (grid->CellText(r, ColText).isEmpty() && grid->CellText(r, ColWeight).isEmpty())
            grid->RemoveItem(r);
    }
    const int before = grid->Rows();
    const QString id = NewSectorId();
    grid->SetRows(before + 1);
    grid->SetRowTexts(before, ColId,
                      {id, QStringLiteral("待修改文字") + QString::number(before), QStringLiteral("15"),
                       QString::number(RandomRgbColor())});
    SectorNums->setText(QString::number(SectorNums->text().trimmed().toInt() + 1));
    RefreshSectorInfo();
    if (Sectors)
        AppendSectorForRow(id);
    else if (!BuildSectorsFromGrid())
        return;
    DrawPreview();
}

void CDRLuckyWheel::DelSector_Click() {
    const FlagScope busy(Busy);
    const int row = UserPieChartData->ActiveRow();
    if (row <= 0)
        return;
    const QString id = UserPieChartData->CellText(row, ColId);
    UserPieChartData->RemoveItem(row);
    RefreshSectorInfo();
    RemoveSectorById(id);
    DrawPreview();
}

void CDRLuckyWheel::CommandRandomColor_Click() {
    if (!Sectors && !BuildSectorsFromGrid())
        return;
    for (SectorInfo &s : *Sectors)
        s.Color = RandomRgbColor();
    DrawPreview();
}

void CDRLuckyWheel::CommandRandomPosition_Click() {
    platform::IgnoreErrors([&] {
        const int n = SectorNums->text().trimmed().toInt();
        if (n <= 0 || !Sectors || Sectors->size() < n)
            return;
        QList<qint32> order(n);
        GeneralRandom(order, true);
        // Sector j goes to the place order(j).
        SectorList shuffled(n);
        for (int j = 0; j < n; ++j)
            shuffled[order[j]] = Sectors->at(j);
        RunningStartAngles(shuffled);
        Sectors = std::move(shuffled);
        ResetPick();
        DrawPreview();
    });
}

} // namespace qv
