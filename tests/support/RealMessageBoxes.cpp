#include "support/RealMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv::test {

RealMessageBoxes::RealMessageBoxes() : m_previous(platform::SetUi(std::make_unique<platform::QtUi>())), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &RealMessageBoxes::answerOpenBoxes);
    m_timer->start(20);
}

RealMessageBoxes::~RealMessageBoxes() { platform::SetUi(std::move(m_previous)); }

void RealMessageBoxes::answerOpenBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible())
            continue;
        QAbstractButton* button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (!button)
            continue;
        texts << box->text();
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
}

} // namespace qv::test
