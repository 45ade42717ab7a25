/*
 * Applies one selection change to every item of a QListWidget, each function ignoring a null list.
 */
#include "common/B_ListFunctions.h"

#include <QListWidget>

namespace qv {

void SelectAllListItems(QListWidget* List) {
    if (!List)
        return;
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setSelected(true);
}

void ClearListSelection(QListWidget* List) {
    if (!List)
        return;
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setSelected(false);
}

void InvertListSelection(QListWidget* List) {
    if (!List)
        return;
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setSelected(!List->item(i)->isSelected());
}

void RemoveSelectedListItems(QListWidget* List) {
    if (!List)
        return;
    // Going backwards keeps the indices of the items still to visit unchanged. takeItem hands the
    // item over, so it is deleted here.
    for (int i = List->count() - 1; i >= 0; --i)
        if (List->item(i)->isSelected())
            delete List->takeItem(i);
}

} // namespace qv
