#pragma once
// "编辑数据库": the browser's edit window for one record. It lists the fields (caption,
// hidden name, value), generates an insert, update or delete statement the user may
// change, and runs it through the browser (SQLMain::Edit_List), in one transaction.
// Changes and deletions ask first, system-modal. The window closes after "执行".
#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class FlexGrid;
class SQLMain;

class SQLEditList : public QWidget {
    Q_OBJECT
public:
    explicit SQLEditList(SQLMain* browser);

    QLabel* LabelFileName = nullptr;
    FlexGrid* Grid1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QGroupBox* FrameText = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    // The hidden box: only enabled or disabled.
    QLineEdit* TextHidden = nullptr;

    // Fills the window for the browser's PEditListMnu: the fields' captions and names
    // and, for a change or deletion, the record's values.
    void Fill(const QString& Caption, const QString& Table, const QStringList& Captions, const QStringList& Fields,
              const QStringList& Values);

    void Command3_Click();
    void Command1_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Text2_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<SQLMain> m_browser;
};

} // namespace qv
