#include "WindowFixture.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "vardata/ModalDialogs.h"

#include <QTableWidgetSelectionRange>

namespace qv::test {

void WindowFixture::SetUp() {
    TemplateFixture::SetUp();
    modl.reset();
    OpenFormList.clear();
    w = std::make_unique<vardata::EasyCopy>();
}

void WindowFixture::TearDown() {
    vardata::ModalHook = nullptr;
    w.reset();
    OpenFormList.clear();
    TemplateFixture::TearDown();
}

void WindowFixture::makeTemplate(const QList<draw::Shape>& shapes) {
    saveDoc();
    select(shapes);
    w->LoadFromSelection_Click();
}

QStringList WindowFixture::elements(int col) const {
    QStringList out;
    for (int r = 1; r < m().GridModl->Rows(); ++r)
        out << m().GridModl->CellText(r, col);
    return out;
}

QStringList WindowFixture::actions(int col) const {
    QStringList out;
    for (int r = 1; r < m().GridAction->Rows(); ++r)
        out << m().GridAction->CellText(r, col);
    return out;
}

QString WindowFixture::currentEntry() const {
    const int row = m().CurModlRow;
    return row >= 1 && row <= m().ModlInfoList.size() ? m().ModlInfoList[row - 1] : QString();
}

void WindowFixture::selectRows(FlexGrid* grid, int first, int last) {
    grid->clearSelection();
    grid->setCurrentCell(first, 1, QItemSelectionModel::NoUpdate);
    grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, grid->Cols() - 1), true);
}

} // namespace qv::test
