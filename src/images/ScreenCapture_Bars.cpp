// The capture overlay's toolbar and style bar (font size and colours).
#include "images/ScreenCapture.h"

#include "platform/Door.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace qv {

namespace {

// The style bar's height in device pixels; the font box, its size label and the colour panel all
// take this full height.
constexpr int kStyleBarHeight = 30;
// Width of the font-size box at the style bar's left. PlaceStyleBar drops this width plus a 2 px
// gap for every tool but text, so that bar is 241.333 - 76.667 - 2 = 162.666 px wide.
constexpr double kFontBoxWidth = 76.667;
// Where the colour panel starts while the font box is shown: the box's width plus a 2 px gap.
// Without the box the panel moves to 0.
constexpr double kColorPanelLeft = 78.667;

// index is both the Image2 slot and the value Image2_Click switches on; tip becomes the tooltip,
// which is what RunDoor and AnnotationTool receive; face is the button's text.
struct ToolbarButton {
    int index;
    const char16_t* tip;
    const char16_t* face;
};
// Left to right.
constexpr ToolbarButton kButtons[9] = {
    {7, u"添加矩形", u"\u25A1"}, {6, u"添加椎圆", u"\u25CB"}, {5, u"添加文字", u"T"},
    {4, u"添加箭头", u"\u2197"}, {0, u"撤销", u"\u21B6"},     {8, u"重做", u"\u21B7"},
    {2, u"保存", u"\u2193"},     {3, u"退出截屏", u"\u2715"}, {1, u"复制退出", u"\u2713"},
};

// Two rows of eight swatches; Pcolor_MouseUp maps indices 0..15 straight onto this table.
constexpr QRgb kSwatches[16] = {qRgb(0, 0, 0),       qRgb(128, 128, 128), qRgb(192, 0, 0),   qRgb(192, 192, 0),
                                qRgb(0, 128, 0),     qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128),
                                qRgb(255, 255, 255), qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(255, 255, 0),
                                qRgb(0, 255, 0),     qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255)};

// The exact text "border: 0px" matters: eventFilter swaps it for a white border on hover by string
// replacement.
QString SwatchStyle(const QColor& c) {
    return QStringLiteral("background: %1; border: 0px;").arg(c.name());
}

} // namespace

// Builds both bars hidden. It must run before PlaceToolbar, PlaceStyleBar, Undo or any click,
// since those use Picture1, Picture2, PicFont, PicColor, PicCombox, Combo1 and Pcolor[16]
// unchecked.
void ScreenCapture::CreateBars() {
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setCursor(Qt::ArrowCursor);
    // Each button gets an equal ninth of 241.333 px, which is 26.815. Rounding k*bw keeps the
    // buttons edge to edge: k=8 starts at 215 and is 27 wide, ending at the bar's width of
    // ceil(241.333) = 242.
    const double bw = ToolbarWidth / 9;
    for (int k = 0; k < 9; ++k) {
        const ToolbarButton& b = kButtons[k];
        auto* button = new QToolButton(Picture1);
        // Names follow the Image2 index, not the position, so the leftmost button is Image2_7.
        button->setObjectName(QStringLiteral("Image2_%1").arg(b.index));
        button->setToolTip(QString::fromUtf16(b.tip));
        button->setText(QString::fromUtf16(b.face));
        button->setAutoRaise(true); // the highlight frame while the cursor is over it
        button->setGeometry(int(std::lround(k * bw)), 0, int(std::lround(bw)), ToolbarHeight);
        const int index = b.index;
        connect(button, &QToolButton::clicked, this,
                [this, index, button] { platform::RunDoor(button->toolTip(), [this, index] { Image2_Click(index); }); });
        // kButtons holds each index 0..8 once, so every Image2 slot gets filled.
        Image2[index] = button;
    }
    Picture1->resize(int(std::ceil(ToolbarWidth)), ToolbarHeight);
    // Kept above the window's top edge until PlaceToolbar moves it into place.
    Picture1->move(0, -ToolbarHeight);
    Picture1->hide();

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Picture2->setCursor(Qt::ArrowCursor);
    Picture2->hide();
    PicFont = new QWidget(Picture2);
    PicFont->setGeometry(0, 0, int(kFontBoxWidth), kStyleBarHeight);
    // The label is the visible face of the size box. Combo1 lies under it with the same geometry
    // (lower()) and is opened only through OpenCombo.
    PicCombox = new QLabel(Text1, PicFont);
    PicCombox->setObjectName(QStringLiteral("PicCombox"));
    PicCombox->setFrameShape(QFrame::Panel);
    // The box's three faces: normal, hovered, and pressed while the button is down.
    PicCombox->setStyleSheet(QStringLiteral(
        "QLabel { background: white; border: 1px solid #a0a0a0; padding-left: 3px; }"
        "QLabel:hover { background: #e5f1fb; border-color: #0078d7; }"
        "QLabel[pressed=\"true\"] { background: #cce4f7; border-color: #005499; }"));
    PicCombox->setGeometry(4, 4, int(kFontBoxWidth) - 8, kStyleBarHeight - 8);
    PicCombox->installEventFilter(this);
    Combo1 = new QComboBox(PicFont);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The default Text1 "11" is in this list, so setCurrentText selects it.
    for (const char* size : {"6", "8", "9", "10", "11", "12", "14", "18", "20"})
        Combo1->addItem(QString::fromLatin1(size));
    Combo1->setCurrentText(Text1);
    Combo1->setGeometry(PicCombox->geometry());
    Combo1->lower();
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    PicColor = new QWidget(Picture2);
    PicColor->setObjectName(QStringLiteral("PicColor"));
    // The panel fills the rest of the toolbar width: int(241.333 - 78.667) = 162 px.
    PicColor->setGeometry(int(kColorPanelLeft), 0, int(ToolbarWidth - kColorPanelLeft), kStyleBarHeight);
    for (int i = 0; i < 16; ++i) {
        auto* s = new QLabel(PicColor);
        s->setObjectName(QStringLiteral("Pcolor_%1").arg(i));
        s->setStyleSheet(SwatchStyle(QColor(kSwatches[i])));
        // Column i%8 and row i/8, starting at x 30 to leave room for the preview. For example, i =
        // 10 lands at (62, 16).
        s->setGeometry(30 + (i % 8) * 16, 2 + (i / 8) * 14, 13, 12);
        s->installEventFilter(this);
        Pcolor[i] = s;
    }
    // Current-colour preview. It has no event filter, and eventFilter only checks 0..15, so
    // clicking it does nothing.
    Pcolor[16] = new QLabel(PicColor);
    Pcolor[16]->setObjectName(QStringLiteral("Pcolor_16"));
    Pcolor[16]->setGeometry(2, 2, 25, 26);
    Pcolor[16]->setStyleSheet(SwatchStyle(CurrentColor));
}

// Right-aligns the toolbar 4 px under the selection. Example: selection (100, 50, 300x200) gives
// left 158.667 and top 254. With a screen 270 px high, 254 + 26 > 270, so the bar flips to 250 -
// 26 - 4 = 220.
void ScreenCapture::PlaceToolbar() {
    const double right = Selection.left() + Selection.width();
    const double bottom = Selection.top() + Selection.height();
    double left = right - ToolbarWidth;
    double top = bottom + 4;
    if (top + ToolbarHeight > m_screenSize.height())
        top = bottom - ToolbarHeight - 4;
    if (left < 0)
        left = 0;
    m_toolbarRect = QRectF(left, top, ToolbarWidth, ToolbarHeight);
    // m_toolbarRect stays in device pixels; only the widget's position is converted to logical
    // coordinates.
    Picture1->move(ToLogical(m_toolbarRect).topLeft().toPoint());
    Picture1->show();
    Picture1->raise();
    m_toolbarShown = true;
}

void ScreenCapture::PlaceStyleBar(int Index) {
    const bool textTool = Index == 5;
    // For a QRectF, bottom() is top + height, so this sits 3 px under the toolbar. If it would
    // pass the screen bottom, the bar goes 3 px above the toolbar instead.
    double top = m_toolbarRect.bottom() + 3;
    if (top + kStyleBarHeight > m_screenSize.height())
        top = m_toolbarRect.top() - 3 - kStyleBarHeight;
    const double width = textTool ? ToolbarWidth : ToolbarWidth - kFontBoxWidth - 2;
    m_styleRect = QRectF(m_toolbarRect.left(), top, width, kStyleBarHeight);
    PicFont->setVisible(textTool);
    PicColor->move(textTool ? int(kColorPanelLeft) : 0, 0);
    const QRectF r = ToLogical(m_styleRect);
    // Rounds the origin and takes the ceiling of the size, so the widget never ends up smaller
    // than the logical rectangle.
    Picture2->setGeometry(int(std::lround(r.left())), int(std::lround(r.top())), int(std::ceil(r.width())),
                          int(std::ceil(r.height())));
}

void ScreenCapture::Image2_Click(int Index) {
    switch (Index) {
    case 7:
    case 6:
    case 5:
    case 4: {
        // Placed on every tool click, even one that hides it, so switching between text and
        // another tool resizes a bar that is already shown.
        PlaceStyleBar(Index);
        // Clicking the same tool twice hides the bar; a different tool leaves it shown. Either way
        // the tool is selected.
        if (m_styleShown && LastToolButton == Index) {
            Picture2->hide();
            m_styleShown = false;
        } else if (!m_styleShown) {
            Picture2->show();
            Picture2->raise();
            m_styleShown = true;
        }
        Annotating = true;
        // The tool is identified by its tooltip text, not by its index.
        AnnotationTool = Image2[Index]->toolTip();
        break;
    }
    case 0:
        Undo();
        break;
    case 8:
        Redo();
        break;
    case 2:
        SaveAndLeave();
        break;
    case 3:
        close();
        break;
    case 1:
        CopyAndLeave();
        break;
    default:
        break;
    }
    // Set for every button. After undo, for example, clicking the shown tool again keeps the bar
    // instead of hiding it.
    LastToolButton = qint16(Index);
}

// Example: HistoryCount 2 becomes 1, and step 1 is restored. HistoryCount 1 becomes 0, which drops
// the whole selection and returns to draw mode with the count reset to 1.
void ScreenCapture::Undo() {
    History.HistoryCount -= 1;
    if (History.HistoryCount > 0) {
        History.Restore(m_picture, History.HistoryCount);
    } else {
        SelectionMode = QStringLiteral("draw");
        Picture1->hide();
        Picture2->hide();
        m_toolbarShown = m_styleShown = false;
        // Only the size is zeroed; the top-left corner is kept.
        Selection.setSize(QSizeF(0, 0));
        HideSelection();
        History.HistoryCount = 1;
        Annotating = false;
    }
    update();
}

// Clamps at HistoryTop and returns without repainting when there is nothing to redo.
void ScreenCapture::Redo() {
    History.HistoryCount += 1;
    if (History.HistoryCount > History.HistoryTop) {
        History.HistoryCount = History.HistoryTop;
        return;
    }
    History.Restore(m_picture, History.HistoryCount);
    update();
}

void ScreenCapture::Pcolor_MouseUp(int Index) {
    // Ignores the preview (16) and any out-of-range index.
    if (Index < 0 || Index > 15)
        return;
    CurrentColor = QColor(kSwatches[Index]);
    Pcolor[16]->setStyleSheet(SwatchStyle(CurrentColor));
}

void ScreenCapture::OpenCombo(QComboBox* Combo) {
    if (!Combo)
        return;
    // Whether the popup view is visible decides between opening and closing.
    if (Combo->view() && Combo->view()->isVisible())
        Combo->hidePopup();
    else
        Combo->showPopup();
}

void ScreenCapture::PicCombox_MouseDown() {
    SetPressedFace(true);
    OpenCombo(Combo1);
}

// Changing a dynamic property does not restyle the label on its own; unpolish plus polish makes
// the [pressed="true"] rule apply.
void ScreenCapture::SetPressedFace(bool Pressed) {
    PicCombox->setProperty("pressed", Pressed);
    PicCombox->style()->unpolish(PicCombox);
    PicCombox->style()->polish(PicCombox);
}

void ScreenCapture::Combo1_Click() {
    Text1 = Combo1->currentText();
    PicCombox->setText(Text1);
}

// Grows the edit to fit its text plus 4 px and never shrinks it; TextEdit must already exist.
void ScreenCapture::TextEdit_Change() {
    const int needed = TextEdit->fontMetrics().horizontalAdvance(TextEdit->text()) + 4;
    if (needed > TextEdit->width())
        TextEdit->resize(needed, TextEdit->height());
}

} // namespace qv
