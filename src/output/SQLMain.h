#pragma once
// "数据库查看" (registry name "SQLMain"): a browser of the order database's six tables.
// It lists them, shows one in a grid whose cells are read when shown, finds records by a
// condition, changes or deletes records in bulk (after a question, in one transaction),
// exports the shown table to a new spreadsheet, and opens the edit window SQLEditList to
// add, change or delete one record.
//
// It works on a connection of its own, opened from the last login's texts; closing the
// window (ExitSQL) closes only that one, never the shared SQLConnection.
//
// No door opens it; it is registered by name so that one can. Handlers are public so that
// tests drive the window as a user would.
#include "output/OrderDatabase.h"
#include "output/SQLCondition.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class FlexGrid;
class SQLEditList;

class SQLMain : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"SQLMain";

    explicit SQLMain(QWidget* parent = nullptr);
    ~SQLMain() override;

    QGroupBox* FrameTables = nullptr;   // "数据表"
    FlexGrid* Grid1 = nullptr;
    QGroupBox* FrameContent = nullptr;  // "内容"
    FlexGrid* Grid2 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* OptionMethod[6] = {};
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLineEdit* Text4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1[8] = {};
    QGroupBox* Frame7 = nullptr;
    QLabel* LableSqlServerName = nullptr;
    QLabel* LableSqlServerIP = nullptr;
    QLabel* LabelSqlDataName = nullptr;
    QPushButton* CommandtoExcel = nullptr;

    QString SelectedTable;
    OrderRecordset ContentRecordset;

    // The window's own connection (invalid while none is open).
    QSqlDatabase Connection() const;

    void ToEXCELMnu();
    void GetSQLTableList();
    // Asks, then runs the bulk change or deletion of the chosen mode in one transaction;
    // true when it ran and was committed.
    bool DataList_UpdateOrDel();
    // Runs Text (the edit window's statement) in one transaction and reloads the grid.
    void Edit_List(const QString& Text);
    void PEditListMnu(int Index);
    void ExitSQL();

    void Grid1_Click(int Row, int Col);
    void OptionMethod_Click(int Index);
    void Command2_Click();
    void Combo3_Click();
    void Check1_Click();
    SqlMethod Method() const;

    // The edit window PEditListMnu opened, while it is open.
    QPointer<SQLEditList> EditWindow;

    // "QueryAll", "QueryByCondition", "UpdateOrDel": fills Grid from Table; the captions
    // of the columns made, joined by NUL. "UpdateOrDel" runs the bulk statement first.
    QString QueryTableIntoGrid(OrderRecordset& Recordset, const QString& Table, FlexGrid& Grid,
                               const QString& Mode);
    // The statement of the chosen mode; Refusal set (and shown by the callers) when none.
    SqlStatement BuildConditionSql();

protected:
    void closeEvent(class QCloseEvent* event) override;
    // A click on the connection strip (or the background) keeps the window on top again.
    void mousePressEvent(class QMouseEvent* event) override;

private:
    void CreateControls();
    void ShowConditionControls(bool condition);
    // The field name of a caption of the content grid ("" when none).
    QString FieldOfCaption(const QString& Caption, bool* IsNumber = nullptr) const;
    bool OpenOwnConnection();
    void FillConnectionStrip();

    QString m_connectionName;
    // True while "批量修改" shows its change controls (before its condition is chosen).
    bool m_choosingChange = false;
};

} // namespace qv
