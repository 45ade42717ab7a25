/*
 * Tests the hot key settings window. Its grid mirrors the HotKey table, and its edits register
 * keys through the backend, store them in the table and rewrite HotKeyList. A FakeHotKeys backend
 * records registrations and can be told which combinations are held elsewhere, so each test can
 * force acceptance or refusal. Edits are made as a user would, by setting a check state or text on
 * the grid model, which sets off the window's cell-change handling. HotKeyList holds one record
 * per id, with NUL between fields and two NULs between records; the helpers read it back and query
 * the table one column at a time.
 */
#include "shell/HotKeyConfig.h"

#include "common/FlexGrid.h"
#include "shell/C_HotKey.h"
#include "support/FakeHotKeys.h"
#include "support/ProgramFolderFixture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QLabel>
#include <QPointer>
#include <QSet>

using namespace qv;

namespace {

const QChar nul(0);

// Joins a record's fields with a single NUL, the same way the list does.
QString record(const QStringList& fields) { return fields.join(nul); }

class HotKeySettings : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        auto fake = std::make_unique<test::FakeHotKeys>();
        // keys points into the fake that the backend now owns. It stays usable until TearDown
        // replaces the backend with nullptr.
        keys = fake.get();
        platform::SetHotKeyBackend(std::move(fake));
        // Each test starts with an empty list, so records from an earlier test cannot carry over.
        HotKeyList.clear();
    }
    void TearDown() override {
        delete window.data();
        // Frees every key the test registered before the fake backend is released.
        UnRegisterHotKeys(nullptr);
        HotKeyList.clear();
        platform::SetHotKeyBackend(nullptr);
        ProgramFolderFixture::TearDown();
    }
    // Starts the hot keys from the table and opens the window on them.
    void open() {
        // Keys are registered before the window opens, so the grid shows each key's registered
        // state from its first load.
        RegisterHotKeys(nullptr);
        window = new HotKeyConfig;
    }
    FlexGrid& grid() { return *window->Grid1; }
    // The grid row of hot key `id` (rows follow the ids).
    static int rowOf(int id) { return id + 1; }
    // What the user does: tick or clear a box, or pick a key name from the list.
    void tick(int id, int col, bool on) {
        // Sets the check-state role through the model, as a click on the box would.
        grid().model()->setData(grid().model()->index(rowOf(id), col), on ? Qt::Checked : Qt::Unchecked,
                                Qt::CheckStateRole);
    }
    void chooseKey(int id, const QString& name) {
        // Column 5 is the base key column. Its edit role takes a name from HotKeyNameList.
        grid().model()->setData(grid().model()->index(rowOf(id), 5), name, Qt::EditRole);
    }

    // value gives an empty string for an id past the last record, so a missing record compares
    // unequal instead of failing.
    QString listRecord(int id) const { return HotKeyList.split(QString(2, nul)).value(id); }
    QVariant stored(const char* column, int id) {
        // The column name is written into the SQL text, while the id is bound as a parameter.
        return queryValue(QStringLiteral("select %1 from HotKey where HotKeyID=?").arg(QLatin1String(column)), {id});
    }
    // A red description cell marks a row whose key is not registered.
    bool isRed(int id) { return grid().CellBackColor(rowOf(id), 1) == QColor(255, 0, 0); }
    // The in-use box counts as locked when its cell has lost the user-checkable flag.
    bool inUseLocked(int id) { return !(grid().model()->index(rowOf(id), 6).flags() & Qt::ItemIsUserCheckable); }

    // After ticking Shift on id 6 where the edit cannot be checked.
    void expectEditNotApplied() {
        // Modifiers 3 are Ctrl+Alt and 7 are Ctrl+Alt+Shift, as the combinations used in these
        // tests show.
        EXPECT_EQ(keys->registered[6].modifiers, 3) << "the old key is not touched";
        EXPECT_EQ(window->Label1->text(), "");
        EXPECT_FALSE(isRed(6));
        // The list follows the grid all the same.
        EXPECT_EQ(listRecord(6), record({"6", "1", "1", "1", "79", "预览输出", "1", "1"}));
    }

    test::FakeHotKeys* keys = nullptr;
    QPointer<HotKeyConfig> window;
};

TEST(HotKeyNames, ListAndCodesAgree) {
    const QStringList names = HotKeyNameList();
    // The 66 names are space, Tab, A to Z, digits from index 28, keypad digits from 38, six keypad
    // operators from 48, then F1 to F12.
    ASSERT_EQ(names.size(), 66);
    EXPECT_EQ(names.mid(0, 3), QStringList({"空格", "Tab", "A"}));
    EXPECT_EQ(names.indexOf("0"), 28);
    EXPECT_EQ(names.indexOf("小键盘0"), 38);
    EXPECT_EQ(names.mid(48, 6), QStringList({"小键盘*", "小键盘+", "小键盘Enter", "小键盘-", "小键盘.", "小键盘/"}));
    EXPECT_EQ(names.back(), "F12");
    // All names are distinct, so each code maps back to exactly one name in the round trip below.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 66);
    for (const QString& n : names)
        EXPECT_EQ(GetKeyName(GetKeyCode(n)), n) << n.toStdString();

    // Fixed name and code pairs at the edges of each range, checked in both directions.
    struct { const char* name; int code; } cases[] = {
        {"Tab", 9}, {"空格", 32}, {"0", 48}, {"9", 57}, {"A", 65}, {"Z", 90}, {"小键盘0", 96},
        {"小键盘9", 105}, {"小键盘Enter", 108}, {"小键盘/", 111}, {"F1", 112}, {"F12", 123},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyCode(QString::fromUtf8(c.name)), c.code) << c.name;
        EXPECT_EQ(GetKeyName(c.code), QString::fromUtf8(c.name)) << c.code;
    }
    // F13 to F16 are codes only: never offered, never named.
    for (int code = 124; code <= 127; ++code) {
        // code - 111 gives the F number, for example 124 - 111 = 13.
        EXPECT_EQ(GetKeyCode(QStringLiteral("F%1").arg(code - 111)), code);
        EXPECT_EQ(GetKeyName(code), "");
        EXPECT_FALSE(names.contains(QStringLiteral("F%1").arg(code - 111)));
    }
    // Lookups are exact: lower case, a leading zero, F numbers out of range and a bare keypad
    // prefix all give 0.
    for (const char* unknown : {"", "a", "F0", "F17", "F01", "小键盘", "小键盘10", "Enter"})
        EXPECT_EQ(GetKeyCode(QString::fromUtf8(unknown)), 0) << unknown;
    // Codes in the gaps between the ranges, and codes past 127, have no name.
    for (int code : {0, 8, 47, 58, 64, 91, 95, 128, 255})
        EXPECT_EQ(GetKeyName(code), "") << code;
}

TEST_F(HotKeySettings, LoadShowsEveryKeyWithItsRegisteredState) {
    // The fake refuses this combination, so id 2 loads as unregistered.
    keys->taken.insert(test::FakeHotKeys::combo(3, 86)); // id 2, Ctrl+Alt+V, held elsewhere
    // Code 124 has no name, so this row's key cell must come out empty.
    execSql("update HotKey set HOTKEY=124 where HotKeyID=4");
    open();
    EXPECT_EQ(window->windowTitle(), "快捷键设置");
    EXPECT_EQ(window->size(), QSize(305, 436));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // One header row plus 25 hot keys, which matches the 25 records that HotKeyList holds.
    ASSERT_EQ(grid().Rows(), 26);
    ASSERT_EQ(grid().Cols(), 7);
    const QStringList headers{"", "热键", "Ctrl", "Alt", "Shift", "基本键", "启用"};
    const QStringList columns{"HotKeyID", "Description", "CTRL", "ALT", "SHIFT", "HOTKEY", "InUse"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(grid().CellText(0, c), headers[c]);
        // Each header's tag names the table column that its grid column edits.
        EXPECT_EQ(grid().CellTag(0, c), columns[c]);
    }
    // Column 0 holds the id and is hidden with zero width.
    EXPECT_EQ(grid().ColWidth(0), 0);
    EXPECT_EQ(grid().ColWidth(2), grid().ColWidth(6));
    EXPECT_GT(grid().ColWidth(1), grid().ColWidth(5)) << "the description column is the widest";
    EXPECT_GT(grid().ColWidth(5), grid().ColWidth(2));
    EXPECT_TRUE(grid().ColumnLocked(1));
    EXPECT_EQ(grid().ColumnComboList(5), HotKeyNameList());

    const int r3 = rowOf(3);
    EXPECT_EQ(grid().CellText(r3, 0), "3");
    EXPECT_EQ(grid().CellText(r3, 1), "退出程序");
    EXPECT_EQ(QStringList({grid().CellText(r3, 2), grid().CellText(r3, 3), grid().CellText(r3, 4)}),
              QStringList({"1", "1", "1"}));
    EXPECT_EQ(grid().CellText(r3, 5), "W");
    EXPECT_TRUE(grid().CellChecked(r3, 6));
    // The description cell's tag is 1 for a registered key and 0 for one that is not.
    EXPECT_EQ(grid().CellTag(r3, 1), "1");
    EXPECT_EQ(grid().CellBackColor(r3, 1), QColor(255, 255, 255));
    EXPECT_FALSE(inUseLocked(3));

    // Id 2's combination is held elsewhere, so its row is red, tagged 0, and its in-use box is
    // cleared and locked.
    EXPECT_TRUE(isRed(2));
    EXPECT_EQ(grid().CellTag(rowOf(2), 1), "0");
    EXPECT_FALSE(grid().CellChecked(rowOf(2), 6));
    EXPECT_TRUE(inUseLocked(2));

    EXPECT_EQ(grid().CellText(rowOf(4), 5), "") << "a stored F13 shows no key name";
}

TEST_F(HotKeySettings, AcceptedEditRegistersStoresAndRelists) {
    open();
    // Column 4 is Shift. Ticking it gives modifiers 7 with key code 67, which is registered,
    // stored and written into id 4's record.
    tick(4, 4, true); // Ctrl+Alt+C becomes Ctrl+Alt+Shift+C
    EXPECT_EQ(window->Label1->text(), "快捷键设置正确！");
    ASSERT_TRUE(keys->registered.contains(4));
    EXPECT_EQ(keys->registered[4].modifiers, 7);
    EXPECT_EQ(keys->registered[4].virtualKey, 67);
    EXPECT_EQ(stored("SHIFT", 4).toInt(), 1);
    // A record's fields are the id, the Ctrl, Alt and Shift flags, the key code, the description
    // and two flags. The last flag follows InUse, as the in-use tests show.
    EXPECT_EQ(listRecord(4), record({"4", "1", "1", "1", "67", "文字转曲", "1", "1"}));

    chooseKey(4, "小键盘Enter");
    EXPECT_EQ(keys->registered[4].virtualKey, 108);
    EXPECT_EQ(stored("HOTKEY", 4).toInt(), 108);
    EXPECT_EQ(listRecord(4), record({"4", "1", "1", "1", "108", "文字转曲", "1", "1"}));
    // Editing one record leaves the list at 25 records.
    EXPECT_EQ(HotKeyList.split(QString(2, nul)).size(), 25);
    EXPECT_EQ(listRecord(5), record({"5", "1", "1", "0", "80", "PS交互", "1", "1"})) << "other rows unchanged";
}

TEST_F(HotKeySettings, RefusedEditKeepsTheWorkingKeyAndTheTable) {
    keys->taken.insert(test::FakeHotKeys::combo(7, 67)); // Ctrl+Alt+Shift+C held elsewhere
    open();
    const QString before = listRecord(4);
    // The fake refuses Ctrl+Alt+Shift+C, so this tick fails.
    tick(4, 4, true);
    EXPECT_EQ(window->Label1->text(), "快捷键设置错误！");
    EXPECT_TRUE(isRed(4));
    EXPECT_EQ(grid().CellTag(rowOf(4), 1), "0");
    EXPECT_FALSE(grid().CellChecked(rowOf(4), 6));
    EXPECT_TRUE(inUseLocked(4));
    // The table keeps the old combination and its stored InUse. Only the grid shows the box
    // cleared.
    EXPECT_EQ(stored("SHIFT", 4).toInt(), 0);
    EXPECT_EQ(stored("InUse", 4).toInt(), 1);
    // The combination the table keeps still works, and the list still names it.
    ASSERT_TRUE(keys->registered.contains(4));
    EXPECT_EQ(keys->registered[4].modifiers, 3);
    EXPECT_EQ(keys->registered[4].virtualKey, 67);
    EXPECT_EQ(listRecord(4), before);

    // Ctrl+Alt+Shift+Q is free: accepted, the row turns white again.
    chooseKey(4, "Q");
    EXPECT_EQ(window->Label1->text(), "快捷键设置正确！");
    EXPECT_FALSE(isRed(4));
    EXPECT_FALSE(inUseLocked(4));
    // A combination another id uses is refused the same way: Ctrl+Alt+Q is id 0's.
    tick(4, 4, false);
    EXPECT_EQ(window->Label1->text(), "快捷键设置错误！");
    EXPECT_EQ(stored("HOTKEY", 4).toInt(), 81);
    EXPECT_EQ(stored("SHIFT", 4).toInt(), 1);
    EXPECT_EQ(keys->registered[0].virtualKey, 81) << "id 0 keeps its key";
}

TEST_F(HotKeySettings, InUseBoxGovernsWhetherAnAcceptedKeyStaysRegistered) {
    // Stored as not in use, so RegisterHotKeys leaves id 5 unregistered.
    execSql("update HotKey set InUse=0 where HotKeyID=5");
    open();
    // Not in use at start: red, its box locked.
    EXPECT_TRUE(isRed(5));
    EXPECT_TRUE(inUseLocked(5));
    EXPECT_FALSE(keys->registered.contains(5));

    // Changing a modifier tries the combination: accepted, white, box unlocked, but the
    // key stays free while the box is clear.
    tick(5, 4, true);
    EXPECT_EQ(window->Label1->text(), "快捷键设置正确！");
    EXPECT_FALSE(isRed(5));
    EXPECT_FALSE(inUseLocked(5));
    EXPECT_FALSE(keys->registered.contains(5));
    EXPECT_EQ(stored("SHIFT", 5).toInt(), 1);
    EXPECT_EQ(stored("InUse", 5).toInt(), 0);

    // Ticking the in-use box registers the accepted combination and stores the flag.
    tick(5, 6, true);
    ASSERT_TRUE(keys->registered.contains(5));
    EXPECT_EQ(keys->registered[5].modifiers, 7);
    EXPECT_EQ(stored("InUse", 5).toInt(), 1);
    EXPECT_EQ(listRecord(5), record({"5", "1", "1", "1", "80", "PS交互", "1", "1"}));

    tick(5, 6, false);
    EXPECT_FALSE(keys->registered.contains(5)) << "a cleared box frees the key at once";
    EXPECT_EQ(stored("InUse", 5).toInt(), 0);
    EXPECT_EQ(listRecord(5), record({"5", "1", "1", "1", "80", "PS交互", "1", "0"}));
}

TEST_F(HotKeySettings, AnAcceptedEditAfterARefusalStoresTheCombinationAndKeepsTheInUseFlag) {
    keys->taken.insert(test::FakeHotKeys::combo(7, 67));
    open();
    // The grid still holds Shift after the refusal, so choosing K next tries Ctrl+Alt+Shift+K.
    tick(4, 4, true);      // refused: Shift ticked in the grid only
    chooseKey(4, "K");     // Ctrl+Alt+Shift+K accepted
    EXPECT_EQ(window->Label1->text(), "快捷键设置正确！");
    EXPECT_EQ(stored("SHIFT", 4).toInt(), 1) << "the table holds the combination just accepted";
    EXPECT_EQ(stored("HOTKEY", 4).toInt(), 75);
    // The refusal cleared "启用" on screen only: the stored flag stays, the box shows it
    // again, and the accepted combination is registered.
    EXPECT_EQ(stored("InUse", 4).toInt(), 1);
    EXPECT_TRUE(grid().CellChecked(rowOf(4), 6));
    ASSERT_TRUE(keys->registered.contains(4));
    EXPECT_EQ(keys->registered[4].modifiers, 7);
    EXPECT_EQ(keys->registered[4].virtualKey, 75);
    EXPECT_EQ(listRecord(4), record({"4", "1", "1", "1", "75", "文字转曲", "1", "1"}));
}

TEST_F(HotKeySettings, EditsOutsideTheKeyColumnsDoNothing) {
    open();
    const QString list = HotKeyList;
    const qsizetype calls = keys->unregisterCalls.size();
    // Column 1 is read-only, column 0 is the id and row 0 the header. Row 26 and column 7 are past
    // the grid's end. None of these may reach the backend or the list.
    for (auto [row, col] : {std::pair{rowOf(3), 1}, {rowOf(3), 0}, {0, 3}, {26, 3}, {rowOf(3), 7}})
        window->Grid1_CellChange(row, col);
    EXPECT_EQ(keys->unregisterCalls.size(), calls);
    EXPECT_EQ(window->Label1->text(), "");
    EXPECT_EQ(HotKeyList, list);
    EXPECT_FALSE(grid().model()->index(rowOf(3), 1).flags() & Qt::ItemIsEditable) << "descriptions are read-only";
}

// With the row or the whole database gone, an edit neither registers nor stores.
TEST_F(HotKeySettings, WithoutItsRowNothingIsRegisteredOrStored) {
    open();
    // The row is deleted after the window has loaded it, so the grid still offers the edit.
    execSql("delete from HotKey where HotKeyID=6");
    tick(6, 4, true);
    expectEditNotApplied();
}

TEST_F(HotKeySettings, WithoutTheDatabaseNothingIsRegisteredOrStored) {
    open();
    removeDatabase();
    tick(6, 4, true);
    expectEditNotApplied();
}

TEST_F(HotKeySettings, AFailedWriteIsReportedAndKeepsTheStoredKey) {
    // The trigger aborts every update on HotKey, so storing the edit fails.
    execSql("create trigger no_update before update on HotKey begin select raise(abort, 'refused'); end");
    open();
    // Queues the answer to the error box that the failed write raises.
    ui->answer(platform::vbOK);
    tick(4, 4, true);
    ASSERT_EQ(ui->calls.size(), 1u);
    // The message names row 5, which is the grid row of id 4.
    EXPECT_EQ(ui->calls[0].text, "更新第5行数据时发生错误：\r\n无法写入表HotKey");
    EXPECT_EQ(ui->calls[0].style & platform::vbCritical, platform::vbCritical);
    // After the failed write the backend holds the stored Ctrl+Alt again, not the edit.
    EXPECT_EQ(keys->registered[4].modifiers, 3) << "the stored combination is registered again";
    EXPECT_EQ(stored("SHIFT", 4).toInt(), 0);
    EXPECT_EQ(listRecord(4), record({"4", "1", "1", "0", "67", "文字转曲", "1", "1"}));
}

TEST_F(HotKeySettings, DoneHidesAndUnloadsTheWindow) {
    open();
    window->show();
    window->CommandOK_Click();
    EXPECT_TRUE(window->isHidden());
    // The window is deleted through a deferred delete. Flushing those lets the QPointer show it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace

// The window as it is seen: every header and "CorelDRAW版本选择" whole, and all rows in
// view under the header, so that scrolling never hides the header row.
TEST_F(HotKeySettings, TheGridShowsItsTextsWholeWithoutScrolling) {
    open();
    window->show();
    QCoreApplication::processEvents();
    const QFontMetrics fm(grid().font());
    // Each header must fit its column with 4 pixels to spare.
    for (int c = 2; c <= 6; ++c)
        EXPECT_GE(grid().ColWidth(c), fm.horizontalAdvance(grid().CellText(0, c)) + 4) << grid().CellText(0, c).toStdString();
    EXPECT_GE(grid().ColWidth(1), fm.horizontalAdvance(QStringLiteral("CorelDRAW版本选择")) + 4);
    int total = 0;
    for (int c = 0; c < grid().Cols(); ++c)
        total += grid().ColWidth(c);
    // All columns together fit in the viewport, so nothing scrolls sideways.
    EXPECT_LE(total, grid().viewport()->width());
    int rows = 0;
    for (int r = 0; r < grid().Rows(); ++r)
        rows += grid().RowHeight(r);
    EXPECT_EQ(grid().Rows(), 26);
    EXPECT_LE(rows, grid().viewport()->height());
    // A scroll maximum of zero confirms that every row is in view beneath the header.
    EXPECT_EQ(grid().verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
