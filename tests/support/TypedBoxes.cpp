#include "support/TypedBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qv::test {

bool ShowActive(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void TypeInto(QLineEdit* box, const Typing& typing) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    for (int i = 0; i < typing.backspaces; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);
    if (typing.selectAll)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // One key a character; a character no key of the keyboard gives (a Chinese one) comes
    // as the key event carrying its text.
    for (const QChar ch : typing.keys) {
        if (ch.unicode() < 128)
            QTest::keyClick(box, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void LeaveBox(QLineEdit* box, Leave how, QWidget* clicked) {
    if (how == Leave::Tab)
        QTest::keyClick(box, Qt::Key_Tab);
    else if (how == Leave::Click && clicked)
        ClickOn(clicked);
}

void ClickOn(QWidget* target) { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); }

} // namespace qv::test
