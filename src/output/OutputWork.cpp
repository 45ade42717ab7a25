// Load, unload and the mode of the export window.
#include "output/OutputWork.h"

#include "common/A_advapi32.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "output/ConfigList.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "output/PreviewList.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace qv {

using namespace Qt::StringLiterals;

OutputWork::OutputWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(u"导图输出参数"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose, true);
    buildControls();
    // Load steps 1 and 2 (the order frame did its own when it was made).
    m_preview = std::make_unique<PreviewList>(Grid1);
    connectControls();
    OptionOutputMethod[0]->setChecked(true);
    OptionOutputMethod_Click(0);
    // Step 7: the stored lists, read last.
    loadStoredLists();
    // Step 8.
    ProgressBar->hide();
    // Its size before it is centred: the one its layout asks for, not Qt's default.
    adjustSize();
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

OutputWork::~OutputWork() { unload(); }

void OutputWork::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    if (FrameOrder) FrameOrder->Unload();
}

void OutputWork::closeEvent(QCloseEvent* e) {
    if (FrameOrder) FrameOrder->QueryUnload();
    QWidget::closeEvent(e);
}

void OutputWork::mousePressEvent(QMouseEvent* e) {
    SetFormTopMost(this, false);
    QWidget::mousePressEvent(e);
}

// A failure while reading one list leaves the rest of the step out.
void OutputWork::loadStoredLists() {
    QString folders;
    bool rowFound = false;
    const bool read = ReadConfigList(u"OutputFilePath"_s, folders, rowFound);
    if (rowFound && !folders.isEmpty()) {
        const QStringList items = ConfigListItems(folders);
        OutputPath->addItems(items);
        OutputPath->setCurrentText(items.first());
    } else {
        OutputPath->setCurrentText(GetDesktopPath());
    }
    if (!read) return;
    QString materials;
    if (!ReadConfigList(u"OutputMaterials"_s, materials, rowFound)) return;
    if (rowFound && !materials.trimmed().isEmpty()) {
        TextMateria->addItems(ConfigListItems(materials));
        TextMateria->setCurrentIndex(-1);
        TextMateria->setCurrentText(QString());
    }
}

void OutputWork::SelectOutputMethod(int index) {
    if (index < 0 || index > 1) return;
    // Choosing the option already chosen raises no change: the handler runs all the same.
    OptionOutputMethod[size_t(index)]->setChecked(true);
    OptionOutputMethod_Click(index);
}

void OutputWork::OptionOutputMethod_Click(int index) {
    FramePreview->setVisible(index == 0);
    FrameOrder->setVisible(index == 1);
}

int OutputWork::OutputMethod() const { return OptionOutputMethod[1]->isChecked() ? 1 : 0; }

} // namespace qv
