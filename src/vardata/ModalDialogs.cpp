#include "vardata/ModalDialogs.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QSet>

#include <algorithm>

namespace qv::vardata {

int ShowModal(QDialog& dialog) {
    dialog.setModal(true);
    dialog.setResult(QDialog::Rejected);
    if (!ModalHook)
        return dialog.exec();
    dialog.show();
    ModalHook(dialog);
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

FixedDialog::FixedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void FixedDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void FixedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::SetFixedFrame(this, false);
}

void FixedDialog::mousePressEvent(QMouseEvent* event) {
    SetFormTopMost(this, false);
    QDialog::mousePressEvent(event);
}

QList<int> SelectedDataRows(const FlexGrid* grid) {
    QSet<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
        if (i.row() >= 1)
            rows.insert(i.row());
    QList<int> out(rows.begin(), rows.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace qv::vardata
