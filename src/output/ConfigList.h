#pragma once
// The item lists the export window keeps in one Config value each (OutputFilePath,
// OutputMaterials): items joined by one NUL, none at either end, "" the empty list. An
// item is in the list when NUL list NUL holds NUL item NUL (whole items, exact case).
#include <QString>
#include <QStringList>

namespace qv {

bool ConfigListContains(const QString& List, const QString& Item);
// Item appended (alone when the list is empty); the list as it was when Item is in it.
QString ConfigListAdd(const QString& List, const QString& Item);
// Every whole occurrence of Item taken out; "" when less than one item's worth is left.
QString ConfigListRemove(const QString& List, const QString& Item);
// The items; none for "".
QStringList ConfigListItems(const QString& List);

// One edit of a stored list: read the Config row of Key, change its value and write it
// back. Without a database nothing happens; without the row nothing is stored.
struct ConfigListEdit {
    bool connected = false; // the settings database could be opened
    bool rowFound = false;  // the Config row exists
    bool wasListed = false; // the item was in the stored list before the edit
    bool stored = false;    // the changed value was written
    QString error;          // why reading or writing failed ("" when it did not)
};
ConfigListEdit AddToConfigList(const QString& Key, const QString& Item);
ConfigListEdit RemoveFromConfigList(const QString& Key, const QString& Item);

// The stored value of Key (a Null value reads ""); RowFound tells whether the row exists.
// False when the database cannot be opened or read.
bool ReadConfigList(const QString& Key, QString& Value, bool& RowFound);

} // namespace qv
