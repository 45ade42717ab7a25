/*
 * Keeps one SkinState per skinned widget in a map keyed by the widget's address that owns each
 * record, plus a second map from a header's viewport back to its header, so an event arriving at
 * either the widget or its surface finds the same record. CreateSkinState fills both maps and
 * RemoveSkinState empties both. FamilyOf classifies a widget by the first Qt class, in its fixed
 * check order, that the widget casts to.
 */
#include "shell/B_SkinState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QWidget>
#include <unordered_map>

namespace qv {

namespace {

// Built on first use and kept for the life of the program; erasing an entry destroys its record,
// fade timer and pictures included.
std::unordered_map<const QWidget*, std::unique_ptr<SkinState>>& States() {
    static std::unordered_map<const QWidget*, std::unique_ptr<SkinState>> states;
    return states;
}

// Surfaces that are not the widget itself (header viewports).
QHash<const QObject*, QWidget*>& Surfaces() {
    static QHash<const QObject*, QWidget*> surfaces;
    return surfaces;
}

} // namespace

SkinFamily FamilyOf(const QWidget* widget) {
    if (!widget)
        return SkinFamily::Other;
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return SkinFamily::CommandButton;
    if (qobject_cast<const QCheckBox*>(widget))
        return SkinFamily::CheckBox;
    if (qobject_cast<const QRadioButton*>(widget))
        return SkinFamily::OptionButton;
    if (qobject_cast<const QComboBox*>(widget))
        return SkinFamily::ComboBox;
    // A vertical header falls to Other, so it gets only the client-edge treatment.
    if (const auto* header = qobject_cast<const QHeaderView*>(widget))
        return header->orientation() == Qt::Horizontal ? SkinFamily::Header : SkinFamily::Other;
    if (qobject_cast<const QProgressBar*>(widget))
        return SkinFamily::ProgressBar;
    if (qobject_cast<const QListView*>(widget))
        return SkinFamily::List;
    if (qobject_cast<const QTableView*>(widget))
        return SkinFamily::BorderedGrid;
    // Reached only by widgets of none of the classes above: a combo box's drop-down window gives
    // List, a tooltip gives Other, and a plain top-level QWidget gives DialogOrForm.
    if (widget->isWindow()) {
        // The drop-down list of a combo box is a popup window owned by the combo box.
        if (qobject_cast<const QComboBox*>(widget->parentWidget()))
            return SkinFamily::List;
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            return SkinFamily::Other;
        return SkinFamily::DialogOrForm;
    }
    return SkinFamily::Other;
}

SkinState* FindSkinState(const QWidget* widget) {
    auto it = States().find(widget);
    return it == States().end() ? nullptr : it->second.get();
}

SkinState* FindSkinStateBySurface(const QObject* object) {
    // Surfaces() yields null for an unknown key, so a header viewport resolves to its header's
    // record and anything else falls back to its own record.
    if (QWidget* owner = Surfaces().value(object))
        return FindSkinState(owner);
    if (object && object->isWidgetType())
        return FindSkinState(static_cast<const QWidget*>(object));
    return nullptr;
}

SkinState& CreateSkinState(QWidget* widget, SkinFamily family) {
    auto state = std::make_unique<SkinState>();
    state->widget = widget;
    state->family = family;
    state->surface = widget;
    // The cast below relies on Header being passed only for a QHeaderView, which is the only case
    // where FamilyOf returns it.
    if (family == SkinFamily::Header) {
        // A header paints on, and takes the mouse through, its viewport.
        state->surface = static_cast<QAbstractItemView*>(widget)->viewport();
        Surfaces().insert(state->surface, widget);
    }
    // The reference stays valid after the move, because the map keeps the same heap object until
    // RemoveSkinState erases it.
    SkinState& result = *state;
    States()[widget] = std::move(state);
    return result;
}

void RemoveSkinState(const QWidget* widget) {
    auto it = States().find(widget);
    if (it == States().end())
        return;
    // Only a header's record has a surface other than its widget, so only a header has a
    // Surfaces() entry to drop.
    if (it->second->surface != widget)
        Surfaces().remove(it->second->surface);
    States().erase(it);
}

QVector<QWidget*> SkinnedWidgets() {
    QVector<QWidget*> result;
    result.reserve(static_cast<int>(States().size()));
    // The order follows the unordered map and is unspecified.
    for (const auto& entry : States())
        result.append(entry.second->widget);
    return result;
}

} // namespace qv
