#include "vardata/EasyCopy.h"

#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/WaitingWindows.h"
#include "vardata/EasyCopyRun.h"
#include "vardata/ExcelConfig.h"
#include "vardata/ModalDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace qv::vardata {

EasyCopy::EasyCopy(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("可变数据排版"));
    Modl = std::make_unique<EasyCopyTemplate>(this);
    CreateControls();
    ConnectControls();
    LoadStartValues();
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

EasyCopy::~EasyCopy() {
    // Unloading, every step's failure ignored: the work folder's pictures go, the data
    // source and the template document are let go.
    platform::IgnoreErrors([] {
        QDir folder(EasyCopyTemplate::WorkFolder());
        for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            folder.remove(name);
    });
    delete DataSource;
    DataSource = nullptr;
    if (Modl)
        Modl->ModlCDRDOC = {};
}

void EasyCopy::LoadStartValues() {
    HNums->setText(QStringLiteral("5"));
    VNums->setText(QStringLiteral("20"));
    Gap[0]->setText(QStringLiteral("5"));
    Gap[1]->setText(QStringLiteral("5"));
    OptionHV[0]->setChecked(true);
    ComboDataAction->setCurrentIndex(0);
    ComboDoc->setCurrentIndex(0);
    ComboPage->setCurrentIndex(0);
    EasyCopySequence->setEnabled(false);
    Modl->Frame1->hide();
    Modl->EasycopyFrame->show();
    FrameNM->show();
    Modl->FramePath->hide();
    EasyCopyTemplate::WorkFolder();
}

void EasyCopy::ConnectControls() {
    auto door = [this](QAction* a, auto handler) {
        connect(a, &QAction::triggered, this,
                [this, a, handler] { platform::RunDoor(a->text(), [this, handler] { handler(); }); });
    };
    door(LoadFromSelection, [this] { LoadFromSelection_Click(); });
    door(LoadFromCDRDoc, [this] { LoadFromCDRDoc_Click(); });
    door(LoadFromDataBase, [this] { LoadFromDataBase_Click(); });
    door(SwitchModl, [this] { SwitchModl_Click(); });
    door(CDRDOCModlManagement, [this] { CDRDOCModlManagement_Click(); });
    door(SaveModlToCDR, [this] { SaveModlToCDR_Click(); });
    door(SaveModlToDatabase, [this] { SaveModlToDatabase_Click(); });
    door(CommandLoadExcelData, [this] { LinkDataSource(false); });
    door(CommandLoadWPSData, [this] { LinkDataSource(true); });
    door(EasyCopySequence, [this] { EasyCopySequence_Click(); });

    SetBoxRule(HNums, Quietly([this] { HNums_Change(); }));
    SetBoxRule(VNums, Quietly([this] { VNums_Change(); }));
    for (int i = 0; i < 2; ++i)
        SetBoxRule(Gap[i], Quietly([this, i] { Gap_Change(i); }));
    connect(ComboDataAction, &QComboBox::activated, this,
            [this] { platform::RunDoor(windowTitle(), [this] { ComboDataAction_Click(); }); });

    const auto run = [this](const std::function<void()>& handler) { platform::RunDoor(windowTitle(), handler); };
    FlexGrid* elements = Modl->GridModl;
    FlexGrid* actions = Modl->GridAction;
    connect(elements, &FlexGrid::CellChange, this,
            [this, run](int row, int col) { run([this, row, col] { GridModl_CellChange(row, col); }); });
    connect(elements, &FlexGrid::cellClicked, this, [this, run](int row, int) { run([this, row] { GridModl_Click(row); }); });
    connect(elements, &FlexGrid::cellDoubleClicked, this,
            [this, run](int row, int col) { run([this, row, col] { GridModl_DblClick(row, col); }); });
    connect(actions, &FlexGrid::cellClicked, this, [this, run](int row, int) { run([this, row] { GridAction_Click(row); }); });
    connect(actions, &FlexGrid::cellDoubleClicked, this,
            [this, run](int row, int) { run([this, row] { GridAction_DblClick(row); }); });

    for (QObject* o : std::initializer_list<QObject*>{AddElementToModl[0], AddElementToModl[1], DelRow[0], DelRow[1],
                                                      UpRow, DownRow, RefreshRow, Modl->EasycopyFrame, FrameNM,
                                                      FrameDocPage})
        o->installEventFilter(this);
}

bool EasyCopy::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        const auto press = [&](QLabel* label, auto handler) {
            if (watched != label)
                return false;
            platform::RunDoor(label->text(), handler);
            return true;
        };
        if (press(AddElementToModl[0], [this] { AddElementToModl_Click(0); }) ||
            press(AddElementToModl[1], [this] { AddElementToModl_Click(1); }) ||
            press(DelRow[0], [this] { DelRow_Click(0); }) || press(DelRow[1], [this] { DelRow_Click(1); }) ||
            press(UpRow, [this] { UpRow_Click(); }) || press(DownRow, [this] { DownRow_Click(); }) ||
            press(RefreshRow, [this] { RefreshRow_Click(); }))
            return true;
    }
    if (type == QEvent::MouseButtonPress && (watched == Modl->EasycopyFrame || watched == FrameNM))
        Form_Click();
    if (watched == FrameDocPage) {
        if (type == QEvent::DragEnter) {
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (type == QEvent::Drop) {
            Form_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EasyCopy::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

void EasyCopy::Form_Click() {
    SetFormTopMost(this, false);
}

// ---- Number and mode boxes ----

void EasyCopy::NumberBoxFallback(QLineEdit* box, const QString& fallback) {
    double v = 0;
    if (!TextToDouble(box->text().trimmed(), v))
        box->setText(fallback);
}

void EasyCopy::HNums_Change() {
    NumberBoxFallback(HNums, QStringLiteral("3"));
}

void EasyCopy::VNums_Change() {
    NumberBoxFallback(VNums, QStringLiteral("100"));
}

void EasyCopy::Gap_Change(int index) {
    NumberBoxFallback(Gap[index], QStringLiteral("5"));
}

void EasyCopy::ComboDataAction_Click() {
    TemplateSearch = false;
    const QString mode = ComboDataAction->currentText();
    if (mode == kModeNXM) {
        FrameNM->show();
        Modl->FramePath->hide();
    } else if (mode == kModePath) {
        FrameNM->hide();
        Modl->FramePath->show();
    } else if (mode == kModeInPlace) {
        FrameNM->hide();
        Modl->FramePath->hide();
        NoLayout = true;
    } else if (mode == kModeSearch) {
        FrameNM->hide();
        Modl->FramePath->hide();
        TemplateSearch = true;
    }
}

// ---- Template menus ----

void EasyCopy::RefreshCurrentEntry() {
    if (Modl->CurModlRow >= 1 && Modl->CurModlRow <= Modl->ModlInfoList.size())
        Modl->ModlInfoList[Modl->CurModlRow - 1] = Modl->BuildModlInfoStr();
}

void EasyCopy::ShowLoadedTemplates() {
    CDRPathBox->setText(Modl->CDRPath);
    CurModlSNBox->setText(Modl->CurModlSN);
    Modl->Frame1->show();
    Modl->EasycopyFrame->hide();
}

void EasyCopy::LoadFromSelection_Click() {
    Modl->GridAction->SetRows(1);
    CurActionRow = 0;
    Modl->CreateModlElements(true);
    CurElementRow = 0;
}

void EasyCopy::LoadFromCDRDoc_Click() {
    Modl->ShowDocModlList(true, this);
    ShowLoadedTemplates();
}

void EasyCopy::CDRDOCModlManagement_Click() {
    Modl->ShowDocModlList(false, this);
}

void EasyCopy::SwitchModl_Click() {
    ShowLoadedTemplates();
}

void EasyCopy::SaveModlToCDR_Click() {
    if (Modl->ModlCDRDOC.IsNull() || !Modl->ModlCDRDOC.IsAlive()) {
        if (!CheckAppRun(true))
            return;
        Modl->ModlCDRDOC = CDRActiveDoc;
    }
    // Without elements nothing is stored, and nothing is said to be.
    if (Modl->GridModl->Rows() <= 1)
        return;
    if (Modl->SaveModlInfoStrToCDRDOC() == 1)
        ShowInfoMessage(QStringLiteral("当前CDR文档中模板已经存在，信息刷新完成!"), 1);
    else
        ShowInfoMessage(QStringLiteral("模板信息已经保存到当前CDR文档中!"), 1);
}

// ---- Data source and batch ----

void EasyCopy::LinkDataSource(bool IsWPS) {
    if (!DataSource)
        DataSource = new ExcelConfig(this);
    DataSource->move(geometry().left(), geometry().top());
    SetFormTopMost(DataSource, false);
    if (DataSource->ISConnectingWPS != IsWPS)
        DataSource->ISConnectingWPS = IsWPS;
    if (DataSource->ExcelFileName->text().isEmpty()) {
        // The first list of workbooks may start the office and show its start centre, which
        // is put in front of the program's windows for the user to open the workbook: the
        // dialog is on the screen and active before, so that it does not come up over the
        // start centre and take the keyboard from it.
        if (!ShowActive(*DataSource))
            return;
        if (DataSource->isVisible()) {
            DataSource->ExcelFileList->clear();
            DataSource->ExcelSheetlist->clear();
            // The program answers while the office starts, the dialog among it. The list is
            // the dialog's own command, as its 刷新 is: put away (Escape, its close box), the
            // dialog ends the wait for the office, whose start goes on without being shown.
            // Run as this window's code, the wait outlived the dialog, and the office came up
            // in front with the keyboard long after the user had turned to other work.
            const platform::RunningWindow dialogsCommand(DataSource);
            DataSource->CommandRefreshExcel_Click();
        }
        // Answered already while it waited for the keyboard (a window manager slow to
        // activate it) or for the office: the answer stands, as after the wait below.
        if (!DataSource->isVisible()) {
            EasyCopySequence->setEnabled(DataSource->ExcelApp && !DataSource->ExcelFileName->text().isEmpty() &&
                                         !DataSource->ExcelSheetlist->currentText().isEmpty());
            return;
        }
    }
    EasyCopySequence->setEnabled(false);
    ShowModal(*DataSource);
    EasyCopySequence->setEnabled(DataSource->ExcelApp && !DataSource->ExcelFileName->text().isEmpty() &&
                                 !DataSource->ExcelSheetlist->currentText().isEmpty());
}

void EasyCopy::EasyCopySequence_Click() {
    if (!ApplyBoxRules({HNums, VNums, Gap[0], Gap[1]}))
        return;
    EasyCopyRunSettings s;
    s.ComboDataAction = ComboDataAction->currentText();
    s.HNums = HNums->text();
    s.VNums = VNums->text();
    s.Gap0 = Gap[0]->text();
    s.Gap1 = Gap[1]->text();
    s.OptionHV0 = OptionHV[0]->isChecked();
    s.ComboDoc = ComboDoc->currentText();
    s.ComboPage = ComboPage->currentText();
    s.TemplateSearch = TemplateSearch;
    s.NoLayout = NoLayout;
    if (DataSource) {
        s.ExcelApp = DataSource->ExcelApp;
        s.ExcelFileList = DataSource->ExcelFileName->text();
        s.ExcelSheetlist = DataSource->ExcelSheetlist->currentText();
    }
    s.Form = this;
    s.LabelPro = LabelPro;
    RunEasyCopySequence(*Modl, s);
}

} // namespace qv::vardata
