/*
 * A toolbar showing the selection's X, Y, width and height in four spin boxes. showSelection fills
 * the boxes while m_showing is set, so nothing triggered during the fill is treated as an edit.
 * apply runs when editing of any box finishes and writes the changed values back to the document
 * remembered by the last showSelection.
 */
#include "automation/draw/window/PropertyBar.h"

#include "automation/draw/ShapeRange.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <cmath>

namespace qv::draw {

namespace {

// Adds a caption label and a spin box to the bar. Keyboard tracking is off, so the value changes
// only when editing ends. The object name lets the box be found by name.
QDoubleSpinBox* box(QToolBar* bar, const QString& caption, const QString& name) {
    bar->addWidget(new QLabel(caption, bar));
    auto* spin = new QDoubleSpinBox(bar);
    spin->setObjectName(name);
    spin->setDecimals(3);
    spin->setRange(-1e6, 1e6);
    spin->setKeyboardTracking(false);
    spin->setMinimumWidth(90);
    bar->addWidget(spin);
    return spin;
}

} // namespace

PropertyBar::PropertyBar(QWidget* parent) : QToolBar(QStringLiteral("属性栏"), parent) {
    setObjectName(QStringLiteral("PropertyBar"));
    m_x = box(this, QStringLiteral("X:"), QStringLiteral("PositionX"));
    m_y = box(this, QStringLiteral("Y:"), QStringLiteral("PositionY"));
    addSeparator();
    m_w = box(this, QStringLiteral("宽:"), QStringLiteral("SizeWidth"));
    m_h = box(this, QStringLiteral("高:"), QStringLiteral("SizeHeight"));
    // Width and height cannot be entered below zero, unlike X and Y, which keep the ±1e6 range.
    m_w->setMinimum(0);
    m_h->setMinimum(0);
    m_unit = new QLabel(this);
    addWidget(m_unit);
    for (QDoubleSpinBox* spin : {m_x, m_y, m_w, m_h})
        connect(spin, &QDoubleSpinBox::editingFinished, this, &PropertyBar::apply);
    showSelection({}, {});
}

void PropertyBar::showSelection(const Document& document, const QString& unitName) {
    m_showing = true;
    m_document = document;
    m_unit->setText(unitName);
    ShapeRange selected;
    // A null document, a document no longer alive, or a failing selection lookup leaves the range
    // empty, and the boxes are then cleared and disabled.
    try {
        if (!document.IsNull() && document.IsAlive())
            selected = document.SelectionRange();
    } catch (const std::exception&) {
    }
    const bool any = selected.Count() > 0;
    for (QDoubleSpinBox* spin : {m_x, m_y, m_w, m_h}) {
        spin->setEnabled(any);
        if (!any)
            spin->clear();
    }
    if (any) {
        try {
            // A box being edited keeps what the user typed.
            const std::pair<QDoubleSpinBox*, double> values[] = {{m_x, selected.PositionX()},
                                                                 {m_y, selected.PositionY()},
                                                                 {m_w, selected.SizeWidth()},
                                                                 {m_h, selected.SizeHeight()}};
            // Unfocused boxes always take the new value. A focused box is overwritten only when it
            // differs by more than 5e-4: one showing 12.345 against 12.3452 keeps its text, but
            // against 12.5 it is updated.
            for (const auto& [spin, value] : values)
                if (!spin->hasFocus() || std::abs(spin->value() - value) > 5e-4)
                    spin->setValue(value);
        } catch (const std::exception&) {
        }
    }
    m_showing = false;
}

void PropertyBar::apply() {
    if (m_showing || m_document.IsNull() || !m_document.IsAlive())
        return;
    try {
        const ShapeRange selected = m_document.SelectionRange();
        if (selected.Count() == 0)
            return;
        const double x = m_x->value(), y = m_y->value(), w = m_w->value(), h = m_h->value();
        // Differences under 5e-4 count as no change, which absorbs the spin boxes' three-decimal
        // rounding. If nothing changed, no command group is opened.
        const bool moves = std::abs(selected.PositionX() - x) > 5e-4 || std::abs(selected.PositionY() - y) > 5e-4;
        // A side of 0 (a straight line) cannot be scaled: only a side above 0 changes.
        const bool widens = w > 0 && std::abs(selected.SizeWidth() - w) > 5e-4;
        const bool heightens = h > 0 && std::abs(selected.SizeHeight() - h) > 5e-4;
        if (!moves && !widens && !heightens)
            return;
        // Width and height are set before position, all in one command group. An exception stops
        // the remaining steps, but the group is still ended.
        m_document.BeginCommandGroup(QStringLiteral("属性栏"));
        try {
            if (widens)
                selected.SetSizeWidth(w);
            if (heightens)
                selected.SetSizeHeight(h);
            if (moves)
                selected.SetPosition(x, y);
        } catch (const std::exception&) {
        }
        m_document.EndCommandGroup();
    } catch (const std::exception&) {
    }
}

} // namespace qv::draw
