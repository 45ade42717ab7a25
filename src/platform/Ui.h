#pragma once
// The seam for every modal question the system asks the user: message boxes, input
// boxes and the file, folder and colour dialogs. The program installs QtUi; tests
// install a scripted Ui that records each text and answers from a queue.
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace qv::platform {

// Button sets and icons of a message box; values are those the system's code passes.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbSystemModal = 4096,
};

// The button the user pressed.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class Ui {
public:
    virtual ~Ui() = default;

    // A message box. `style` combines one button set and one icon.
    virtual MsgBoxResult MsgBox(const QString& prompt, int style = vbOKOnly,
                                const QString& title = QString()) = 0;

    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                            const QString& defaultText = QString()) = 0;

    // Open-file dialog. `filter` is Qt's filter text ("Pictures (*.png *.jpg);;All (*)").
    // Empty list when cancelled; at most one file unless `multiSelect`.
    virtual QStringList GetOpenFileNames(const QString& title, const QString& filter,
                                         const QString& initialDir, bool multiSelect) = 0;

    // Save-file dialog; "" when cancelled.
    virtual QString GetSaveFileName(const QString& title, const QString& filter,
                                    const QString& initialPath) = 0;

    // Folder picker; "" when cancelled.
    virtual QString BrowseForFolder(const QString& title, const QString& initialDir) = 0;

    // Colour dialog; nullopt when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;

    // The manual tracing dialog: the trace's detail (1–100) and corner smoothness (0–100),
    // changed in place on OK; false when cancelled. A Ui without it answers as cancelled.
    virtual bool AdjustTrace(int& detailLevelPercent, int& cornerSmoothness) {
        (void)detailLevelPercent, (void)cornerSmoothness;
        return false;
    }
};

// The Ui every module uses. Never null: a QtUi until another is installed.
Ui& ui();
// Installs `replacement` and returns the previous Ui (tests restore it).
std::unique_ptr<Ui> SetUi(std::unique_ptr<Ui> replacement);

// The real dialogs, parented to the active window.
class QtUi : public Ui {
public:
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QStringList GetOpenFileNames(const QString& title, const QString& filter,
                                 const QString& initialDir, bool multiSelect) override;
    QString GetSaveFileName(const QString& title, const QString& filter,
                            const QString& initialPath) override;
    QString BrowseForFolder(const QString& title, const QString& initialDir) override;
    std::optional<QColor> ChooseColor(const QColor& initial) override;
    // TraceDialog (platform/TraceDialog.h).
    bool AdjustTrace(int& detailLevelPercent, int& cornerSmoothness) override;
};

// The title message boxes get when the caller gives none.
QString DefaultMsgBoxTitle();

} // namespace qv::platform
