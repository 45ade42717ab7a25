#include "platform/Ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qv::platform {

namespace {
std::unique_ptr<Ui>& current() {
    static std::unique_ptr<Ui> instance = std::make_unique<QtUi>();
    return instance;
}

QWidget* dialogParent() {
    return QApplication::activeWindow();
}
} // namespace

Ui& ui() { return *current(); }

std::unique_ptr<Ui> SetUi(std::unique_ptr<Ui> replacement) {
    std::unique_ptr<Ui> old = std::move(current());
    current() = replacement ? std::move(replacement) : std::make_unique<QtUi>();
    return old;
}

QString DefaultMsgBoxTitle() { return QStringLiteral("TrelvanQuorvilla"); }

MsgBoxResult QtUi::MsgBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? DefaultMsgBoxTitle() : title);
    box.setText(prompt);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; MsgBoxResult vb; };
    std::vector<B> buttons;
    switch (style & 0x7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    const std::size_t def = (style & vbDefaultButton2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].qt);
    const int answer = box.exec();
    for (const B& b : buttons)
        if (answer == b.qt)
            return b.vb;
    // Closed by the window's close box: the cancelling button if any.
    for (const B& b : buttons)
        if (b.vb == vbCancel || b.vb == vbNo)
            return b.vb;
    return buttons.front().vb;
}

std::optional<QString> QtUi::InputBox(const QString& prompt, const QString& title,
                                      const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(),
                                               title.isEmpty() ? DefaultMsgBoxTitle() : title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList QtUi::GetOpenFileNames(const QString& title, const QString& filter,
                                   const QString& initialDir, bool multiSelect) {
    if (multiSelect)
        return QFileDialog::getOpenFileNames(dialogParent(), title, initialDir, filter);
    const QString one = QFileDialog::getOpenFileName(dialogParent(), title, initialDir, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString QtUi::GetSaveFileName(const QString& title, const QString& filter, const QString& initialPath) {
    return QFileDialog::getSaveFileName(dialogParent(), title, initialPath, filter);
}

QString QtUi::BrowseForFolder(const QString& title, const QString& initialDir) {
    return QFileDialog::getExistingDirectory(dialogParent(), title, initialDir);
}

std::optional<QColor> QtUi::ChooseColor(const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial, dialogParent());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace qv::platform
