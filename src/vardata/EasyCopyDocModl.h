#pragma once
// "当前文档中的模板": the templates stored in a drawing document, one row each, either
// to pick some to load (CommandOK, double-click) or to delete some (CommandDel).
// EasyCopyTemplate::ShowDocModlList fills and shows it.
#include "automation/draw/Document.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

class EasyCopyDocModl : public QDialog {
    Q_OBJECT
public:
    explicit EasyCopyDocModl(QWidget* owner = nullptr);

    draw::Document ModlCDRDOC;
    FlexGrid* GridDocModl = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandDel = nullptr;

    // The heading row and the five columns, no data rows.
    void PrepareGrid();
    // Appends a template's row: its SN, its decoded preview file ("" none), its string
    // (kept in the hidden column only in pick mode).
    int AddTemplateRow(const QString& sn, const QString& previewPath, const QString& info);

    void CommandOK_Click();
    void CommandDel_Click();
    void GridDocModl_DblClick(int row);

    // Called once the window is shown modally, before the wait; tests act there.
    static inline std::function<void(EasyCopyDocModl&)> OnShown;
};

} // namespace qv::vardata
