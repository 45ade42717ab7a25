#pragma once
// The hot-key settings window: every hot key of HotKeyList in a grid, where the user
// changes its modifiers, its main key and whether it is in use. Each change is tried
// with the window system at once; only a combination it accepts is written to table
// HotKey, and HotKeyList is rebuilt after every change.
//
// A refused change leaves the row red with its "启用" box cleared and locked; the key
// the table still holds is registered again, so a refusal never costs a working key.
// A combination accepted while "启用" is unticked is only tried, not left registered.
#include "common/B_ADODB.h"

#include <QStringList>
#include <QWidget>
#include <QVector>

class QLabel;
class QPushButton;

namespace qv {

class FlexGrid;

// The name of a key code of the selectable set ("空格", "A", "小键盘Enter", "F12", ...);
// "" for any other code, "F13" to "F16" included.
QString GetKeyName(qint32 Code);
// The key code of a name; 0 for an unknown name. "F13" to "F16" give 124 to 127.
qint32 GetKeyCode(const QString& Name);
// The 66 names the key column offers, in the order the list shows them.
QStringList HotKeyNameList();

class HotKeyConfig : public QWidget {
    Q_OBJECT
public:
    // Loads the window: fills the grid from HotKeyList, centres it above other windows.
    // It is not shown yet. It deletes itself when closed.
    explicit HotKeyConfig(QWidget* parent = nullptr);
    ~HotKeyConfig() override;

    // Registers hot key HID for the combination again: true when the window system
    // accepts it. On refusal the id is left unregistered.
    bool CheckHotKeyRight(qint32 HID, qint32 HHotKey, qint32 HCtrl, qint32 HAlt, qint32 HShift);

    // The handlers, public so that tests drive the window as a user would.
    // A user edit of cell (Row, Col); only rows of keys and columns 2 to 6 count.
    void Grid1_CellChange(int Row, int Col);
    // Hides the window, closes its database pair and unloads it.
    void CommandOK_Click();

    FlexGrid* Grid1 = nullptr;
    QPushButton* CommandOK = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One HotKeyList record, as a row of the grid stands for it.
    struct KeyRecord {
        qint32 id = 0;
        qint32 ctrl = 0;
        qint32 alt = 0;
        qint32 shift = 0;
        qint32 key = 0;
        QString description;
        QString registered;
        QString inUse;
    };
    static QVector<KeyRecord> parseHotKeyList(const QString& list);

    void setUpGrid();
    void LoadHotKeyGrid();
    void FillKeyNameList();
    void RebuildHotKeyList();
    KeyRecord recordFromGrid(int row) const;
    void markRow(int row, bool accepted);
    // Puts back the registration of the record the table holds for `row`.
    void restoreAccepted(int row);

    bool m_loading = false;
    Connection m_conn;
    Recordset m_rs;
    // Per grid row (index row - 1): the combination the table holds and the window
    // system was last told, and the record HotKeyList lists for the row. They differ
    // after a refused edit (the list keeps the accepted record) and after an edit that
    // could not be checked (the list shows the grid).
    QVector<KeyRecord> m_accepted;
    QVector<KeyRecord> m_listed;
};

} // namespace qv
