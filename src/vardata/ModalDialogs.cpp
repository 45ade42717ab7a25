#include "vardata/ModalDialogs.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/WaitingWindows.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QSet>
#include <QTimer>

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

namespace {
// Ends the wait once the dialog is activated or hidden.
class Activation final : public QObject {
public:
    explicit Activation(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};
} // namespace

bool ShowActive(QDialog& dialog, int ms) {
    dialog.setModal(true);
    dialog.show();
    if (dialog.isActiveWindow() || !dialog.isVisible())
        return dialog.isVisible();
    QEventLoop loop;
    platform::WaitScope scope([&loop] { loop.quit(); }, &dialog);
    if (scope.Cancelled())
        return false;
    Activation activation(loop);
    dialog.installEventFilter(&activation);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Every event: the window manager's focus reaches Qt as input, which a loop that left
    // input out would hold back until after the wait.
    loop.exec();
    dialog.removeEventFilter(&activation);
    return !scope.Cancelled();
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
