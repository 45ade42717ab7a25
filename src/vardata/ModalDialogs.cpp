#include "vardata/ModalDialogs.h"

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

Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

} // namespace qv::vardata
