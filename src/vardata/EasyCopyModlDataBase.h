#pragma once
// "模板库": the templates of the library, to pick some for the current document. The class
// list and the search mark rows and bring them to the top; a tick chooses a row (checked
// against the library folder); "删除模板" removes rows with their files. The variable-data
// window fills it (Loading set meanwhile), shows it modally and imports the ticked rows
// after OK (EasyCopy::LoadFromDataBase_Click). No close box.
#include "vardata/ModalDialogs.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

class EasyCopyModlDataBase : public FixedDialog {
    Q_OBJECT
public:
    // The template list's columns.
    enum Col { kPreview = 1, kClass, kUrl, kBase64, kPick, kDescription, kFrequency, kSN, kSortMark, kPictureNo };

    explicit EasyCopyModlDataBase(QWidget* parent = nullptr);

    QLineEdit* ModlFolder = nullptr;
    QPushButton* CommandChooseFolder = nullptr;
    QLineEdit* ModlSearch = nullptr;
    QPushButton* CommandSearch = nullptr;
    FlexGrid* GridClass = nullptr;
    FlexGrid* GridModl = nullptr;
    QPushButton* CommandDel = nullptr;
    QPushButton* CommandOK = nullptr;
    // True while the lists are filled: the tick check stays quiet.
    bool Loading = false;
    // The class last clicked.
    QString ChosenClass;

    // The class list from ModlClass; when the database cannot be read the window closes
    // itself (rejected) and answers false.
    bool LoadAllModlClass();
    // The template list from Modles, highest Frequency first, each row's preview decoded
    // from its Base64 text into the list's picture store under the row's number.
    void LoadAllModles();
    // The template string of the row numbered index + 1 in load order ("" when none), read
    // from the library when asked for.
    QString GetActionStrByIndex(int index) const;

    void GridClass_Click(int row, int col);
    void CommandSearch_Click();
    void GridModl_CellChange(int row, int col);
    void CommandDel_Click();
    void CommandChooseFolder_Click();
    void CommandOK_Click();

private:
    // Gives the rows `marked` answers true for the sort mark "1" and a light green file
    // cell (the others "0" and no colour) and brings them to the top, in their order.
    template <class Marked> void MarkRows(Marked marked);

    // The rows' places in Modles, in load order.
    QList<qint64> m_rowIds;
};

} // namespace qv::vardata
