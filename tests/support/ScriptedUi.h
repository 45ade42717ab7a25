#pragma once
// A Ui for tests: every modal call is recorded, and answered from a queue the test
// fills beforehand. A modal call with no queued answer fails the test (it would have
// blocked a user) and answers as if cancelled.
#include "platform/Ui.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>

namespace qv::test {

struct UiCall {
    QString kind;   // "MsgBox", "InputBox", "Open", "Save", "Folder", "Color", "Trace"
    QString text;   // prompt or dialog title
    QString title;
    int style = 0;
};

class ScriptedUi : public platform::Ui {
public:
    // Queue answers, consumed in order by the next modal calls of any kind.
    // MsgBox: a MsgBoxResult. InputBox: a QString, or an invalid QVariant to cancel.
    // Open: a QStringList. Save/Folder: a QString. Color: a QColor, or invalid to cancel.
    // Trace: a QVariantList of the detail and the corner smoothness, or invalid to cancel.
    void answer(const QVariant& value) { answers.push_back(value); }
    // Every message box press answers vbOK/the first button without queueing.
    bool autoOk = false;

    std::vector<UiCall> calls;
    std::deque<QVariant> answers;

    // The texts of all message boxes shown, in order.
    QStringList messages() const;
    // Fails the test when queued answers were never used.
    void expectDrained();

    platform::MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QStringList GetOpenFileNames(const QString& title, const QString& filter,
                                 const QString& initialDir, bool multiSelect) override;
    QString GetSaveFileName(const QString& title, const QString& filter,
                            const QString& initialPath) override;
    QString BrowseForFolder(const QString& title, const QString& initialDir) override;
    std::optional<QColor> ChooseColor(const QColor& initial) override;
    // Recorded with the values shown, "detail,smoothness", as its text.
    bool AdjustTrace(int& detailLevelPercent, int& cornerSmoothness) override;

private:
    bool take(const QString& kind, QVariant& out);
};

} // namespace qv::test
