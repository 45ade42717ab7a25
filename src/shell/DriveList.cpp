/*
 * A non-editable combo box of valid, ready mounted volumes, each item labelled by its root and
 * name and carrying the root path as its data.
 */
#include "shell/DriveList.h"

#include <QStorageInfo>

namespace qv {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    Refresh();
}

void DriveList::Refresh() {
    // Read before clear(), which drops the selection, so a root such as "/mnt/data" is chosen
    // again if it is still mounted.
    const QString chosen = Drive();
    clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        addItem(name.isEmpty() || name == root ? root : root + QStringLiteral(" [") + name + u']', root);
    }
    if (!chosen.isEmpty())
        SetDrive(chosen);
}

QString DriveList::Drive() const { return currentData().toString(); }

bool DriveList::SetDrive(const QString& rootPath) {
    const int i = findData(rootPath);
    if (i < 0)
        return false;
    setCurrentIndex(i);
    return true;
}

} // namespace qv
