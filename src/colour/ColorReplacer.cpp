// The colour replacer: load, its controls and their wiring, and the slots on screen.
#include "colour/ColorReplacer.h"

#include "colour/ColorReplacerPictures.h"
#include "colour/ToolWindowDoors.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::TwipsToPixels;

// Places and sizes in twips, as the window has always been drawn; laid out by Qt
// layouts, which let a control grow to its caption in the program's fonts.
constexpr int kGrid1Width = 3135, kGrid1Height = 1455;
// Each value is in twips and becomes pixels through TwipsToPixels where it is used. The grids and
// slot swatches take these sizes exactly, while the buttons, the scope list and the name labels
// treat them as minimums that a size hint or caption may raise.
constexpr int kGrid3Width = 3135, kGrid3Height = 2415;
constexpr int kSlotSwatchWidth = 615, kSlotSwatchHeight = 735;
constexpr int kEyedropperWidth = 450, kEyedropperHeight = 500;
constexpr int kSmallIcon = 200;
constexpr int kCopyWidth = 345, kCopyHeight = 315;
constexpr int kSwapWidth = 360, kSwapHeight = 240;
constexpr int kOkSide = 735;
constexpr int kAddDelSide = 375;
constexpr int kScopeWidth = 1215, kScopeHeight = 960;
// A position rather than a size: cmInvert is placed at this point inside Frame3 with move(),
// outside any layout.
constexpr int kInvertLeft = 4200, kInvertTop = 600;
// A floor for the two colour-name labels; three lines of the label font win when they are taller.
constexpr int kNameHeight = 495;
// Room either side of a push button's caption (bevel and margin).
constexpr int kButtonPadding = 8;

// The caption both name labels show until a slot is first shown. It is in the same form as the
// names ShowColorSwatch writes later.
const QString kDesignName = u"Black (C:0 M:0 Y:0 K:100)"_s;
// The background of a slot swatch that is empty or set to no colour.
const QColor kWhite(255, 255, 255);

// Builds an auto-raised tool button that shows the picture at its own pixel size. The fixed size
// is the twips size converted, raised in each direction to the style's size hint when that is
// larger, so a large icon or a roomy style is never clipped.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QPixmap& picture, int widthTwips,
                           int heightTwips) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(picture));
    b->setIconSize(picture.size());
    b->setAutoRaise(true);
    const QSize hint = b->sizeHint();
    b->setFixedSize(std::max(TwipsToPixels(widthTwips), hint.width()), std::max(TwipsToPixels(heightTwips), hint.height()));
    return b;
}

// A framed label standing for one colour slot. autoFillBackground makes its palette's Window
// colour the visible swatch, and accepting drops lets the window's event filter take swatch drags
// onto it. It starts white with no text.
QLabel* slotSwatch(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setAcceptDrops(true);
    l->setFixedSize(TwipsToPixels(kSlotSwatchWidth), TwipsToPixels(kSlotSwatchHeight));
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kWhite);
    l->setPalette(p);
    return l;
}

} // namespace

ColorReplacer::ColorReplacer(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"颜色替换"_s);
    // A tool window with a fixed-size frame, a title and a close button only, kept above other
    // windows.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Both slots are given a colour before any control exists, so every handler wired below finds
    // a colour in each slot from the first click.
    FindColor.CMYKAssign(0, 0, 0, 0);
    ReplacementColor.CMYKAssign(0, 0, 0, 0);
    // Controls must exist before ConnectControls wires them and before LayOutGrids reads Grid1's
    // fixed width.
    CreateControls();
    ConnectControls();

    // Each step of the load on its own: a failing one leaves the next to run.
    platform::IgnoreErrors([&] { LayOutGrids(); });
    platform::IgnoreErrors([&] {
        // LayOutGrids has already divided by SwatchColumns. The member starts at 12 as well, so
        // that division never sees zero, even though this step runs later.
        SwatchColumns = 12;
        EnsureReplacerReady();
    });
    platform::IgnoreErrors([&] {
        ReplaceFill->setChecked(true);
        ReplaceInsideText->setChecked(false);
        ReplaceOutline->setChecked(true);
        chSpotPals->setChecked(false);
        // CreateControls already filled the list; clearing it first keeps the three entries from
        // appearing twice.
        cbScope->clear();
        cbScope->addItems({u"当前文档"_s, u"当前页面"_s, u"选区"_s});
        // Row 2 is the selection, the last of the three entries.
        cbScope->setCurrentRow(2);
    });
    platform::IgnoreErrors([&] {
        // LayOutGrids switched redraw off. Turning it back on and refreshing paints the grid once,
        // after the earlier load steps.
        Grid1->SetAutoRedraw(true);
        Grid1->Refresh();
    });
    // Settles the window at its layout's fixed size before it is made topmost and registered under
    // FormName.
    adjustSize();
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

ColorReplacer::~ColorReplacer() = default;

// Builds every control from top to bottom in one vertical layout: the palette row, the swatch
// grid, the slot names, the slot row, the options with the run buttons, the pair list and the
// status line. The root constraint at the end fixes the window to the layout's size.
void ColorReplacer::CreateControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    auto* top = new QHBoxLayout;
    cb1 = named(new QComboBox(this), u"cb1");
    chSpotPals = named(new QCheckBox(u"专色"_s, this), u"chSpotPals");
    top->addWidget(cb1, 1);
    top->addWidget(chSpotPals);
    root->addLayout(top);

    Grid1 = named(new FlexGrid(this), u"Grid1");
    Grid1->setFixedSize(TwipsToPixels(kGrid1Width), TwipsToPixels(kGrid1Height));
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setAcceptDrops(false);
    Grid1->viewport()->setAcceptDrops(false);
    // The filter sits on the viewport, where the raw presses and moves arrive, to start swatch
    // drags. Drops are refused on the grid and its viewport, so a swatch can land only on a slot.
    Grid1->viewport()->installEventFilter(this);
    root->addWidget(Grid1, 0, Qt::AlignHCenter);

    auto* names = new QGridLayout;
    names->setHorizontalSpacing(8);
    names->setVerticalSpacing(2);
    Label1 = named(new QLabel(u"查找色(左键)："_s, this), u"Label1");
    Label3 = named(new QLabel(u"替换色（右键）："_s, this), u"Label3");
    lblFind = named(new QLabel(kDesignName, this), u"lblFind");
    lblReplace = named(new QLabel(kDesignName, this), u"lblReplace");
    for (QLabel* l : {lblFind, lblReplace}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Reserves room for three wrapped lines of a host colour name, or the twips height when
        // that is taller, so a long name has space to wrap.
        l->setMinimumHeight(std::max(TwipsToPixels(kNameHeight), 3 * l->fontMetrics().lineSpacing()));
    }
    names->addWidget(Label1, 0, 0);
    names->addWidget(Label3, 0, 1);
    names->addWidget(lblFind, 1, 0);
    names->addWidget(lblReplace, 1, 1);
    names->setColumnStretch(0, 1);
    names->setColumnStretch(1, 1);
    root->addLayout(names);

    // The slots: find swatch, its pickers, copy and exchange, the replacement's pickers
    // and swatch, in the order they have always stood.
    auto* slotRow = new QHBoxLayout;
    slotRow->setSpacing(2);
    cmFind = slotSwatch(this, u"cmFind"_s);
    cmReplace = slotSwatch(this, u"cmReplace"_s);
    cmFind->installEventFilter(this);
    cmReplace->installEventFilter(this);
    // Picker icons are at least 16 px, even when the twips size converts to fewer.
    const int icon = std::max(TwipsToPixels(kSmallIcon), 16);
    // The three pickers of a slot share one object name and are told apart by their Index
    // property, in the order SlotPickerPicture draws them. The trailing stretch keeps them at the
    // top of the column.
    auto pickerColumn = [&](std::array<QToolButton*, 3>& buttons, const char16_t* name) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        for (int i = 0; i < 3; ++i) {
            buttons[size_t(i)] = pictureButton(this, QString::fromUtf16(name), SlotPickerPicture(i, icon), kSmallIcon,
                                               kSmallIcon);
            buttons[size_t(i)]->setProperty("Index", i);
            column->addWidget(buttons[size_t(i)]);
        }
        column->addStretch(1);
        return column;
    };
    fEyedropper = pictureButton(this, u"fEyedropper"_s, EyedropperPicture(), kEyedropperWidth, kEyedropperHeight);
    rEyedropper = pictureButton(this, u"rEyedropper"_s, EyedropperPicture(), kEyedropperWidth, kEyedropperHeight);
    cmCopyColor = pictureButton(this, u"cmCopyColor"_s, CopyColourPicture(), kCopyWidth, kCopyHeight);
    CMSwap = pictureButton(this, u"CMSwap"_s, SwapPicture(), kSwapWidth, kSwapHeight);
    auto* middle = new QVBoxLayout;
    middle->addWidget(cmCopyColor, 0, Qt::AlignHCenter);
    middle->addWidget(CMSwap, 0, Qt::AlignHCenter);
    middle->addStretch(1);
    slotRow->addWidget(cmFind, 0, Qt::AlignTop);
    slotRow->addLayout(pickerColumn(fCurShape, u"fCurShape"));
    slotRow->addWidget(fEyedropper, 0, Qt::AlignTop);
    // The stretches on either side of the copy and exchange column keep the find group at the left
    // and the replacement group at the right.
    slotRow->addStretch(1);
    slotRow->addLayout(middle);
    slotRow->addStretch(1);
    slotRow->addWidget(cmReplace, 0, Qt::AlignTop);
    slotRow->addLayout(pickerColumn(rCurShape, u"rCurShape"));
    slotRow->addWidget(rEyedropper, 0, Qt::AlignTop);
    root->addLayout(slotRow);

    // The options, "替换", "加" and "删".
    auto* runRow = new QHBoxLayout;
    Frame3 = named(new QGroupBox(this), u"Frame3");
    auto* frame = new QGridLayout(Frame3);
    frame->setContentsMargins(6, 4, 6, 4);
    frame->setVerticalSpacing(2);
    ReplaceFill = named(new QCheckBox(u"填充"_s, Frame3), u"ReplaceFill");
    ReplaceOutline = named(new QCheckBox(u"轮廓"_s, Frame3), u"ReplaceOutline");
    InGroup = named(new QCheckBox(u"群组"_s, Frame3), u"InGroup");
    ReplaceInsideText = named(new QCheckBox(u"文本"_s, Frame3), u"ReplaceInsideText");
    frame->addWidget(ReplaceFill, 0, 0);
    frame->addWidget(ReplaceOutline, 1, 0);
    frame->addWidget(InGroup, 2, 0);
    frame->addWidget(ReplaceInsideText, 3, 0);
    cbScope = named(new QListWidget(Frame3), u"cbScope");
    cbScope->addItems({u"当前文档"_s, u"当前页面"_s, u"选区"_s});
    // The list is at least the twips width, widened to its longest entry plus 16 px for frame and
    // margin. For example, an entry measuring 70 px beside an 81 px floor leaves the width at 81.
    int scopeWidth = TwipsToPixels(kScopeWidth);
    for (int i = 0; i < cbScope->count(); ++i)
        scopeWidth = std::max(scopeWidth, cbScope->fontMetrics().horizontalAdvance(cbScope->item(i)->text()) + 16);
    cbScope->setFixedWidth(scopeWidth);
    cbScope->setMinimumHeight(TwipsToPixels(kScopeHeight));
    frame->addWidget(cbScope, 0, 1, 4, 1);
    // Kept where it has always been: beyond the frame's right edge, so it is not seen.
    // Nor may it take the focus: Tab and Space would exchange colours with nothing shown.
    cmInvert = named(new QPushButton(u"相互调换"_s, Frame3), u"cmInvert");
    cmInvert->setFocusPolicy(Qt::NoFocus);
    // Sized by hand, because a child placed with move() and outside a layout does not follow its
    // own size hint.
    cmInvert->resize(cmInvert->sizeHint());
    cmInvert->move(TwipsToPixels(kInvertLeft), TwipsToPixels(kInvertTop));
    runRow->addWidget(Frame3, 1);

    auto* buttons = new QVBoxLayout;
    cmOK = named(new QPushButton(u"替换"_s, this), u"cmOK");
    // The twips side is raised separately in width and height to the button's size hint, so the
    // button is square only when the hint fits inside the side.
    const int ok = std::max(TwipsToPixels(kOkSide), cmOK->sizeHint().width());
    cmOK->setFixedSize(ok, std::max(TwipsToPixels(kOkSide), cmOK->sizeHint().height()));
    CommandAdd = named(new QPushButton(u"加"_s, this), u"CommandAdd");
    CommandDel = named(new QPushButton(u"删"_s, this), u"CommandDel");
    auto* addDel = new QHBoxLayout;
    addDel->setSpacing(0);
    for (QPushButton* b : {CommandAdd, CommandDel}) {
        // Square where the caption allows; the style's minimum width of a text button
        // would make the two one-character buttons wider than the window.
        const int caption = b->fontMetrics().horizontalAdvance(b->text()) + 2 * kButtonPadding;
        const int height = std::max(TwipsToPixels(kAddDelSide), b->sizeHint().height());
        // For example, with a 25 px side and a caption of 12 + 2 × 8 = 28 px, the button is 28 px
        // wide and 25 px high.
        b->setFixedSize(std::max(height, caption), height);
        addDel->addWidget(b);
    }
    buttons->addWidget(cmOK, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    buttons->addLayout(addDel);
    runRow->addLayout(buttons);
    root->addLayout(runRow);

    Grid3 = named(new FlexGrid(this), u"Grid3");
    Grid3->setFixedSize(TwipsToPixels(kGrid3Width), TwipsToPixels(kGrid3Height));
    // Unlike the swatch grid, which selects nothing, the pair list lets a contiguous run of cells
    // be selected. Neither grid allows editing.
    Grid3->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid3, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    Info = named(new QLabel(u"支持单元格颜色、无色替换"_s, this), u"Info");
    Info->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    CommandReplaceList = named(new QPushButton(u"批量替换"_s, this), u"CommandReplaceList");
    bottom->addWidget(Info, 1);
    bottom->addWidget(CommandReplaceList);
    root->addLayout(bottom);
    // The window's size now follows the layout's size hint and cannot be changed by the user; the
    // adjustSize call in the constructor takes it up.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

// Each control signal is wired through connectDoor under a name: the caption for the text buttons
// and the object name for the others. The two grids' GridMouseDown signals are connected directly,
// with the handler wrapped in platform::RunDoor by hand, and the keyboard modifiers are dropped.
void ColorReplacer::ConnectControls() {
    auto door = [this](auto* sender, auto signal, const QString& name, auto handler) {
        connectDoor(this, sender, signal, name, handler);
    };
    door(cb1, &QComboBox::activated, u"cb1"_s, [this] { cb1_Click(); });
    door(chSpotPals, &QCheckBox::clicked, u"专色"_s, [this] { chSpotPals_Click(); });
    door(fEyedropper, &QToolButton::clicked, u"fEyedropper"_s, [this] { fEyedropper_Click(); });
    door(rEyedropper, &QToolButton::clicked, u"rEyedropper"_s, [this] { rEyedropper_Click(); });
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, so each of the three buttons passes its own index.
        door(fCurShape[size_t(i)], &QToolButton::clicked, u"fCurShape"_s, [this, i] { fCurShape_Click(i); });
        door(rCurShape[size_t(i)], &QToolButton::clicked, u"rCurShape"_s, [this, i] { rCurShape_Click(i); });
    }
    door(cmCopyColor, &QToolButton::clicked, u"cmCopyColor"_s, [this] { cmCopyColor_Click(); });
    door(CMSwap, &QToolButton::clicked, u"CMSwap"_s, [this] { CMSwap_Click(); });
    door(cmOK, &QPushButton::clicked, u"替换"_s, [this] { cmOK_Click(); });
    door(CommandAdd, &QPushButton::clicked, u"加"_s, [this] { CommandAdd_Click(); });
    door(CommandDel, &QPushButton::clicked, u"删"_s, [this] { CommandDel_Click(); });
    door(CommandReplaceList, &QPushButton::clicked, u"批量替换"_s, [this] { CommandReplaceList_Click(); });
    door(cmInvert, &QPushButton::clicked, u"相互调换"_s, [this] { cmInvert_Click(); });
    connect(Grid1, &FlexGrid::GridMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        platform::RunDoor(u"Grid1"_s, [&] { Grid1_MouseDown(button, x, y); });
    });
    connect(Grid3, &FlexGrid::GridMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        platform::RunDoor(u"Grid3"_s, [&] { Grid3_MouseDown(button, x, y); });
    });
}

// Grid1 keeps one hidden cell of zero height and width until a palette fills it, and it asks
// swatchColour for each cell's colour instead of storing colours. The default row height is
// derived from the width so that swatches come out square.
void ColorReplacer::LayOutGrids() {
    Grid1->SetAutoRedraw(false);
    Grid1->SetRows(1);
    Grid1->SetCols(1);
    Grid1->SetRowHeight(0, 0);
    Grid1->SetColWidth(0, 0);
    // Square swatches; their colours come from the palette shown, cell by cell.
    Grid1->SetDefaultRowHeight((Grid1->width() - 30) / SwatchColumns);
    Grid1->SetVirtualBackColors([this](int row, int col) { return swatchColour(row, col); });

    // The pair list has a hidden column 0 and two equal locked columns for the find and
    // replacement colours, headed in row 0. For example, a 209 px grid gives (209 − 10) / 2 = 99
    // px for each column.
    Grid3->SetRows(1);
    Grid3->SetCols(3);
    Grid3->SetColWidth(0, 0);
    const int half = (Grid3->width() - 10) / 2;
    for (int col = 1; col <= 2; ++col) {
        Grid3->SetColWidth(col, half);
        Grid3->SetColumnLocked(col, true);
    }
    Grid3->SetCellText(0, 1, u"查找色"_s);
    Grid3->SetCellText(0, 2, u"替换色"_s);
}

// With no colour, the swatch turns white and is marked 无, and the name reads No Color. Otherwise
// the swatch takes the RGB of what GetCopy returns, converted there, because colour itself is
// const here.
void ColorReplacer::ShowColorSwatch(const draw::Color& colour, QLabel* swatch, QLabel* name, bool isNone) {
    QPalette p = swatch->palette();
    if (isNone) {
        p.setColor(QPalette::Window, kWhite);
        swatch->setPalette(p);
        swatch->setText(u"无"_s);
        name->setText(u"No Color"_s);
        return;
    }
    draw::Color rgb = colour.GetCopy();
    rgb.ConvertToRGB();
    p.setColor(QPalette::Window, QColor(rgb.RGBRed(), rgb.RGBGreen(), rgb.RGBBlue()));
    swatch->setPalette(p);
    // Clears a 无 left over from an earlier no-colour show.
    swatch->setText(QString());
    // The host's name with values already reads "Black (C:0 M:0 Y:0 K:100)".
    name->setText(colour.Name(true));
}

void ColorReplacer::ShowFindColor() { ShowColorSwatch(FindColor, cmFind, lblFind, FindIsNone); }
void ColorReplacer::ShowReplacementColor() {
    ShowColorSwatch(ReplacementColor, cmReplace, lblReplace, ReplacementIsNone);
}

void ColorReplacer::showSlot(bool toFind) {
    if (toFind) ShowFindColor();
    else ShowReplacementColor();
}

// Marks the slot as no colour and resets its colour to CMYK 0,0,0,0, so the slot still holds the
// same kind of value it started with.
void ColorReplacer::setNoColour(bool toFind) {
    slotIsNone(toFind) = true;
    slotColour(toFind).CMYKAssign(0, 0, 0, 0);
    showSlot(toFind);
}

// A click on the window's own area drops its topmost state.
void ColorReplacer::Form_Click() { SetFormTopMost(this, false); }

void ColorReplacer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs after the base handler has shown the window, and again on every later show.
    platform::SetFixedFrame(this, true);
}

// Arrives for presses on the background and on child controls that leave a press unhandled.
void ColorReplacer::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

// Does two jobs. On Grid1's viewport, a press followed by a move of at least the start-drag
// distance becomes a swatch drag. On the two slot swatches, a left release inside the label
// becomes a click, and only swatch drags from this window are accepted.
bool ColorReplacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Keeps the press point for the distance test. Returning false below lets the grid
            // handle the press as well.
            m_swatchPressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_swatchPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_swatchPressed = false;
        } else if (event->type() == QEvent::MouseMove && m_swatchPressed) {
            const auto* move = static_cast<QMouseEvent*>(event);
            // For example, with a start-drag distance of 10, a move from (5, 5) to (12, 9)
            // measures 7 + 4 = 11. That starts the drag, and the move is swallowed.
            if ((move->position().toPoint() - m_swatchPressAt).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag begins, so moves that follow do not start a second drag.
                m_swatchPressed = false;
                startSwatchDrag();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != cmFind && watched != cmReplace) return QWidget::eventFilter(watched, event);
    const bool find = watched == cmFind;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        // The click fires on release, and only when the pointer is still inside the swatch, so
        // dragging off the swatch cancels it. The release is swallowed either way.
        if (release->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(release->position().toPoint()))
            platform::RunDoor(find ? u"cmFind"_s : u"cmReplace"_s, [&] { find ? cmFind_Click() : cmReplace_Click(); });
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Only a swatch of this window's own grid.
        if (drag->mimeData()->hasFormat(QString::fromUtf16(SwatchMimeType)) && drag->source() &&
            isAncestorOf(qobject_cast<QWidget*>(drag->source()))) {
            drag->acceptProposedAction();
            return true;
        }
        // The drag is left unaccepted, so the label refuses the drop.
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The payload is not read here; the slot's drop handler runs under the slot's name.
        drop->acceptProposedAction();
        platform::RunDoor(find ? u"cmFind"_s : u"cmReplace"_s, [&] { find ? cmFind_Drop() : cmReplace_Drop(); });
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

// The payload is PressedSwatchRow and PressedSwatchCol as text; row 2 and column 5 give "2,5". The
// viewport owns the drag, and exec returns once the swatch is dropped or the drag is cancelled.
void ColorReplacer::startSwatchDrag() {
    auto* mime = new QMimeData;
    mime->setData(QString::fromUtf16(SwatchMimeType), QByteArray::number(PressedSwatchRow) + ',' +
                                                          QByteArray::number(PressedSwatchCol));
    auto* drag = new QDrag(Grid1->viewport());
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

} // namespace qv
