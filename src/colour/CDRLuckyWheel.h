#pragma once
// "饼图大转盘" (registry name "CDRLuckyWheel", icon 6): the pie and rose chart window.
// The user keeps sectors (text and weight) in the grid, sees the chart in a square
// preview, reorders sectors by two clicks in it (exchange or insert), gives them random
// colours or a random order, drags the preview out as an EMF or JPEG file, and creates,
// reloads and reorders the chart in the active document (C_ChartAPI).
//
// The sector list is the window's own: absent until a command needs it, then built from
// the grid; moves, random orders and colours and loads change it without rewriting the
// grid, and rows and sectors are matched by Id. Nothing lasts beyond the window: each
// opening starts from the defaults. Single instance, topmost, in OpenFormList while it
// lives. Handlers and internal operations are public so that tests drive the window as
// a user would.
#include "colour/C_ChartAPI.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace qv {

class ChartPreview;
class FlexGrid;

class CDRLuckyWheel : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char16_t *FormName = u"CDRLuckyWheel";
    // Grid columns: the Id (hidden), text, weight, colour (hidden, window colour as text).
    enum Column { ColId = 0, ColText = 1, ColWeight = 2, ColColor = 3 };

    explicit CDRLuckyWheel(QWidget *parent = nullptr);
    ~CDRLuckyWheel() override;

    // Controls, named as their objectName.
    QGroupBox *FrameKind = nullptr;
    QRadioButton *OptionPieChart = nullptr;
    QRadioButton *OptionCoxComb = nullptr;
    QGroupBox *FrameSectors = nullptr;
    QPushButton *LoadSectorString = nullptr;
    QPushButton *LoadFromCDR = nullptr;
    QPushButton *DelSector = nullptr;
    QPushButton *AddSector = nullptr;
    QLineEdit *SectorNums = nullptr;
    QLineEdit *SumAngle = nullptr;
    QLineEdit *MaxAngle = nullptr;
    FlexGrid *UserPieChartData = nullptr;
    ChartPreview *ChartPic = nullptr;
    QGroupBox *FrameSort = nullptr;
    QRadioButton *ExchangeSector = nullptr;
    QRadioButton *InsertSector = nullptr;
    QCheckBox *CheckCDRRefresh = nullptr;
    QPushButton *CommandRandomColor = nullptr;
    QPushButton *CommandRandomPosition = nullptr;
    QPushButton *StartWheelSort = nullptr;
    QGroupBox *FrameSaveas = nullptr;
    QRadioButton *OptionEMF = nullptr;
    QRadioButton *OptionJPG = nullptr;
    QPushButton *SavePic = nullptr;
    QGroupBox *FrameLayout = nullptr;
    QRadioButton *OptionRadios = nullptr;
    QRadioButton *OptionHorizon = nullptr;
    QLineEdit *PieChartWidth = nullptr;
    QPushButton *CreateWheel = nullptr;

    // Window state.
    std::optional<SectorList> Sectors;
    qint32 ChartKind = PieChartKind;
    QString ChartStr;
    bool Busy = false;
    bool DiameterGuard = false;
    bool PictureMode = false;
    qint32 PickState = 0;
    qint32 FirstPick = -1;
    QPointF LastRelease;

    // Public members.
    // Totals from the grid: N rows, the sum and the largest weight (0 at least); an
    // empty weight counts 0.
    void RefreshSectorInfo();
    // The grid refilled from the sector list (weights: sweeps of a pie, ratios of a
    // rose), the totals, and the label layout options set to Radial.
    void ReCreateSectorInfo(bool Radial);
    void GeneralRandom(QList<qint32> &Data, bool RndSort) { qv::GeneralRandom(Data, RndSort); }
    // Opens this tool's help page (the maker's web address and "/html/18.html").
    void Quorvilla();

    // Internal operations.
    bool BuildSectorsFromGrid();
    void RecalcSectorGeometry();
    void RecalcStartAngles();
    void AppendSectorForRow(const QString &Id);
    void UpdateSectorFromCell(int Row, int Column);
    void RemoveSectorById(const QString &Id);
    void ReplaceRowId(const QString &OldId, const QString &NewId);
    void RedrawChartPreview();

    // Handlers.
    void OptionPieChart_Click();
    void OptionCoxComb_Click();
    void UserPieChartData_CellChange(int Row, int Col);
    void AddSector_Click();
    void DelSector_Click();
    void CommandRandomColor_Click();
    void CommandRandomPosition_Click();
    void ChartPic_MouseUp(QPointF Point);
    void ChartPic_Click();
    void SavePic_Click();
    // The data of a drag out of the preview (the caller owns it); null: no drag.
    QMimeData *ChartPic_OLEStartDrag();
    void PieChartWidth_Change();
    void CreateWheel_Click();
    void StartWheelSort_Click();
    void LoadFromCDR_Click();
    void LoadSectorString_Click();
    void Form_Click();

  protected:
    void mousePressEvent(class QMouseEvent *event) override;
    void showEvent(class QShowEvent *event) override;

  private:
    // Sets a flag (the busy mark, the diameter guard) for a scope and puts its value back
    // however the scope ends, so that scopes nest.
    class FlagScope {
      public:
        explicit FlagScope(bool &flag) : m_flag(flag), m_before(flag) { m_flag = true; }
        ~FlagScope() { m_flag = m_before; }
        FlagScope(const FlagScope &) = delete;
        FlagScope &operator=(const FlagScope &) = delete;

      private:
        bool &m_flag;
        bool m_before;
    };

    void CreateControls();
    void ConnectHandlers();
    // A chart-kind option clicked: ignored while busy or when it is not the chosen one.
    void ChartKindClicked(const QRadioButton *Option, qint32 Kind);
    // DrawChart of the list into the preview, or a white preview without a list.
    void DrawPreview();
    // Sweep and radius of one sector from a weight and the shown totals.
    void ApplyRules(SectorInfo &Sector, float Weight) const;
    float RowWeight(int Row) const;
    void ClearSaveOptions();
    // Forgets a half-made preview pick: its index means nothing once the list changed.
    void ResetPick();

    // The grid row of each Id (first row wins), rebuilt when found stale.
    QHash<QString, int> m_rowOfId;
};

} // namespace qv
