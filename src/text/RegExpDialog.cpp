/*
 * Runs the regular-expression builder window. The constructor builds and places the controls and
 * wires every handler, running most button and menu handlers through platform::RunDoor under their
 * caption. It also lists the basic codes and the quantifiers while m_busy keeps the handlers idle.
 * Each change of TextRegExp goes through CreateRegexpTree, which has B_RegExp split the pattern
 * into tokens, rebuilds the clsTreeNode tree under m_root, refills Grid1 and GridRef, and then
 * hands the pattern to ParentForm. Pick lists, back-references and edited grid cells all write
 * text back through InsertIntoPattern, so they take the same rebuild path. The favourites live in
 * table RegExp: List1 reads them and CommandSave_Click writes them.
 */
#include "text/RegExpDialog.h"

#include "common/B_ADODB.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/B_RegExp.h"
#include "text/clsTreeNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

namespace qv {

namespace {
// kNul splits the reference-list strings into items; kTab separates the cells of a row given to
// AddItem.
const QChar kNul(u'\0');
const QChar kTab(u'\t');
} // namespace

RegExpDialog::RegExpDialog(QWidget* parent) : QWidget(parent) {
    // A fixed frame without minimise and maximise boxes, out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("正则构造与分析"));
    // CreateControls must come first, because the centring below measures the framed size of the
    // fixed window that it sets.
    CreateControls();
    // Centred on the screen where it opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: an available area 1920 wide at x 0 and a framed width of 400 place the window
        // at x 760. A window larger than the area is pinned to its left or top edge by the max
        // with 0.
        const QRect area = screen->availableGeometry();
        const QSize framed = FramedSize(this);
        move(area.x() + std::max((area.width() - framed.width()) / 2, 0),
             area.y() + std::max((area.height() - framed.height()) / 2, 0));
    }

    // m_busy stays true until the end of the constructor. While the grids and lists are filled,
    // the pattern, cell-change and paint handlers triggered meanwhile do nothing.
    m_busy = true;
    m_treeBuilt = false;
    // The tree starts as a bare root; CreateRegexpTree replaces it on every rebuild.
    m_root = std::make_unique<clsTreeNode>();
    SetUpGrids();
    InstallTreeDelegate();

    // door wraps a member handler so that the signal runs it through platform::RunDoor under the
    // control's caption, read when the connection is made.
    auto door = [this](const QString& name, void (RegExpDialog::*handler)()) {
        return [this, name, handler] { platform::RunDoor(name, [this, handler] { (this->*handler)(); }); };
    };
    connect(TextRegExp, &QPlainTextEdit::textChanged, this, &RegExpDialog::TextRegExp_Change);
    TextRegExp->installEventFilter(this);
    connect(OptionBasicRegExp, &QRadioButton::clicked, this,
            door(OptionBasicRegExp->text(), &RegExpDialog::OptionBasicRegExp_Click));
    connect(OptionSpecialRegExp, &QRadioButton::clicked, this,
            door(OptionSpecialRegExp->text(), &RegExpDialog::OptionSpecialRegExp_Click));
    connect(OptionCustomRegExp, &QRadioButton::clicked, this,
            door(OptionCustomRegExp->text(), &RegExpDialog::OptionCustomRegExp_Click));
    connect(CommandSave, &QPushButton::clicked, this, door(CommandSave->text(), &RegExpDialog::CommandSave_Click));
    // CommandOk, Check1 and the grid signals reach their handlers directly, without RunDoor.
    connect(CommandOk, &QPushButton::clicked, this, &RegExpDialog::CommandOk_Click);
    connect(Check1, &QCheckBox::clicked, this, &RegExpDialog::Check1_Click);
    connect(List1, &FlexGrid::cellDoubleClicked, this, [this] { List1_DblClick(); });
    connect(List2, &FlexGrid::cellDoubleClicked, this, [this] { List2_DblClick(); });
    connect(GridRef, &FlexGrid::cellDoubleClicked, this, [this] { GridRef_DblClick(); });
    connect(GridRef, &FlexGrid::CellChange, this, &RegExpDialog::GridRef_Click);
    connect(Grid1, &FlexGrid::CellSelected, this, &RegExpDialog::Grid1_SelChange);
    // An edit is worked once the editor has closed: the rebuild empties the grid.
    connect(Grid1, &FlexGrid::CellChange, this, &RegExpDialog::Grid1_CellEdit, Qt::QueuedConnection);
    // Grid1's presses and releases are caught on its viewport. There eventFilter turns them into
    // Grid1_MouseDown and Grid1_MouseUp with viewport coordinates.
    Grid1->viewport()->installEventFilter(this);
    for (QAction* a : {mnuExpand, mnuCollapse, mnuAdd, mnuRemove, mnuLevelUp, mnuLevelDown, mnuMoveUp, mnuMoveDown})
        connect(a, &QAction::triggered, this, [this, a] {
            // Each action's lambda finds its own handler by comparing the triggering action with
            // the member each table entry names. The table is built once, on the first trigger.
            static const std::pair<QAction* RegExpDialog::*, void (RegExpDialog::*)()> commands[] = {
                {&RegExpDialog::mnuExpand, &RegExpDialog::mnuExpand_Click},
                {&RegExpDialog::mnuCollapse, &RegExpDialog::mnuCollapse_Click},
                {&RegExpDialog::mnuAdd, &RegExpDialog::mnuAdd_Click},
                {&RegExpDialog::mnuRemove, &RegExpDialog::mnuRemove_Click},
                {&RegExpDialog::mnuLevelUp, &RegExpDialog::mnuLevelUp_Click},
                {&RegExpDialog::mnuLevelDown, &RegExpDialog::mnuLevelDown_Click},
                {&RegExpDialog::mnuMoveUp, &RegExpDialog::mnuMoveUp_Click},
                {&RegExpDialog::mnuMoveDown, &RegExpDialog::mnuMoveDown_Click},
            };
            for (const auto& [action, handler] : commands)
                if (this->*action == a)
                    platform::RunDoor(a->text(), [this, handler = handler] { (this->*handler)(); });
        });

    // setChecked does not emit clicked, so the basic codes are listed explicitly here. List2's
    // quantifiers ("F") are loaded here too; no option button shows them.
    OptionBasicRegExp->setChecked(true);
    ShowReferenceList(QStringLiteral("B"));
    ShowReferenceList(QStringLiteral("F"));
    // From here on, pattern changes rebuild the tree; OpenRegExpBuilder's initial text goes
    // through this path.
    m_busy = false;
    RegisterToolWindow(this, QString::fromUtf16(FormName)); // "1", on top, not centred
}

RegExpDialog::~RegExpDialog() = default;

QString RegExpDialog::Pattern() const { return TextRegExp->toPlainText(); }

// Row 0 is the header and yields null. Data row r asks m_root for pre-order index r + 1; for
// example, row 1 asks for index 2.
clsTreeNode* RegExpDialog::RowNode(int Row) const {
    if (!m_root || Row < 1)
        return nullptr;
    return m_root->FindNode(Row + 1);
}

bool RegExpDialog::IsTextBoxFocused() const {
    // The focus widget can be any QLineEdit, QPlainTextEdit or QTextEdit in the application, not
    // only this window's pattern box.
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QTextEdit*>(focus);
}

void RegExpDialog::CreateRegexpTree() {
    // The old tree is dropped first, even when the pattern turns out to be empty.
    m_root = std::make_unique<clsTreeNode>();
    const QString pattern = Pattern();
    // m_rebuilding mutes Grid1_SelChange while the grid clears and refills, so those selection
    // changes do not move the pattern box's selection.
    m_rebuilding = true;
    if (pattern.isEmpty()) {
        Grid1->ClearRows();
        m_rebuilding = false;
        return;
    }
    std::vector<B_RegExp::RegExpToken> tokens;
    // AnalyseRegExp fills tokens and returns the verdict text that LabelInfo shows.
    LabelInfo->setText(B_RegExp::AnalyseRegExp(pattern, tokens));

    // Each token of kind 6 gets one numbered GridRef row, matching the rows GridRef_Click counts
    // in Grid1. For example, two such tokens give 引用组1 with \1 and 引用组2 with \2.
    int groups = 0;
    for (const B_RegExp::RegExpToken& t : tokens)
        if (t.Kind == 6)
            ++groups;
    GridRef->SetAutoRedraw(false);
    GridRef->ClearRows();
    for (int k = 1; k <= groups; ++k)
        GridRef->AddItem(QStringLiteral("引用组") + QString::number(k) + kTab + QChar(u'\\') + QString::number(k));
    GridRef->SetAutoRedraw(true);

    Grid1->SetAutoRedraw(false);
    Grid1->BeginLoad();
    Grid1->ClearRows();
    // Tokens arrive in pattern order, each with a Level. current is the last node added, and
    // previousLevel is its token's level.
    clsTreeNode* current = nullptr;
    qint32 previousLevel = 0;
    for (const B_RegExp::RegExpToken& t : tokens) {
        // The first token always hangs directly under the root.
        if (!current) {
            current = m_root->Nodes()->Add(QString());
        } else {
            clsTreeNode* parent = current;
            // At the same level the new node is a sibling of current. At a deeper level current
            // itself is the parent, one level down whatever the jump. At a shallower level the
            // loop climbs one step more than the drop, stopping at a parentless node; for example,
            // going from level 3 to level 1 climbs three parents from current.
            if (t.Level == previousLevel) {
                parent = current->ParentNode();
            } else if (t.Level < previousLevel) {
                for (qint32 k = 0; k < previousLevel - t.Level + 1 && parent->ParentNode(); ++k)
                    parent = parent->ParentNode();
            }
            current = parent->Nodes()->Add(QString());
        }
        previousLevel = t.Level;
        // Nodes are only ever appended along the rightmost path, so grid rows follow tree
        // pre-order and row r matches RowNode(r). The three positions at the end are what
        // SelectRowPart later reads.
        Grid1->AddItem(t.Text + kTab + t.Description + kTab + t.Quantifier + kTab + t.QuantifierDescription + kTab +
                       QString::number(t.Kind) + kTab + QString::number(t.StartPos) + kTab +
                       QString::number(t.EndPos) + kTab + QString::number(t.QuantifierEndPos));
    }
    Grid1->EndLoad();
    // m_treeBuilt stays true after the first rebuild, even when a later pattern is empty.
    m_treeBuilt = true;
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    m_rebuilding = false;
}

void RegExpDialog::TextRegExp_Change() {
    // Ignored while loading and after close. Otherwise the pattern goes to ParentForm, which
    // QPointer nulls once that window is destroyed, and only if ParentForm implements
    // RegExpPatternTarget.
    if (m_busy)
        return;
    CreateRegexpTree();
    if (auto* target = dynamic_cast<RegExpPatternTarget*>(ParentForm.data()))
        target->SetRegExpPattern(Pattern());
}

void RegExpDialog::TextRegExp_KeyUp(int KeyCode) {
    // Key code 8 comes from eventFilter on a Backspace release. The pattern is analysed again even
    // if textChanged already did so.
    if (KeyCode == 8 && !m_busy)
        CreateRegexpTree();
}

void RegExpDialog::OptionBasicRegExp_Click() { ShowReferenceList(QStringLiteral("B")); }
void RegExpDialog::OptionSpecialRegExp_Click() { ShowReferenceList(QStringLiteral("S")); }
void RegExpDialog::OptionCustomRegExp_Click() { ShowReferenceList(QStringLiteral("C")); }

void RegExpDialog::ShowReferenceList(const QString& Kind) {
    // Kind picks one of the four lists from GetRegExpReferenceLists, in the order B, F, S, C.
    // Anything else, including empty or longer strings, does nothing.
    static const QString kinds = QStringLiteral("BFSC");
    const qsizetype which = Kind.size() == 1 ? kinds.indexOf(Kind[0]) : -1;
    if (which < 0)
        return;
    QString lists[4];
    B_RegExp::GetRegExpReferenceLists(lists[0], lists[1], lists[2], lists[3]);
    // Items alternate description and pattern and are separated by NUL; a trailing odd item is
    // dropped. For example, a, NUL, b, NUL, c splits into three parts and yields the single row a
    // with b.
    const QStringList parts = lists[which].split(kNul);
    auto& pairs = m_lists[size_t(which)];
    pairs.clear();
    // Only "F" fills List2. "B", "S" and "C" all share List1, and each replaces its rows.
    FlexGrid* grid = Kind == u"F" ? List2 : List1;
    grid->SetAutoRedraw(false);
    grid->ClearRows();
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        pairs.append({parts[k + 1], parts[k]});
        grid->AddItem(parts[k] + kTab + parts[k + 1]);
    }
    grid->SetAutoRedraw(true);
    grid->Refresh();
    // For "C" the favourites are appended below the common patterns.
    if (Kind == u"C")
        LoadFavouriteRegExps();
}

void RegExpDialog::LoadFavouriteRegExps() {
    // Rows are appended to whatever List1 holds, since ShowReferenceList clears it first. A failed
    // query leaves List1 as it was but still closes the database.
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return;
    }
    List1->SetAutoRedraw(false);
    if (rs.Open(QStringLiteral("select * from RegExp"))) {
        for (; !rs.IsEOF(); rs.MoveNext())
            List1->AddItem(rs.Text(QStringLiteral("Description")) + kTab + rs.Text(QStringLiteral("RegExp")));
    }
    List1->SetAutoRedraw(true);
    List1->Refresh();
    CloseDataBase(conn, rs);
}

// Saves only a pattern not yet in table RegExp. A match found by the first query ends the method
// with no new row and no message.
void RegExpDialog::CommandSave_Click() {
    const QString pattern = Pattern();
    Connection conn;
    Recordset rs;
    QString failure;
    if (!ConnectDataBase(conn, rs)) {
        failure = QStringLiteral("无法打开设置数据库");
    } else if (!rs.Open(QStringLiteral("select * from RegExp where RegExp = ?"), {pattern})) {
        // The pattern is a bound value: quotes in it are part of the pattern.
        failure = QStringLiteral("无法读取表RegExp");
    } else if (rs.IsEOF()) {
        rs.Close();
        // The table is reopened updatable, with a keyset cursor and optimistic locking, so that
        // the row can be added.
        if (!rs.Open(QStringLiteral("select * from RegExp"), {}, adOpenKeyset, adLockOptimistic)) {
            failure = QStringLiteral("无法读取表RegExp");
        } else {
            rs.AddNew();
            rs.SetField(QStringLiteral("RegExp"), pattern);
            const std::optional<QString> description =
                platform::ui().InputBox(QStringLiteral("请注明该表达式的作用："));
            // A cancelled InputBox stores an empty description, and the row is still saved.
            rs.SetField(QStringLiteral("Description"), description.value_or(QString()));
            if (!rs.Update())
                failure = QStringLiteral("无法保存到表RegExp");
        }
    }
    // Every path ends here, so the database is closed before any failure message appears.
    CloseDataBase(conn, rs);
    if (!failure.isEmpty())
        platform::ui().MsgBox(failure);
}

void RegExpDialog::CommandOk_Click() { close(); }

void RegExpDialog::Check1_Click() { Grid1->Refresh(); }

// Reached through mousePressEvent for any press on the window's own surface.
void RegExpDialog::Form_Click() { SetFormTopMost(this, false); }

void RegExpDialog::InsertIntoPattern(const QString& Text) {
    // insertText replaces the current selection, or inserts at the caret when there is none. The
    // resulting textChanged rebuilds the tree and updates ParentForm, and the cursor set back
    // leaves the caret after the inserted text.
    QTextCursor cursor = TextRegExp->textCursor();
    cursor.insertText(Text);
    TextRegExp->setTextCursor(cursor);
}

void RegExpDialog::List1_DblClick() {
    // Column 2 holds the pattern half of the pair; the header row is never inserted.
    if (List1->ActiveRow() >= 1)
        InsertIntoPattern(List1->CellText(List1->ActiveRow(), 2));
}

void RegExpDialog::List2_DblClick() {
    if (List2->ActiveRow() >= 1)
        InsertIntoPattern(List2->CellText(List2->ActiveRow(), 2));
}

void RegExpDialog::GridRef_DblClick() {
    if (GridRef->ActiveRow() >= 1)
        InsertIntoPattern(GridRef->CellText(GridRef->ActiveRow(), 2));
}

void RegExpDialog::GridRef_Click(int Row, int Col) {
    // The check box in column 3 of row k colours Grid1's k-th kind-6 row green, or white when
    // cleared; for example, Row 2 stops at the second such row. Without that many such rows,
    // nothing is coloured.
    if (m_busy || Col != 3 || Row < 1)
        return;
    const QColor colour = GridRef->CellChecked(Row, 3) ? QColor(128, 255, 128) : QColor(255, 255, 255);
    int seen = 0;
    for (int r = 1; r < Grid1->Rows(); ++r) {
        if (Grid1->CellText(r, ColKind) == u"6" && ++seen == Row) {
            Grid1->SetCellBackColor(r, ColTree, colour);
            break;
        }
    }
}

void RegExpDialog::SelectInPattern(int Start, int Length) {
    // Both ends are clamped into the pattern: with 5 characters, Start 3 and Length 10 select
    // characters 3 to 5.
    const int size = int(Pattern().size());
    Start = std::clamp(Start, 0, size);
    QTextCursor cursor = TextRegExp->textCursor();
    cursor.setPosition(Start);
    cursor.setPosition(std::clamp(Start + Length, 0, size), QTextCursor::KeepAnchor);
    TextRegExp->setTextCursor(cursor);
}

bool RegExpDialog::SelectRowPart(int Row, int Col) {
    if (Row < 1 || Row >= Grid1->Rows())
        return false;
    // Focus moves to the pattern box even for columns that select nothing and return false.
    TextRegExp->setFocus();
    // Positions come from the row's hidden cells. With start 2, end 5 and quantifier end 7,
    // columns 1 and 2 select 2 to 5, while columns 3 and 4 select 5 to 7.
    auto number = [this, Row](int col) { return Grid1->CellText(Row, col).toInt(); };
    if (Col == ColTree || Col == ColDescription) {
        SelectInPattern(number(ColStart), number(ColEnd) - number(ColStart));
        return true;
    }
    if (Col == ColQuantifier || Col == ColQuantifierDescription) {
        SelectInPattern(number(ColEnd), number(ColQuantifierEnd) - number(ColEnd));
        return true;
    }
    return false;
}

void RegExpDialog::Grid1_SelChange(int Row, int Col) {
    // Skipped while loading or rebuilding, before any tree exists, and for the header row.
    if (m_busy || m_rebuilding || !m_treeBuilt || Row < 1)
        return;
    SelectRowPart(Row, Col);
}

void RegExpDialog::Grid1_CellEdit(int Row, int Col) {
    // Only the element cell (column 1) and the quantifier cell (column 3) are worked.
    if (m_busy || (Col != ColTree && Col != ColQuantifier) || Row < 1 || Row >= Grid1->Rows())
        return;
    // The edited text is read before selecting and inserting, because the insertion refills Grid1.
    // For example, a quantifier cell changed to + on a row with end 5 and quantifier end 7
    // replaces pattern characters 5 to 7 with +.
    const QString text = Grid1->CellText(Row, Col);
    if (!SelectRowPart(Row, Col))
        return;
    // Replacing the selection changes the pattern: the tree is rebuilt from it.
    InsertIntoPattern(text);
}

void RegExpDialog::closeEvent(QCloseEvent* event) {
    // Unload: the text window receives nothing more.
    ParentForm = nullptr;
    // With m_busy set, handlers and tree painting stop; freeing the tree makes RowNode return
    // null.
    m_busy = true;
    m_root.reset();
    QWidget::closeEvent(event);
}

void RegExpDialog::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

bool RegExpDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextRegExp && event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace)
            TextRegExp_KeyUp(8);
    } else if (watched == Grid1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            Grid1_MouseDown(e->button(), e->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(event);
            Grid1_MouseUp(e->button(), e->position().toPoint());
        }
    }
    // Every event still goes on to the watched object; the filter only observes.
    return QWidget::eventFilter(watched, event);
}

RegExpDialog* OpenRegExpBuilder(QWidget* TextWindow, const QString& Pattern) {
    // The builder has no parent widget. Its text is set while ParentForm is still empty, so the
    // initial rebuild runs but the text window is not sent its own pattern; only later changes
    // reach it.
    auto* builder = new RegExpDialog;
    builder->TextRegExp->setPlainText(Pattern);
    builder->show();
    builder->ParentForm = TextWindow;
    return builder;
}

} // namespace qv
