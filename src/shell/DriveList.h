#pragma once
// A drive list: a list-only combo box of the machine's mounted volumes (the root folder
// and the volume's name), which the skin engine draws like any list-only combo box,
// hot all over.
#include <QComboBox>
#include <QString>

namespace qv {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Reads the mounted volumes again, keeping the chosen one when it is still there.
    void Refresh();
    // The root folder of the chosen volume ("" when none).
    QString Drive() const;
    // Chooses the volume whose root folder is `rootPath`; false when none is listed.
    bool SetDrive(const QString& rootPath);
};

} // namespace qv
