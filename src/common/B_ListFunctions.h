#pragma once
// Selection operations on multi-selection list boxes. Each does nothing on an empty list.
class QListWidget;

namespace qv {

void SelectAllListItems(QListWidget* List);
void ClearListSelection(QListWidget* List);
void InvertListSelection(QListWidget* List);
// Removes the selected items, from the last to the first.
void RemoveSelectedListItems(QListWidget* List);

} // namespace qv
