/*
 * Maps key codes to the names the grid shows and back, and runs the hot-key settings window. The
 * constructor sizes the grid to a font that fits it and fills one row per HotKeyList record,
 * keeping two copies of the records, m_accepted and m_listed. Each user edit passes through
 * Grid1_CellChange, which registers the row's whole combination again, writes it to table HotKey
 * only when the window system takes it, and then rebuilds HotKeyList from m_listed. m_loading is
 * set around every change the code itself makes to the grid, so Grid1_CellChange ignores those
 * changes.
 */
#include "shell/HotKeyConfig.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/HotKeys.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "platform/Ui.h"
#include "shell/C_HotKey.h"

#include <QLabel>
#include <QPushButton>
#include <QFontMetrics>
#include <QStyle>

namespace qv {

using platform::TwipsToPixels;

namespace {

constexpr int kCols = 7;
// Row 0 texts; column 0 is blank because the id column is hidden.
const char16_t* const kHeaders[kCols] = {u"", u"热键", u"Ctrl", u"Alt", u"Shift", u"基本键", u"启用"};
// The table column each grid column edits, carried by its header cell.
const char16_t* const kTableColumns[kCols] = {u"HotKeyID", u"Description", u"CTRL", u"ALT",
                                              u"SHIFT",    u"HOTKEY",      u"InUse"};
// Shares of the grid's width; the id column is hidden.
constexpr int kRelativeWidths[kCols] = {0, 95, 25, 25, 25, 70, 25};
constexpr int kDescriptionCol = 1;
constexpr int kKeyCol = 5;
constexpr int kInUseCol = 6;
// Hot keys 0 to 24, one row each below the header.
constexpr int kKeyRows = 25;

// Background of the description cell: red for a row whose registered tag is "0", white otherwise.
const QColor kNotRegistered(255, 0, 0);
const QColor kRegistered(255, 255, 255);

struct NamedKey {
    const char16_t* name;
    qint32 code;
};

// Names whose codes are not consecutive runs.
constexpr NamedKey kSingleKeys[] = {
    {u"Tab", 9},          {u"空格", 32},      {u"小键盘*", 106}, {u"小键盘+", 107},
    {u"小键盘Enter", 108}, {u"小键盘-", 109}, {u"小键盘.", 110}, {u"小键盘/", 111},
};

// Fields are joined by one NUL in the order id, ctrl, alt, shift, key, description, registered,
// in-use, the order parseHotKeyList reads them back in.
QString recordText(qint32 id, qint32 ctrl, qint32 alt, qint32 shift, qint32 key, const QString& description,
                   const QString& registered, const QString& inUse) {
    return QStringList{QString::number(id),    QString::number(ctrl), QString::number(alt),
                       QString::number(shift), QString::number(key),  description,
                       registered,             inUse}
        .join(QChar(0));
}

// Only the last character counts once the flag is non-empty: "1" is set, while "0", "10" and ""
// are not.
bool inUseSet(const QString& flag) { return !flag.isEmpty() && !flag.endsWith(u'0'); }

} // namespace

// The single keys are looked up first, then the consecutive runs: 65 gives "A", 99 gives "小键盘3"
// and 123 gives "F12", while 124 and above fall through to the empty name.
QString GetKeyName(qint32 Code) {
    for (const NamedKey& k : kSingleKeys)
        if (k.code == Code)
            return QString::fromUtf16(k.name);
    if (Code >= 48 && Code <= 57)
        return QString(QChar(u'0' + (Code - 48)));
    if (Code >= 65 && Code <= 90)
        return QString(QChar(u'A' + (Code - 65)));
    if (Code >= 96 && Code <= 105)
        return QStringLiteral("小键盘") + QChar(u'0' + (Code - 96));
    if (Code >= 112 && Code <= 123)
        return QStringLiteral("F%1").arg(Code - 111);
    return {};
}

// Only exact, case-sensitive names match, so "a" or "f1" give 0.
qint32 GetKeyCode(const QString& Name) {
    for (const NamedKey& k : kSingleKeys)
        if (Name == QStringView(k.name))
            return k.code;
    // A name of one character must be a digit or a capital letter; "F" alone lands here and gives
    // 70, the letter's code.
    if (Name.size() == 1) {
        const QChar c = Name.at(0);
        if (c >= u'0' && c <= u'9')
            return 48 + (c.unicode() - u'0');
        if (c >= u'A' && c <= u'Z')
            return 65 + (c.unicode() - u'A');
        return 0;
    }
    const QString pad = QStringLiteral("小键盘");
    // The pad prefix plus one digit; "小键盘+" and the other pad operators were already matched by
    // kSingleKeys.
    if (Name.size() == pad.size() + 1 && Name.startsWith(pad)) {
        const QChar c = Name.back();
        return c >= u'0' && c <= u'9' ? 96 + (c.unicode() - u'0') : 0;
    }
    if (Name.startsWith(u'F') && Name.size() <= 3) {
        bool ok = false;
        // The text after "F" must be the number written plainly: "F1" gives 112, while "F01" or
        // "F+1" parse to 1 but differ from QString::number(n) and give 0.
        const int n = Name.mid(1).toInt(&ok);
        // F13 to F16 exist as codes, though the list never offers them.
        if (ok && n >= 1 && n <= 16 && Name.mid(1) == QString::number(n))
            return 111 + n;
    }
    return 0;
}

// The order is space, Tab, A to Z, 0 to 9, the sixteen pad keys with codes 96 to 111 (ten digits,
// then the six operators), then F1 to F12. NeededWidths measures these same names for the key
// column.
QStringList HotKeyNameList() {
    QStringList names{QStringLiteral("空格"), QStringLiteral("Tab")};
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        names << QString(QChar(c));
    for (char16_t c = u'0'; c <= u'9'; ++c)
        names << QString(QChar(c));
    for (int i = 96; i <= 111; ++i)
        names << GetKeyName(i);
    for (int i = 112; i <= 123; ++i)
        names << GetKeyName(i);
    return names;
}

namespace {

// What the grid's columns need at one font: the four check columns share the widest
// header's width, the key column its longest name, the description "CorelDRAW版本选择".
struct GridWidths {
    int check = 0;
    int key = 0;
    int description = 0;
    int rowHeight = 0;
};

// check starts from the style's check-box indicator, so a box wider than its header still fits;
// rowHeight is the font's line height plus 2 pixels.
GridWidths NeededWidths(const QFont& font, const QWidget* grid) {
    const QFontMetrics fm(font);
    const int pad = 6;
    GridWidths w;
    w.check = grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid) + pad;
    for (int c : {2, 3, 4, kInUseCol})
        w.check = std::max(w.check, fm.horizontalAdvance(QString::fromUtf16(kHeaders[c])) + pad);
    w.key = fm.horizontalAdvance(QString::fromUtf16(kHeaders[kKeyCol]));
    for (const QString& name : HotKeyNameList())
        w.key = std::max(w.key, fm.horizontalAdvance(name));
    w.key += pad;
    w.description = fm.horizontalAdvance(QStringLiteral("CorelDRAW版本选择")) + pad;
    w.rowHeight = fm.height() + 2;
    return w;
}

} // namespace

HotKeyConfig::HotKeyConfig(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HotKeyConfig"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    // A fixed dialog frame with no buttons of its own, kept out of the taskbar: the
    // window is left through "完成" only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // close() in CommandOK_Click therefore destroys the window, and the destructor closes the
    // database pair.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(TwipsToPixels(4575), TwipsToPixels(6540));

    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(TwipsToPixels(60), 0, TwipsToPixels(4455), TwipsToPixels(5895));
    CommandOK = new QPushButton(QStringLiteral("完成"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    CommandOK->setGeometry(TwipsToPixels(3300), TwipsToPixels(6000), TwipsToPixels(1155), TwipsToPixels(420));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPixels(120), TwipsToPixels(6000), TwipsToPixels(3100), TwipsToPixels(420));

    // User edits reach Grid1_CellChange through RunDoor under the window's title, as the OK
    // button's click does.
    connect(Grid1, &FlexGrid::CellChange, this, [this](int row, int col) {
        platform::RunDoor(QStringLiteral("快捷键设置"), [this, row, col] { Grid1_CellChange(row, col); });
    });
    connect(CommandOK, &QPushButton::clicked, this, [this] {
        platform::RunDoor(QStringLiteral("快捷键设置"), [this] { CommandOK_Click(); });
    });

    // Load.
    m_loading = true;
    // m_loading is already set, so cells written while loading are not taken as edits; redraw
    // stays off until every row is in.
    Grid1->BeginLoad();
    Grid1->SetAutoRedraw(false);
    setUpGrid();
    LoadHotKeyGrid();
    FillKeyNameList();
    Grid1->SetAutoRedraw(true);
    Grid1->EndLoad();
    SetFormTopMost(this, true);
    m_loading = false;
}

HotKeyConfig::~HotKeyConfig() { CloseDataBase(m_conn, m_rs); }

// The header cells' tags name the table columns that Grid1_CellChange writes, so kTableColumns
// must stay aligned with kHeaders.
void HotKeyConfig::setUpGrid() {
    Grid1->SetCols(kCols);
    Grid1->SetRows(1);
    for (int c = 0; c < kCols; ++c) {
        Grid1->SetCellText(0, c, QString::fromUtf16(kHeaders[c]));
        Grid1->SetCellTag(0, c, QString::fromUtf16(kTableColumns[c]));
    }
    for (int c : {2, 3, 4, kInUseCol})
        Grid1->SetColumnKind(c, FlexGrid::CellKind::CheckBox);
    Grid1->SetColumnKind(kKeyCol, FlexGrid::CellKind::ComboBox);
    // This leaves columns 2 to 6 editable, the same range Grid1_CellChange accepts.
    Grid1->SetColumnLocked(kDescriptionCol, true);
    // The narrow check-box columns must still show "Shift" and "启用" whole: 8 points as a rule; a wider system font (the sans face differs from machine to
    // machine) steps it down until every header, key name and description fits.
    QFont small = Grid1->font();
    small.setPointSizeF(8);
    const int roomWide = Grid1->width() - 2 * Grid1->frameWidth();
    const int roomHigh = Grid1->height() - 2 * Grid1->frameWidth();
    // Tries 8, 7.5, 7 and 6.5 points and stops at the first that fits both width and height. If
    // none fits, the loop ends with the font at 6 points, which it does not measure.
    for (; small.pointSizeF() > 6; small.setPointSizeF(small.pointSizeF() - 0.5)) {
        const GridWidths w = NeededWidths(small, Grid1);
        if (4 * w.check + w.key + w.description <= roomWide && (kKeyRows + 1) * w.rowHeight <= roomHigh)
            break;
    }
    Grid1->setFont(small);
    Grid1->setTextElideMode(Qt::ElideNone);

    // All 25 rows and the header fit the grid's height, so nothing scrolls and the
    // header row stays in view; without a scroll bar the columns get its width too.
    const GridWidths need = NeededWidths(small, Grid1);
    // At least one line of text, otherwise an even share of the height capped at 20 pixels. With
    // roomHigh 390 and need.rowHeight 14, the share is 390 / 26 = 15, so rows are 15 pixels high.
    const int rowHeight = std::max(need.rowHeight, std::min(20, roomHigh / (kKeyRows + 1)));
    Grid1->SetRowHeight(0, rowHeight);
    Grid1->SetDefaultRowHeight(rowHeight);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Each column as wide as its header, its check box or its longest key name needs;
    // the description column takes the rest, which holds "CorelDRAW版本选择" whole.
    int used = 0;
    for (int c : {2, 3, 4, kInUseCol}) {
        Grid1->SetColWidth(c, need.check);
        used += need.check;
    }
    // The description column holds "CorelDRAW版本选择" whole first; the key column takes
    // the rest up to its longest name.
    const int description = std::max(need.description, roomWide - used - need.key);
    // A width of 0 hides the id column; its text is still read as the row's hot-key id.
    Grid1->SetColWidth(0, 0);
    Grid1->SetColWidth(kDescriptionCol, description);
    Grid1->SetColWidth(kKeyCol, std::max(0, roomWide - used - description));
}

// An empty list gives no records. A record with fewer than eight fields gets empty strings for the
// missing ones, so its numbers become 0 and registered and inUse become "".
QVector<HotKeyConfig::KeyRecord> HotKeyConfig::parseHotKeyList(const QString& list) {
    QVector<KeyRecord> out;
    if (list.isEmpty())
        return out;
    for (const QString& text : list.split(QString(2, QChar(0)))) {
        const QStringList f = text.split(QChar(0));
        auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
        KeyRecord r;
        r.id = field(0).toInt();
        r.ctrl = field(1).toInt();
        r.alt = field(2).toInt();
        r.shift = field(3).toInt();
        r.key = field(4).toInt();
        r.description = field(5);
        r.registered = field(6);
        r.inUse = field(7);
        out << r;
    }
    return out;
}

// The registered flag travels in the description cell's tag, where recordFromGrid reads it and
// markRow sets it. A row loaded with registered "0" starts out as a refused edit leaves it: red,
// with its in-use box cleared and locked.
void HotKeyConfig::LoadHotKeyGrid() {
    platform::IgnoreErrors([this] {
        Grid1->ClearRows();
        m_accepted = parseHotKeyList(HotKeyList);
        m_listed = m_accepted;
        for (const KeyRecord& r : m_accepted) {
            const int row = Grid1->Rows();
            Grid1->SetRows(row + 1);
            Grid1->SetCellText(row, 0, QString::number(r.id));
            Grid1->SetCellText(row, kDescriptionCol, r.description);
            Grid1->SetCellChecked(row, 2, r.ctrl == 1);
            Grid1->SetCellChecked(row, 3, r.alt == 1);
            Grid1->SetCellChecked(row, 4, r.shift == 1);
            Grid1->SetCellText(row, kKeyCol, GetKeyName(r.key));
            Grid1->SetCellChecked(row, kInUseCol, inUseSet(r.inUse));
            Grid1->SetCellTag(row, kDescriptionCol, r.registered);
            if (r.registered == u"0") {
                Grid1->SetCellBackColor(row, kDescriptionCol, kNotRegistered);
                Grid1->SetCellChecked(row, kInUseCol, false);
                Grid1->SetCellLocked(row, kInUseCol, true);
            } else {
                Grid1->SetCellBackColor(row, kDescriptionCol, kRegistered);
            }
        }
    });
}

void HotKeyConfig::FillKeyNameList() { Grid1->SetColumnComboList(kKeyCol, HotKeyNameList()); }

// The id is unregistered first so that its own current registration cannot make the new
// combination look taken.
bool HotKeyConfig::CheckHotKeyRight(qint32 HID, qint32 HHotKey, qint32 HCtrl, qint32 HAlt, qint32 HShift) {
    bool accepted = false;
    platform::IgnoreErrors([&] {
        platform::HotKeyBackend& keys = platform::hotKeys();
        keys.Unregister(HID);
        const qint32 mods = GetHotKeyModifiers(HCtrl, HAlt, HShift);
        accepted = keys.Register(HID, mods, HHotKey);
        if (!accepted)
            keys.Unregister(HID);
    });
    return accepted;
}

// Check boxes become 1 or 0, the key name becomes its code through GetKeyCode, and the description
// cell's tag gives the registered flag.
HotKeyConfig::KeyRecord HotKeyConfig::recordFromGrid(int row) const {
    KeyRecord r;
    r.id = Grid1->CellText(row, 0).toInt();
    r.ctrl = Grid1->CellChecked(row, 2) ? 1 : 0;
    r.alt = Grid1->CellChecked(row, 3) ? 1 : 0;
    r.shift = Grid1->CellChecked(row, 4) ? 1 : 0;
    r.key = GetKeyCode(Grid1->CellText(row, kKeyCol));
    r.description = Grid1->CellText(row, kDescriptionCol);
    r.registered = Grid1->CellTag(row, kDescriptionCol);
    r.inUse = Grid1->CellChecked(row, kInUseCol) ? QStringLiteral("1") : QStringLiteral("0");
    return r;
}

// The accepted branch unlocks the in-use box but leaves its tick alone; the caller sets the tick
// from the stored flag.
void HotKeyConfig::markRow(int row, bool accepted) {
    m_loading = true;
    Grid1->BeginLoad();
    if (accepted) {
        Grid1->SetCellTag(row, kDescriptionCol, QStringLiteral("1"));
        Grid1->SetCellBackColor(row, kDescriptionCol, kRegistered);
        Grid1->SetCellLocked(row, kInUseCol, false);
    } else {
        Grid1->SetCellTag(row, kDescriptionCol, QStringLiteral("0"));
        Grid1->SetCellBackColor(row, kDescriptionCol, kNotRegistered);
        Grid1->SetCellChecked(row, kInUseCol, false);
        Grid1->SetCellLocked(row, kInUseCol, true);
    }
    Grid1->EndLoad();
    m_loading = false;
}

// A stored record is registered again only if it was registered and in use; the outcome is written
// back to its flag, so a failed registration leaves "0" in m_accepted.
void HotKeyConfig::restoreAccepted(int row) {
    KeyRecord& r = m_accepted[row - 1];
    if (r.registered != u"1" || !inUseSet(r.inUse))
        return;
    const bool back = platform::hotKeys().Register(r.id, GetHotKeyModifiers(r.ctrl, r.alt, r.shift), r.key);
    r.registered = back ? QStringLiteral("1") : QStringLiteral("0");
}

void HotKeyConfig::Grid1_CellChange(int Row, int Col) {
    // Skips the header, rows beyond the grid or the records, and columns 0 and 1.
    if (m_loading || Row < 1 || Row >= Grid1->Rows() || Row > m_accepted.size() || Col < 2 || Col > kInUseCol)
        return;
    const qint32 id = Grid1->CellText(Row, 0).toInt();
    QString failure;
    if (ConnectDataBase(m_conn, m_rs)) {
        // A keyset cursor with optimistic locking, selected by the row's id, so that SetField and
        // Update below can write that one stored row.
        if (!m_rs.Open(QStringLiteral("select * from HotKey where HotKeyID = ?"), {id}, adOpenKeyset,
                       adLockOptimistic)) {
            failure = QStringLiteral("无法读取表HotKey");
        } else if (!m_rs.IsEOF()) {
            m_rs.MoveFirst();
            const KeyRecord shown = recordFromGrid(Row);
            // The grid row is tried as a whole, not just the edited cell.
            if (CheckHotKeyRight(id, shown.key, shown.ctrl, shown.alt, shown.shift)) {
                // The combination is stored whole, as it is now registered: after a
                // refused edit of another column it differs from the stored one in more
                // than this cell. The in-use flag is stored only when it is the edited
                // cell: a refusal clears the box on screen, not the user's setting.
                for (int c = 2; c < kInUseCol; ++c) {
                    const QVariant value = c == kKeyCol ? QVariant(shown.key)
                                                        : QVariant(Grid1->CellChecked(Row, c) ? 1 : 0);
                    // Field names come from the header row's tags (CTRL, ALT, SHIFT, HOTKEY); the
                    // key is stored as its code.
                    m_rs.SetField(Grid1->CellTag(0, c), value);
                }
                if (Col == kInUseCol)
                    m_rs.SetField(Grid1->CellTag(0, kInUseCol), Grid1->CellChecked(Row, kInUseCol) ? 1 : 0);
                // A failed write leaves the new combination registered but not stored, so the
                // stored one is registered again. m_listed is unchanged, and the failure return
                // below skips the rebuild of HotKeyList.
                if (!m_rs.Update()) {
                    failure = QStringLiteral("无法写入表HotKey");
                    restoreAccepted(Row);
                } else {
                    Label1->setText(QStringLiteral("快捷键设置正确！"));
                    markRow(Row, true);
                    // The box shows the stored flag again.
                    m_loading = true;
                    Grid1->BeginLoad();
                    // Read from the record after Update: when another column was edited, the flag
                    // was not written, so a box that an earlier refusal cleared goes back to the
                    // user's stored setting.
                    Grid1->SetCellChecked(Row, kInUseCol, inUseSet(m_rs.Text(QStringLiteral("InUse"))));
                    Grid1->EndLoad();
                    m_loading = false;
                    // Tried, not kept: a key whose "启用" is unticked stays free.
                    if (!Grid1->CellChecked(Row, kInUseCol))
                        platform::hotKeys().Unregister(id);
                    // Both copies now equal the grid row, so the list and the table agree.
                    m_accepted[Row - 1] = recordFromGrid(Row);
                    m_listed[Row - 1] = m_accepted[Row - 1];
                }
            } else {
                Label1->setText(QStringLiteral("快捷键设置错误！"));
                // Example: with Ctrl+Alt+Q in use, the user ticks Shift and the window system
                // refuses it. The row turns red, Ctrl+Alt+Q is registered again, and HotKeyList
                // still lists Ctrl+Alt+Q.
                markRow(Row, false);
                restoreAccepted(Row);
                m_listed[Row - 1] = m_accepted[Row - 1];
            }
        } else {
            // No stored row for the id: nothing is registered or written, and the list takes the
            // grid's values unchecked.
            m_listed[Row - 1] = recordFromGrid(Row);
        }
    } else {
        // The database could not be reached; as above, the list takes the grid's values unchecked.
        m_listed[Row - 1] = recordFromGrid(Row);
    }
    CloseDataBase(m_conn, m_rs);
    if (!failure.isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("更新第") + QString::number(Row) + QStringLiteral("行数据时发生错误：") +
                                  QStringLiteral("\r\n") + failure,
                              platform::vbCritical);
        // After a failure, HotKeyList stays as it was.
        return;
    }
    RebuildHotKeyList();
}

void HotKeyConfig::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    platform::SetFixedFrame(this, false);
}

// Uses the format parseHotKeyList reads: fields joined by one NUL and records by two.
void HotKeyConfig::RebuildHotKeyList() {
    QStringList records;
    for (const KeyRecord& r : m_listed)
        records << recordText(r.id, r.ctrl, r.alt, r.shift, r.key, r.description, r.registered, r.inUse);
    HotKeyList = records.join(QString(2, QChar(0)));
}

void HotKeyConfig::CommandOK_Click() {
    hide();
    CloseDataBase(m_conn, m_rs);
    // Through WA_DeleteOnClose this deletes the window, and its destructor closes the pair once
    // more.
    close();
}

} // namespace qv
