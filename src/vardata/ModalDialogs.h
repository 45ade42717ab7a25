#pragma once
// The dialogs the variable-data window opens (action editor, library, save dialog, data
// source) are modal and leave through their OK button, which hides them. ShowModal shows
// one and waits until it is hidden; tests set ModalHook, which gets the dialog once it is
// shown and acts in it as the user would (a dialog still shown afterwards is hidden, as if
// the user had left it unchanged).
#include <QDialog>
#include <QList>
#include <functional>

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

inline std::function<void(QDialog&)> ModalHook;

// Shows `dialog` modally; answers its result (QDialog::Accepted after OK).
int ShowModal(QDialog& dialog);

// Puts `dialog` on the screen, modal, before ShowModal waits in it, and lets the program run
// until the dialog is the active window (at most `ms`, or until a close ends the wait):
// Qt asks the window manager to activate a modal window only once the window is mapped, so
// another program's window put in front meanwhile (the office's start centre) would be
// covered by the dialog again and lose the keyboard to it. False when the wait was ended by
// a close (of the dialog, or of the window whose code shows it): nothing is to follow then.
// True, the dialog hidden, when the user answered it during the wait.
bool ShowActive(QDialog& dialog, int ms = 3000);

// A dialog of the variable-data window: a title without close, minimise or maximise box;
// it leaves only through its own OK (Escape and the window manager's close do nothing)
// and comes to the top when its background is clicked.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(QWidget* parent = nullptr);

public slots:
    void reject() override {}

protected:
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;
    void mousePressEvent(class QMouseEvent* event) override;
};

// The data rows of a list's selection (the header row left out), ascending.
QList<int> SelectedDataRows(const FlexGrid* grid);

} // namespace qv::vardata
