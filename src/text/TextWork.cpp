// TextWork: the window, its left column and the layout by source; the frames and their
// handlers are in TextWork_*.cpp.
#include "text/TextWork.h"

#include "automation/draw/Document.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"
#include "text/C_StringWork_CDR.h"
#include "text/C_StringWork_Grid.h"
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_Photoshop.h"
#include "text/TextShapeWork.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int TwipsPerPixel = 15;

} // namespace

TextWork::TextWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(u"文本处理"_s);
    Engines.OnString = [](const QString& n, QString& t, StringWorkParams& p) { DoTextOpOnString(n, t, p); };
    Engines.InGrid = [](FlexGrid& g, const QString& n, StringWorkParams& p) { DoTableOpInGrid(g, n, p); };
    Engines.InCDR = [](const QString& n, StringWorkParams& p) { return DoTextOpInCDR(n, p); };
    Engines.InPhotoshop = [](const QString& n, StringWorkParams& p) { DoTextOpInPhotoshop(n, p); };
    // A run that stopped on an office failure says so; its changes stay.
    Engines.InExcel = [](const QString& n, StringWorkParams& p, bool wps) {
        QString why;
        if (!DoTextOpInExcel(n, p, wps, &why))
            platform::ui().MsgBox(u"操作中途出错，已停止："_s + why);
    };
    Engines.InWord = [](const QString& n, StringWorkParams& p, bool wps) {
        QString why;
        if (!DoTextOpInWord(n, p, wps, &why))
            platform::ui().MsgBox(u"操作中途出错，已停止："_s + why);
    };
    CreateControls();

    // Load.
    OptionH->setChecked(true);
    OptionTextSource[SrcCDR]->setChecked(true);
    OptionBasic->setChecked(true);
    TextAddRow->setText(u"10"_s);
    TextAddCol->setText(u"10"_s);
    TextColNum->setText(u"3"_s);
    OptionRegExpAll->setChecked(true);
    GridSubMatch->hide();
    HistoryIndex = -1;
    FrameRegExp->hide();
    FrameTable->hide();
    FrameTextInput->hide();
    FrameBasic->show();
    LabelDoaction->hide();
    LayoutSubMatchGrid();
    CMDVisibleControl(u"CDRText"_s);
    InputTXT->clear();
    TextPunctuation->setText(u"，,.。、？?！!:;：；"_s);
    ComboNumType->addItems({u"1"_s, u"01"_s, u"一二"_s, u"AB"_s, u"ab"_s});
    ComboNumType->setCurrentIndex(0);
    // Enters the open-window list, and its close box unloads it like every tool window's:
    // a window that only hid came back with hot key 0 and outlived hot key 1.
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

TextWork::~TextWork() {
    m_panel = nullptr;
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"-1"_s);
}

void TextWork::CreateControls() {
    auto* left = new QWidget(this);
    left->setObjectName(u"LeftColumn"_s);
    left->setGeometry(0, 0, 254, 640);
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(4, 4, 4, 4);

    FrameObjectSelect = new QGroupBox(u"操作对象"_s, left);
    FrameObjectSelect->setObjectName(u"FrameObjectSelect"_s);
    auto* sources = new QGridLayout(FrameObjectSelect);
    const QString captions[] = {u"文本框"_s, u"表格"_s, u"CorelDraw"_s, u"Excel"_s,
                                u"GIMP"_s,   u"Word"_s, u"WPS表格"_s,   u"WPS文档"_s};
    for (int i = 0; i < 8; ++i) {
        OptionTextSource[i] = new QRadioButton(captions[i], FrameObjectSelect);
        OptionTextSource[i]->setObjectName(u"OptionTextSource_%1"_s.arg(i));
        // The image editor's option is named too: a desktop without the editor's theme
        // icon showed a bare radio button.
        if (i == SrcPs) {
            OptionTextSource[i]->setIcon(QIcon::fromTheme(u"gimp"_s));
            OptionTextSource[i]->setToolTip(u"图像编辑器GIMP中可见的文本图层"_s);
        }
        sources->addWidget(OptionTextSource[i], i / 4, i % 4);
        connect(OptionTextSource[i], &QRadioButton::clicked, this, [this, i] { OptionTextSource_Click(i); });
    }
    CommandCDRTextShape = new QToolButton(FrameObjectSelect);
    CommandCDRTextShape->setText(u"+"_s);
    sources->addWidget(CommandCDRTextShape, 0, 4);
    connect(CommandCDRTextShape, &QToolButton::clicked, this, [this] { CommandCDRTextShape_Click(); });
    col->addWidget(FrameObjectSelect);

    FrameOperation = new QGroupBox(left);
    FrameOperation->setObjectName(u"FrameOperation"_s);
    auto* op = new QVBoxLayout(FrameOperation);
    auto* modes = new QHBoxLayout;
    OptionBasic = new QRadioButton(u"基本操作"_s, FrameOperation);
    OptionRegExp = new QRadioButton(u"正则操作"_s, FrameOperation);
    modes->addWidget(OptionBasic);
    modes->addWidget(OptionRegExp);
    op->addLayout(modes);
    connect(OptionBasic, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        FrameBasic->show();
        FrameRegExp->hide();
        LabelDoaction->hide();
    });
    connect(OptionRegExp, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        FrameBasic->hide();
        FrameRegExp->show();
        LabelDoaction->show();
    });
    op->addWidget(CreateBasicFrame());
    op->addWidget(CreateRegExpFrame());
    col->addWidget(FrameOperation, 1);
    // The design's 254 × 640 was drawn for another system font: the column grows to what
    // its captions need, and the right-hand frames move over with it.
    const QSize need = LeftColumnNeed(left);
    left->resize(need);
    m_rightX = need.width() + 2;
    m_height = std::max(660, need.height() + 20);
    CreateRightFrames();
    for (QGroupBox* f : {FrameObjectSelect, FrameOperation, FrameBasic, FrameRegExp, FrameTable})
        f->installEventFilter(this);
    resize(wideWidth(), m_height);
    LayOutRightSide();
}

QSize TextWork::LeftColumnNeed(QWidget* left) {
    // The column keeps one size whatever it shows: it is measured with each operation
    // frame, and each action frame of the regular-expression frame, shown in turn.
    QWidget* const parts[] = {FrameBasic, FrameRegExp, LabelDoaction, Frame1, GridSubMatch,
                              FrameRegActionPara[0], FrameRegActionPara[1], FrameRegActionPara[4],
                              FrameRegActionPara[5]};
    std::vector<bool> hidden;
    for (QWidget* w : parts)
        hidden.push_back(w->isHidden());
    QSize need(254, 640);
    // Before the window is shown, the layouts keep the sizes they measured first (each
    // control's layout item caches them): every control is told that its size may have
    // changed, or every mode measures as the first one did and the column comes out
    // short for the others (the font frame's buttons were squeezed).
    const auto remeasure = [left] {
        for (QWidget* w : left->findChildren<QWidget*>()) {
            w->updateGeometry();
            if (w->layout())
                w->layout()->invalidate();
        }
        left->layout()->invalidate();
    };
    const auto measure = [&](std::initializer_list<QWidget*> shown) {
        for (QWidget* w : parts)
            w->setHidden(std::find(shown.begin(), shown.end(), w) == shown.end());
        remeasure();
        need = need.expandedTo(left->minimumSizeHint());
    };
    measure({FrameBasic});
    for (QWidget* action : std::initializer_list<QWidget*>{FrameRegActionPara[0], FrameRegActionPara[1],
                                                           FrameRegActionPara[4], FrameRegActionPara[5]})
        for (QWidget* list : std::initializer_list<QWidget*>{Frame1, GridSubMatch})
            measure({FrameRegExp, LabelDoaction, list, action});
    for (size_t i = 0; i < std::size(parts); ++i)
        parts[i]->setHidden(hidden[i]);
    remeasure();
    return need;
}

int TextWork::narrowWidth() const { return m_rightX + 13; }

int TextWork::wideWidth() const { return std::max(11100 / TwipsPerPixel, m_rightX + 473 + 11); }

int TextWork::WholeNumberOf(QLineEdit* box, int fallback) {
    bool ok = false;
    const int n = box->text().trimmed().toInt(&ok);
    if (ok && n >= 1)
        return n;
    box->setText(QString::number(fallback));
    return fallback;
}

void TextWork::CMDVisibleControl(const QString& Operation) {
    bool text = false, table = false, load = false, wide = true;
    if (Operation == u"TextInput") {
        text = load = true;
    } else if (Operation == u"Table") {
        table = load = true;
    } else if (Operation == u"Ps") {
    } else if (Operation == u"CDRText" || Operation == u"Excel" || Operation == u"Word") {
        wide = false;
        SetColorLabel(QString::fromUtf16(UnsetColor), palette().color(QPalette::Button));
        TextFont->setText(QString::fromUtf16(UnsetFont));
    } else {
        return;
    }
    FrameTextInput->setVisible(text);
    FrameTable->setVisible(table);
    FrameLoadCDRText->setVisible(load);
    // The narrow window shows the left column only: the button beside the frames would
    // show a sliver of itself at the edge.
    CommandCDRText->setVisible(wide);
    resize(wide ? wideWidth() : narrowWidth(), height());
    LayOutRightSide();
}

int TextWork::ChosenSource() const {
    for (int i = 0; i < 8; ++i)
        if (OptionTextSource[i]->isChecked())
            return i;
    return -1;
}

void TextWork::OptionTextSource_Click(int Index) {
    if (!OptionTextSource[Index]->isChecked())
        return;
    static const char16_t* const ops[] = {u"TextInput", u"Table", u"CDRText", u"Excel", u"Ps", u"Word"};
    if (Index >= 0 && Index < 6)
        CMDVisibleControl(QString::fromUtf16(ops[Index]));
    // The WPS sheet and writer lay out as their office counterparts.
    else if (Index == SrcWpsSheet)
        CMDVisibleControl(u"Excel"_s);
    else if (Index == SrcWpsWriter)
        CMDVisibleControl(u"Word"_s);
}

QWidget* TextWork::CommandCDRTextShape_Click() {
    auto* panel = new TextShapeWork;
    SetFormTopMost(panel, true);
    panel->setParent(this, panel->windowFlags() & ~Qt::Window);
    panel->move(0, FrameOperation->mapTo(this, QPoint(0, 0)).y());
    UpdateOpenFormList(QString::fromUtf16(TextShapeWork::FormName), FormHandle(panel), u"1"_s);
    panel->show();
    panel->raise();
    m_panel = panel;
    return panel;
}

bool TextWork::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == GridSubMatch)
        SizeSubMatchColumns();
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == TextFont) {
            TextFont_MouseDown();
            return true;
        }
        if (watched == CommandPickColor) {
            CommandPickColor_MouseDown(me->button());
            return true;
        }
        if (qobject_cast<QGroupBox*>(watched))
            SetFormTopMost(this, false);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == GridRst->viewport()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            TableEdit->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void TextWork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayOutRightSide();
}

void TextWork::LayOutRightSide() {
    // "生成cdr文本" and the load frame above it keep to the window's bottom, and the text
    // box's and the grid's frames end above them: grown with the window, those frames
    // used to reach under the load frame and hide the grid's last rows and scroll bar.
    // A window made lower than its design keeps the design's places (its edge cuts them).
    const int W = width(), H = std::max(height(), m_height);
    const int frameW = W < m_rightX + 480 ? 473 : W - m_rightX;
    const int buttonY = H - 8 - CommandCDRText->height();
    CommandCDRText->move(m_rightX, buttonY);
    const int loadH = FrameLoadCDRText->height();
    const int loadY = buttonY - 6 - loadH;
    FrameLoadCDRText->setGeometry(m_rightX, loadY, frameW, loadH);
    for (QGroupBox* f : {FrameTable, FrameTextInput})
        f->setGeometry(m_rightX, 4, frameW, loadY - 6 - 4);
}

} // namespace qv
