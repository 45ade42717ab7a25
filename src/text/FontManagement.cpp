#include "text/FontManagement.h"

#include "common/B_CDRFucntions.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"
#include "text/FontFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>

namespace qv {

namespace {
// Sets a flag for the length of a scope, also when the scope is left by a failure.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~BusyScope() { m_flag = m_old; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

QString formName() { return QString::fromUtf16(FontManagement::FormName); }
} // namespace

QString LoadFontsToGrid(FlexGrid* Grid) {
    if (!Grid)
        return {};
    Grid->ClearRows();
    const bool redraw = Grid->AutoRedraw();
    Grid->SetAutoRedraw(false);
    FontInitialList.clear();
    for (const QString& family : InstalledFontFamilies())
        if (!EnumFontFamProc(Grid, family))
            break;
    Grid->SetAutoRedraw(redraw);
    return {};
}

bool EnumFontFamProc(FlexGrid* Grid, const QString& FaceName) {
    const QString name = FaceName.left(FaceName.indexOf(QChar(0)));
    if (!IsListedFontFace(name))
        return true;
    AddFontInitial(name);
    const int row = Grid->Rows();
    Grid->SetRows(row + 1);
    Grid->SetCellText(row, FontManagement::ColName, name);
    // Naming the family costs nothing here: Qt looks the face up when the cell is painted.
    QFont face = Grid->font();
    face.setFamily(name);
    Grid->SetCellFont(row, FontManagement::ColName, face);
    return true;
}

FontManagement::FontManagement(QWidget* parent) : QWidget(parent) {
    // Out of the task bar, a fixed frame with a close box only. Not on top until shown.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(formName());
    setWindowTitle(QStringLiteral("字体管理"));
    CreateControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    auto door = [this](const QString& name, auto handler) {
        return [this, name, handler] { platform::RunDoor(name, [this, handler] { (this->*handler)(); }); };
    };
    for (int i = 0; i < 3; ++i)
        connect(OptionCNEN[i], &QRadioButton::clicked, this,
                [this, i] { platform::RunDoor(OptionCNEN[i]->text(), [this, i] { OptionCNEN_Click(i); }); });
    connect(RefreshFonts, &QPushButton::clicked, this, door(RefreshFonts->text(), &FontManagement::RefreshFonts_Click));
    connect(CommandInstallFont, &QPushButton::clicked, this,
            door(CommandInstallFont->text(), &FontManagement::CommandInstallFont_Click));
    connect(CheckSetFontSize, &QCheckBox::toggled, this,
            door(CheckSetFontSize->text(), &FontManagement::CheckSetFontSize_Click));
    SetBoxRule(TextFontSize, Quietly([this] { TextFontSize_Change(); }));
    SearchFonts->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    Grid2->viewport()->installEventFilter(this);

    // Load: every step's failure ignored.
    platform::IgnoreErrors([this] { SetUpGrids(); });
    platform::IgnoreErrors([this] { FillFontList(); });
    platform::IgnoreErrors([this] { CreateFontNameIndex(); });
    QuitQuorvilla = false;
    Grid1->Refresh();
    Grid2->Refresh();
}

FontManagement::~FontManagement() = default;

void FontManagement::SetUpGrids() {
    Grid1->SetCols(5);
    Grid1->SetRows(1);
    QFont listFont = Grid1->font();
    listFont.setPointSize(16);
    Grid1->setFont(listFont);
    Grid1->SetDefaultRowHeight(30);
    const struct {
        int col;
        const char16_t* caption;
        const char16_t* key;
        int width;
    } columns[] = {
        {ColName, u"字体名称", u"FontName", 280},
        {ColLabel, u"字体标签", u"FontLabel", 0},
        {ColDescription, u"字体描述", u"FontDescription", 0},
    };
    Grid1->SetColWidth(0, 0);
    Grid1->SetColWidth(ColMark, 0);
    for (const auto& c : columns) {
        Grid1->SetCellText(0, c.col, QString::fromUtf16(c.caption));
        Grid1->SetCellTag(0, c.col, QString::fromUtf16(c.key));
        Grid1->SetColWidth(c.col, c.width);
    }
    Grid1->SetColumnKind(ColLabel, FlexGrid::CellKind::ComboBox);
    Grid1->SetColumnComboList(ColLabel, {QStringLiteral("卡通"), QStringLiteral("正式"), QStringLiteral("毛笔"),
                                         QStringLiteral("手写"), QStringLiteral("艺术")});
    for (int c : {0, int(ColName), int(ColDescription), int(ColMark)})
        Grid1->SetColumnLocked(c, true);

    Grid2->SetCols(11);
    Grid2->SetRows(1);
    Grid2->SetColWidth(0, 0);
    // Room for the scroll bar: ten columns share the width less 20 pixels.
    const int cell = (Grid2->width() - 20) / 10;
    for (int c = 1; c <= 10; ++c) {
        Grid2->SetColWidth(c, cell);
        Grid2->SetColumnLocked(c, true);
    }
}

void FontManagement::FillFontList() {
    BusyScope busy(FontListBusy);
    m_sortCol = -1;
    LoadFontsToGrid(Grid1);
    MakeSearchKeys();
}

void FontManagement::MakeSearchKeys() {
    m_searchKeys.clear();
    m_searchKeys.reserve(Grid1->Rows());
    for (int r = 1; r < Grid1->Rows(); ++r) {
        const QString name = Grid1->CellText(r, ColName);
        if (!m_searchKeys.contains(name))
            m_searchKeys.insert(name, MakeFontSearchEntry(name));
    }
}

FontNameScope FontManagement::Scope() const {
    if (OptionCNEN[1]->isChecked())
        return FontNameScope::Latin;
    if (OptionCNEN[2]->isChecked())
        return FontNameScope::All;
    return FontNameScope::Chinese;
}

void FontManagement::CreateFontNameIndex() {
    for (const QString& row : FontIndexRows(FontInitialList, Scope()))
        Grid2->AddItem(row);
}

void FontManagement::OptionCNEN_Click(int Index) {
    if (Index >= 0 && Index < 3 && !OptionCNEN[Index]->isChecked())
        OptionCNEN[Index]->setChecked(true);
    Grid2->ClearRows();
    CreateFontNameIndex();
    Grid2->Refresh();
    RunSearch();
}

void FontManagement::Grid2_Click(const QPoint& ViewportPos) {
    const FlexGrid::Hit hit = Grid2->HitTest(ViewportPos);
    if (hit.row > 0 && hit.col > 0)
        SearchFonts->setText(Grid2->CellText(hit.row, hit.col));
    RunSearch();
}

void FontManagement::SearchFonts_KeyUp(int KeyCode) {
    if (KeyCode == 13)
        RunSearch();
}

void FontManagement::RunSearch() {
    Grid2->setFocus();
    const int rows = Grid1->Rows();
    Grid1->SetAutoRedraw(false);
    for (int r = 1; r < rows; ++r)
        Grid1->SetCellBackColor(r, ColName, Qt::white);
    const QString text = SearchFonts->text();
    if (text.isEmpty()) {
        for (int r = 1; r < rows; ++r)
            Grid1->SetCellText(r, ColMark, QStringLiteral("0"));
        Grid1->SetAutoRedraw(true);
        return;
    }
    const QString folded = FoldFontSearchText(text);
    const FontNameScope scope = Scope();
    const QColor found(220, 255, 220);
    for (int r = 1; r < rows; ++r) {
        const QString name = Grid1->CellText(r, ColName);
        auto it = m_searchKeys.constFind(name);
        if (it == m_searchKeys.constEnd()) // a row the user changed since the list was filled
            it = m_searchKeys.insert(name, MakeFontSearchEntry(name));
        const bool match = FontEntryMatches(*it, folded, scope);
        Grid1->SetCellText(r, ColMark, match ? QStringLiteral("1") : QStringLiteral("0"));
        if (match)
            Grid1->SetCellBackColor(r, ColName, found);
    }
    {
        BusyScope busy(FontListBusy);
        Grid1->SortRows(ColMark, true);
        m_sortCol = -1;
        Grid1->SetActiveCell(1, ColName);
    }
    Grid1->SetAutoRedraw(true);
}

void FontManagement::RefreshFonts_Click() {
    {
        BusyScope busy(FontListBusy);
        AddFontsFontconfigKnows();
        FillFontList();
    }
    Grid2->ClearRows();
    CreateFontNameIndex();
}

void FontManagement::CommandInstallFont_Click() {
    const QString folder = UserFontFolder();
    if (folder.isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("无法建立用户字体文件夹！"), platform::vbExclamation, QString());
        return;
    }
    if (!platform::ShellOpen(QUrl::fromLocalFile(folder)))
        platform::ui().MsgBox(QStringLiteral("无法打开字体文件夹，请把字体文件复制到：") + folder,
                              platform::vbInformation, QString());
}

void FontManagement::CheckSetFontSize_Click() {
    const bool on = CheckSetFontSize->isChecked();
    TextFontSize->setVisible(on);
    LabelPt->setVisible(on);
    if (!on)
        return;
    const QStringList fields = GetSelectedTextFont().split(QChar(0));
    if (fields.size() != 5)
        return;
    TextFontSize->setText(QString::number(fields[1].toDouble()));
    CheckFontBold->setChecked(fields[2] == u"BY");
    CheckFontItalic->setChecked(fields[3] == u"IY");
    CheckFontUnderline->setChecked(fields[4] == u"UY");
}

void FontManagement::TextFontSize_Change() {
    const QString text = TextFontSize->text();
    const QString number = FilterNumberText(text, false, true);
    if (number != text)
        TextFontSize->setText(number);
}

void FontManagement::Grid1_HeaderClick(int Col) {
    if (Col <= 0 || Col >= Grid1->Cols())
        return;
    m_sortDescending = m_sortCol == Col ? !m_sortDescending : false;
    m_sortCol = Col;
    BusyScope busy(FontListBusy);
    Grid1->SortRows(Col, m_sortDescending);
}

void FontManagement::Form_Activate() {
    for (QWidget* w : {static_cast<QWidget*>(RefreshFonts), static_cast<QWidget*>(SearchFonts),
                       static_cast<QWidget*>(CheckLabel), static_cast<QWidget*>(CheckDescription),
                       static_cast<QWidget*>(Grid1)})
        w->setVisible(true);
    Grid1->move(0, Grid1->y());
    SetFormTopMost(this, false);
}

void FontManagement::Form_Click() {
    SetFormTopMost(this, false);
}

void FontManagement::setVisible(bool visible) {
    if (visible && !isVisible() && !windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QWidget::setVisible(visible);
}

void FontManagement::closeEvent(QCloseEvent* event) {
    if (QuitQuorvilla) {
        event->accept();
        return;
    }
    hide();
    ParentForm.clear();
    event->ignore();
    UpdateOpenFormList(formName(), FormHandle(this), QStringLiteral("0"));
}

void FontManagement::hideEvent(QHideEvent* event) {
    // However the window goes out of sight (its close box, the shell's hide-all), a
    // picking that opened it ends with it.
    if (!event->spontaneous())
        ParentForm.clear();
    QWidget::hideEvent(event);
}

void FontManagement::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FontManagement::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

bool FontManagement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SearchFonts && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        platform::RunDoor(QStringLiteral("查找字体"), [this, enter] { SearchFonts_KeyUp(enter ? 13 : 0); });
        return false;
    }
    if (watched == Grid2->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            platform::RunDoor(QStringLiteral("字体索引"), [this, at] { Grid2_Click(at); });
        }
        return false;
    }
    if (watched == Grid1->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            platform::RunDoor(QStringLiteral("更改文本"), [this, at] { Grid1_DblClick(at); });
            return true; // the list is not edited in place
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const FlexGrid::Hit hit = Grid1->HitTest(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && hit.row == 0 && hit.col > 0)
                Grid1_HeaderClick(hit.col);
            else
                Grid1_Click();
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
