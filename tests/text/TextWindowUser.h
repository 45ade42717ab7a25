#pragma once
// A user's hand on the shown text window: mouse clicks where the style says a button
// takes them, and a tick in a grid's check-box cell by click and space bar.
#include "common/FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

namespace qv::test {

// Where a click on the button takes it, in the button's own coordinates: the indicator and
// caption of a radio or check box (the widget may be wider than they are), the middle of
// any other button.
inline QPoint userClickPoint(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<const QRadioButton*>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button).center();
    if (qobject_cast<const QCheckBox*>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, button).center();
    return button->rect().center();
}

// A click there, as the user's hand gives it.
inline void userClick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, userClickPoint(button));
    QCoreApplication::processEvents();
}

// Makes (row, col) the grid's current cell by a click and toggles its tick with the space
// bar, as a user ticks a row.
inline void userToggleTick(FlexGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(grid, Qt::Key_Space);
    QCoreApplication::processEvents();
}

} // namespace qv::test
