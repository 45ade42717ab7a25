#pragma once
// "模板参数": where and how the current template goes into the library — the library
// folder (read-only; "指定" chooses another and keeps it as the setting), the class and a
// description. The variable-data window fills it, shows it modally and reads it after OK.
// No close box; OK hides it once the folder, the class and the description are usable.
#include "vardata/ModalDialogs.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv::vardata {

class EasycopyModlSaveDialog : public FixedDialog {
    Q_OBJECT
public:
    explicit EasycopyModlSaveDialog(QWidget* parent = nullptr);

    QLineEdit* ModlFolder = nullptr;
    QPushButton* CommandChooseFolder = nullptr;
    QComboBox* ComboClass = nullptr;
    QLineEdit* Description = nullptr;
    QPushButton* CommandOK = nullptr;

    // Fills the class list from ModlClass and shows its first entry. When the database
    // cannot be read the dialog closes itself (rejected) and answers false.
    bool LoadAllModlClass();
    void CommandChooseFolder_Click();
    void CommandOK_Click();
};

// The folder picker of the library's "指定" (both windows): a chosen folder goes into
// `box` (with a closing "/") and becomes the setting; a cancel empties the box and keeps
// the setting.
void ChooseModlFolder(QWidget* owner, QLineEdit* box);

} // namespace qv::vardata
