#pragma once
// The dialogs the variable-data window opens (action editor, library, save dialog, data
// source) are modal and leave through their OK button, which hides them. ShowModal shows
// one and waits until it is hidden; tests set ModalHook, which gets the dialog once it is
// shown and acts in it as the user would (a dialog still shown afterwards is hidden, as if
// the user had left it unchanged).
#include <QDialog>
#include <functional>

namespace qv::vardata {

inline std::function<void(QDialog&)> ModalHook;

// Shows `dialog` modally; answers its result (QDialog::Accepted after OK).
int ShowModal(QDialog& dialog);

// The window flags of these dialogs: a title, no close, minimise or maximise box.
Qt::WindowFlags FixedDialogFlags();

} // namespace qv::vardata
