#include "vardata/EasycopyModlSaveDialog.h"

#include "common/B_FileFunctions.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "vardata/C_EasyCopy.h"
#include "vardata/ModalDialogs.h"
#include "vardata/ModlLibrary.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::vardata {

void ChooseModlFolder(QWidget* owner, QLineEdit* box) {
    // The drive root of the old picker opens the home folder here.
    const QString chosen = BrowseForFolderPath(owner, QStringLiteral("打开图片文件"), QDir::homePath());
    if (chosen.isEmpty()) {
        box->clear();
        return;
    }
    box->setText(UsableModlFolder(chosen));
    SaveModlFolder(chosen);
}

EasycopyModlSaveDialog::EasycopyModlSaveDialog(QWidget* parent) : FixedDialog(parent) {
    setObjectName(QStringLiteral("EasycopyModlSaveDialog"));
    setWindowTitle(QStringLiteral("模板参数"));
    auto* grid = new QGridLayout(this);
    ModlFolder = new QLineEdit(this);
    ModlFolder->setObjectName(QStringLiteral("ModlFolder"));
    ModlFolder->setReadOnly(true);
    ModlFolder->setMinimumWidth(240);
    CommandChooseFolder = new QPushButton(QStringLiteral("指定"), this);
    CommandChooseFolder->setObjectName(QStringLiteral("CommandChooseFolder"));
    ComboClass = new QComboBox(this);
    ComboClass->setObjectName(QStringLiteral("ComboClass"));
    ComboClass->setEditable(true);
    Description = new QLineEdit(this);
    Description->setObjectName(QStringLiteral("Description"));
    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    grid->addWidget(new QLabel(QStringLiteral("模板库路径"), this), 0, 0);
    grid->addWidget(ModlFolder, 0, 1);
    grid->addWidget(CommandChooseFolder, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("模板分类："), this), 1, 0);
    grid->addWidget(ComboClass, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("模板描述："), this), 2, 0);
    grid->addWidget(Description, 2, 1, 1, 2);
    grid->addWidget(CommandOK, 3, 2);
    connect(CommandChooseFolder, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandChooseFolder->text(), [this] { CommandChooseFolder_Click(); }); });
    connect(CommandOK, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandOK->text(), [this] { CommandOK_Click(); }); });
}

bool EasycopyModlSaveDialog::LoadAllModlClass() {
    QList<QPair<QString, QString>> classes;
    if (!ReadModlClasses(classes)) {
        // Nothing to file the template under: the dialog goes, no other window is touched.
        QDialog::done(QDialog::Rejected);
        return false;
    }
    ComboClass->clear();
    for (const auto& [cls, description] : classes)
        ComboClass->addItem(cls);
    if (ComboClass->count() > 0)
        ComboClass->setCurrentIndex(0);
    return true;
}

void EasycopyModlSaveDialog::CommandChooseFolder_Click() {
    ChooseModlFolder(this, ModlFolder);
}

void EasycopyModlSaveDialog::CommandOK_Click() {
    if (!IsLibraryFolder(ModlFolder->text())) {
        platform::ui().MsgBox(QStringLiteral("请指定模板库所在文件夹！"), platform::vbOKOnly);
        return;
    }
    // A class is a folder name: none, or one that would lead out of the library, keeps the
    // dialog open as an empty one does.
    if (!IsModlClassName(ComboClass->currentText()))
        return;
    if (Description->text().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请添加描述！"), platform::vbOKOnly);
        return;
    }
    accept();
}

} // namespace qv::vardata
