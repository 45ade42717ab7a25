#include "tables/TableDeal.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/WaitingWindows.h"
#include "platform/core/ProgramFolder.h"
#include "shapes/EasyAlign.h"
#include "text/SmartTextAlign.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace qv {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

QString u8(const char* s) { return QString::fromUtf8(s); }

// A number box's rule: a numeric text whose whole value (halves to even) is above 0 becomes
// that whole number, any other text "1".
QString wholeCountText(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(v)) {
        const double whole = std::nearbyint(v);
        if (whole > 0 && whole <= 1e9)
            return QString::number(qint64(whole));
    }
    return QStringLiteral("1");
}

// Qt's styles space controls wider than the toolkit the design was drawn in: the views
// keep theirs close, so that the window, grown to its captions, stays on a 768-pixel
// screen.
void keepControlsClose(QWidget* view) {
    for (QLayout* l : view->findChildren<QLayout*>()) {
        l->setSpacing(std::min(l->spacing(), 2));
        if (l->parentWidget() && l->parentWidget() != view && l == l->parentWidget()->layout())
            l->setContentsMargins(6, 2, 6, 4);
    }
}

// False after telling the user, when the grid would pass the table's bounds.
bool tableSizeAllowed(qint64 rows, qint64 cols) {
    if (rows <= TableDeal::MaxTableRows && cols <= TableDeal::MaxTableCols)
        return true;
    platform::ui().MsgBox(QStringLiteral("自绘表格最多%1行、%2列").arg(TableDeal::MaxTableRows).arg(TableDeal::MaxTableCols),
                          platform::vbExclamation);
    return false;
}

} // namespace

TableDeal::TableDeal(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u8("表格绘制与转换"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    CreateControls();
    ConnectConversions();
    ConnectTransfers();
    ConnectCellTexts();
    ConnectOcr();
    ConnectBeautify();
    ConnectTextStyle();
    ConnectPickers();
    ConnectBorders();
    LoadStartValues();
}

TableDeal::~TableDeal() {
    Timer1->stop();
    delete AlignPanel.data();
    AlignPanel = nullptr;
    CenterPanel = nullptr;
}

qint32 TableDeal::GetTableKind() const {
    return StandardTable->isChecked() ? 1 : 2;
}

// ---- Views ----

void TableDeal::ShowCreateTable_Click() {
    CreateMode = true;
    FrameCustomDraw->setVisible(true);
    FlexTable->setVisible(true);
    ShowCreateTable->setEnabled(false);
    ShowBeautifyTable->setEnabled(true);
    FrameCreateTable->setVisible(true);
    FrameTablePreset->setVisible(false);
}

void TableDeal::Command2_Click() {
    resize(m_toolsWidth + px(180), height());
    FrameCreateTable->resize(m_toolsWidth, FrameCreateTable->height());
    TextJson->setVisible(true);
    FrameCustomDraw->setVisible(false);
    FlexTable->setVisible(false);
}

void TableDeal::Form_Click() {
    SetFormTopMost(this, false);
}

void TableDeal::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

bool TableDeal::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == FrameTools || watched == FrameTableCreate) && event->type() == QEvent::MouseButtonPress)
        Form_Click();
    if (watched == FlexTable && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            FlexTable_Paste(QApplication::clipboard()->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableDeal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!CreateMode || !TextJson)
        return;
    setUpdatesEnabled(false);
    int w = std::max(width() - 10, 50), h = std::max(height() - 10, 50);
    w = std::max(w - FrameTools->width() - 10, 50);
    h = std::max(h - 10, 50);
    const int left = m_toolsWidth + px(120), top = px(360);
    TextJson->setGeometry(left, top, w - 10, h - 10);
    // The custom-draw frame lies over the text box, the grid below it.
    const int frameH = FrameCustomDraw->sizeHint().height();
    FrameCustomDraw->setGeometry(left, top, w - 10, frameH);
    FlexTable->setGeometry(left, top + frameH + 4, w - 10, std::max(h - 14 - frameH, 20));
    setUpdatesEnabled(true);
}

void TableDeal::FitViewsToCaptions() {
    // The design's views of 4320 × 9960 twips were drawn for another system font: each
    // view takes what its captions need in every state it shows, and the window follows.
    const int top = MenuBar->sizeHint().height();
    struct State {
        QWidget* view;
        std::vector<QWidget*> shown, hidden;
    };
    const State states[] = {
        {FrameCreateTable, {FrameStandard}, {FrameCellRect, FrameCellText}},
        {FrameCreateTable, {FrameCellRect, FrameCellText}, {FrameStandard}},
        {FrameTablePreset, {Frame2D}, {Frame3D}},
        {FrameTablePreset, {Frame3D}, {Frame2D}},
    };
    std::vector<std::pair<QWidget*, bool>> kept;
    for (const State& s : states)
        for (QWidget* w : s.shown)
            kept.emplace_back(w, w->isHidden());
    const auto enter = [](const State& s) {
        for (QWidget* w : s.shown)
            w->setHidden(false);
        for (QWidget* w : s.hidden)
            w->setHidden(true);
        s.view->layout()->invalidate();
    };
    keepControlsClose(FrameCreateTable);
    keepControlsClose(FrameTablePreset);
    int w = px(4320), h = px(9960) - top;
    for (const State& s : states) {
        enter(s);
        w = std::max(w, s.view->minimumSizeHint().width());
    }
    for (const State& s : states) {
        enter(s);
        QLayout* l = s.view->layout();
        h = std::max(h, l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalSizeHint().height());
    }
    for (const auto& [widget, hidden] : kept)
        widget->setHidden(hidden);
    m_toolsWidth = w;
    MenuBar->setGeometry(0, 0, w, top);
    FrameCreateTable->setGeometry(0, top, w, h);
    FrameTablePreset->setGeometry(0, top, w, h);
    resize(w + px(240), top + h);
}

// ---- Editable grid ----

void TableDeal::AddRow_Click() {
    if (!tableSizeAllowed(FlexTable->Rows(), FlexTable->Cols() - 1))
        return;
    FlexTable->SetRows(FlexTable->Rows() + 1);
    Rows->setText(QString::number(FlexTable->Rows() - 1));
}

void TableDeal::AddCol_Click() {
    if (!tableSizeAllowed(FlexTable->Rows() - 1, FlexTable->Cols()))
        return;
    FlexTable->SetCols(FlexTable->Cols() + 1);
    Cols->setText(QString::number(FlexTable->Cols() - 1));
}

void TableDeal::DelRow_Click() {
    FlexTable->SetRows(std::max(FlexTable->Rows() - 1, 1));
    Rows->setText(QString::number(FlexTable->Rows() - 1));
}

void TableDeal::DelCol_Click() {
    FlexTable->SetCols(std::max(FlexTable->Cols() - 1, 1));
    Cols->setText(QString::number(FlexTable->Cols() - 1));
}

void TableDeal::ClearAllRowCol_Click() {
    FlexTable->clearSpans();
    FlexTable->SetRows(1);
    FlexTable->SetCols(1);
    Rows->setText(QStringLiteral("0"));
    Cols->setText(QStringLiteral("0"));
}

void TableDeal::CommandCreateFlexcell_Click() {
    if (!ApplyBoxRules({Rows, Cols}))
        return;
    if (!tableSizeAllowed(Rows->text().toInt(), Cols->text().toInt()))
        return;
    FlexTable->SetRows(Rows->text().toInt() + 1);
    FlexTable->SetCols(Cols->text().toInt() + 1);
    FlexTable->setVisible(true);
    FrameCustomDraw->setVisible(true);
    // Twice the tools' width, or what the grid's frame needs beside them.
    const int frameNeeds = FrameTools->width() + 30 + FrameCustomDraw->minimumSizeHint().width();
    resize(std::max(FrameTools->width() * 2, frameNeeds), height());
    FrameTablePreset->setVisible(false);
}

void TableDeal::Rows_Change() {
    if (Busy)
        return;
    const QString t = wholeCountText(Rows->text());
    if (t != Rows->text())
        Rows->setText(t);
}

void TableDeal::Cols_Change() {
    if (Busy)
        return;
    const QString t = wholeCountText(Cols->text());
    if (t != Cols->text())
        Cols->setText(t);
}

void TableDeal::FlexTable_HeadClick(int Col) {
    if (Col < 1 || Col >= FlexTable->Cols())
        return;
    FlexTable->SortRows(Col, SortDescending);
    SortDescending = !SortDescending;
}

void TableDeal::FlexTable_Paste(const QString& Text) {
    int row = std::max(FlexTable->ActiveRow(), 1), col = std::max(FlexTable->ActiveCol(), 1);
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size() && row + i < FlexTable->Rows(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        for (int j = 0; j < fields.size() && col + j < FlexTable->Cols(); ++j)
            FlexTable->SetCellText(row + i, col + j, fields[j]);
    }
}

// ---- Options ----

void TableDeal::StandardTable_Click() {
    if (!StandardTable->isChecked())
        return;
    FrameStandard->setVisible(true);
    FrameCellRect->setVisible(false);
    FrameCellText->setVisible(false);
}

void TableDeal::LineRectTable_Click() {
    if (!LineRectTable->isChecked())
        return;
    FrameStandard->setVisible(false);
    FrameCellRect->setVisible(true);
    FrameCellText->setVisible(true);
}

void TableDeal::OptionExcelWPS_Click(int Index) {
    Frame8->setVisible(Index == 0 || Index == 1);
}

void TableDeal::MatrixRC_Change(int Index) {
    QLineEdit* box = MatrixRC[size_t(Index)];
    const QString t = FilterNumberText(box->text(), true, true);
    if (t != box->text())
        box->setText(t);
}

void TableDeal::CommandZero_Click() {
    for (QLineEdit* box : MatrixRC)
        box->setText(QStringLiteral("0"));
}

// ---- Panels ----

void TableDeal::PlacePanel(QWidget* panel, const QString& name) {
    SetFormTopMost(panel, true);
    panel->setParent(this, Qt::Widget);
    panel->move(0, Frame5->mapTo(this, QPoint(0, 0)).y());
    UpdateOpenFormList(name, FormHandle(panel), QStringLiteral("1"));
    panel->show();
    panel->raise();
}

void TableDeal::CommandModifyAlign_Click() {
    if (AlignPanel) {
        // A command of the panel may be waiting (a pick in the document): it is deleted
        // once that has ended.
        AlignPanel->hide();
        platform::DeleteWhenIdle(AlignPanel);
        AlignPanel = nullptr;
        CommandModifyAlign->setText(u8("启动文本对齐"));
        return;
    }
    auto* panel = new SmartTextAlign;
    panel->setWindowTitle(u8("智能为本对齐"));
    PlacePanel(panel, QString::fromUtf16(SmartTextAlign::FormName));
    AlignPanel = panel;
    CommandModifyAlign->setText(u8("关闭文本对齐"));
}

void TableDeal::CommandAlignCeter_Click(int Index) {
    if (Index == 1) {
        if (QWidget* w = OpenForm(QString::fromUtf16(EasyAlign::FormName))) {
            w->show();
            w->raise();
        }
        return;
    }
    auto* panel = new EasyAlign;
    panel->setWindowTitle(u8("智能居中"));
    PlacePanel(panel, QString::fromUtf16(EasyAlign::FormName));
    CenterPanel = panel;
}

} // namespace qv
