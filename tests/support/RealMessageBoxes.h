#pragma once
// The program's own message boxes (platform::QtUi, real QMessageBox dialogs with their own
// modal loop) in a test, answered as a user answers them: a timer finds the box among the
// top-level widgets and clicks its default button with the mouse. The scripted Ui answers
// inside the call, with no loop, and so hides what a real box does to the click or key
// that led to it.
#include "platform/Ui.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QTimer;

namespace qv::test {

class RealMessageBoxes : public QObject {
public:
    // Installs the program's Ui until destroyed, when the previous one comes back.
    RealMessageBoxes();
    ~RealMessageBoxes() override;

    // The text of every box answered, in order.
    QStringList texts;

private:
    void answerOpenBoxes();

    std::unique_ptr<platform::Ui> m_previous;
    QTimer* m_timer;
};

} // namespace qv::test
