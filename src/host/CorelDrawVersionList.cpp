/*
 * Builds the version chooser in code, fills it from draw::Application::VersionNames and wires
 * three handlers. A click sets CDRVersionName and calls CheckAppRun(true), a double-click calls
 * MainWindowShowSysInfo and closes the chooser, and the button writes the drop-down's text into
 * the Config table's PresetVersion row. VersionListLoaded and two QPointers carry the state that
 * ShowCorelDrawVersionList needs. Every constructor sets lastLoaded, while sharedInstance is set
 * only for the instance that function creates. Form_Unload clears the flag at most once per
 * instance, on a close or on destruction, whichever comes first.
 */
#include "host/CorelDrawVersionList.h"

#include "common/B_ADODB.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

using platform::TwipsToPixels;

namespace {
// A QPointer turns null once its WA_DeleteOnClose chooser has been deleted, so a deleted chooser
// is never reached through it.
QPointer<CorelDrawVersionList>& sharedInstance() {
    static QPointer<CorelDrawVersionList> instance;
    return instance;
}
// The chooser loaded last; hot key 2 brings it up while VersionListLoaded.
QPointer<CorelDrawVersionList>& lastLoaded() {
    static QPointer<CorelDrawVersionList> instance;
    return instance;
}
} // namespace

CorelDrawVersionList::CorelDrawVersionList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CorelDrawVersionList"));
    setWindowTitle(QStringLiteral("选择CDR版本"));
    // E.g. at 15 twips a pixel, 3150 by 4710 twips is 210 by 314 pixels.
    setFixedSize(TwipsToPixels(3150), TwipsToPixels(4710));

    Label3 = new QLabel(QStringLiteral("双击鼠标进行版本切换"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    ListVersion = new QListWidget(this);
    ListVersion->setObjectName(QStringLiteral("ListVersion"));
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPointSizeF(14.25);
    ListVersion->setFont(listFont);
    Label2 = new QLabel(QStringLiteral("选择版本:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    LabelSel = new QLabel(this);
    LabelSel->setObjectName(QStringLiteral("LabelSel"));
    Label1 = new QLabel(QStringLiteral("默认版本:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PreSetVersion = new QComboBox(this);
    PreSetVersion->setObjectName(QStringLiteral("PreSetVersion"));
    // Editable with NoInsert: typed text stays in the edit line and is never added to the list;
    // CommandModify_Click checks it.
    PreSetVersion->setEditable(true);
    PreSetVersion->setInsertPolicy(QComboBox::NoInsert);
    CommandModify = new QPushButton(QStringLiteral("设为默认工作版本"), this);
    CommandModify->setObjectName(QStringLiteral("CommandModify"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(Label3);
    column->addWidget(ListVersion, 1);
    auto* selRow = new QHBoxLayout;
    selRow->addWidget(Label2);
    selRow->addWidget(LabelSel, 1);
    column->addLayout(selRow);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(Label1);
    presetRow->addWidget(PreSetVersion, 1);
    column->addLayout(presetRow);
    column->addWidget(CommandModify);

    connect(ListVersion, &QListWidget::itemClicked, this, [this] { ListVersion_Click(); });
    connect(ListVersion, &QListWidget::itemDoubleClicked, this, [this] { ListVersion_DblClick(); });
    connect(CommandModify, &QPushButton::clicked, this, [this] { CommandModify_Click(); });

    // Load.
    m_loading = true;
    // Set by every instance, including the one CheckAppRun opens, and lastLoaded follows the
    // newest.
    VersionListLoaded = true;
    lastLoaded() = this;
    const QStringList names = draw::Application::VersionNames();
    ListVersion->addItems(names);
    LabelSel->setText(QString());
    PreSetVersion->addItems(names);
    // Shows the stored default even when it is not one of the names, without adding it to the
    // list.
    PreSetVersion->setEditText(GetPresetVersion());
    // -1 when CDRVersionName is empty or not in the list; then no row is selected and LabelSel
    // stays empty.
    const int chosen = int(names.indexOf(CDRVersionName));
    if (chosen >= 0) {
        ListVersion->setCurrentRow(chosen);
        LabelSel->setText(names.at(chosen));
    }
    m_loading = false;
    SetFormTopMost(this, true);
}

CorelDrawVersionList::~CorelDrawVersionList() {
    // A chooser deleted without a close event still clears VersionListLoaded; m_unloaded stops a
    // second clear after closeEvent has already done it.
    Form_Unload();
}

void CorelDrawVersionList::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    VersionListLoaded = false;
}

void CorelDrawVersionList::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // A close that was ignored leaves the chooser loaded.
    if (event->isAccepted())
        Form_Unload();
}

void CorelDrawVersionList::ShowCorelDrawVersionListTop() {
    SetFormTopMost(this, false);
}

void CorelDrawVersionList::ListVersion_Click() {
    if (m_loading || m_unloaded)
        return;
    const QList<QListWidgetItem*> selected = ListVersion->selectedItems();
    // A click that leaves nothing selected changes nothing.
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text();
    LabelSel->setText(name);
    CDRVersionName = name;
    // A version that is not running is told at once; the choice stays all the same.
    CheckAppRun(true);
}

void CorelDrawVersionList::ListVersion_DblClick() {
    if (m_unloaded)
        return;
    // The hook is empty while the main window is not up; the chooser closes either way.
    if (MainWindowShowSysInfo)
        MainWindowShowSysInfo();
    close();
}

void CorelDrawVersionList::CommandModify_Click() {
    const QString text = PreSetVersion->currentText();
    // Any other text would be stored and then break the next start's attach.
    if (!draw::Application::VersionNames().contains(text)) {
        platform::ui().MsgBox(QStringLiteral("“") + text +
                              QStringLiteral("”不是可选的CorelDRAW版本，默认工作版本未更改！"));
        return;
    }
    Connection conn;
    Recordset rs;
    // The connection is closed on the failing path as well as after the update.
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return;
    }
    bool stored = false;
    // Only an existing PresetVersion row is updated; none is inserted, so a table without that row
    // ends in the failure message.
    if (rs.Open(QStringLiteral("select * from Config where Description ='PresetVersion'"), {},
                adOpenKeyset, adLockOptimistic) &&
        !rs.IsEOF()) {
        rs.MoveFirst();
        // Stored only when both SetField and Update succeed.
        stored = rs.SetField(QStringLiteral("ConfigValue"), text) && rs.Update();
    }
    CloseDataBase(conn, rs);
    if (stored)
        platform::ui().MsgBox(QStringLiteral("已成功将") + text + QStringLiteral("设置为默认工作版本！"));
    else
        platform::ui().MsgBox(QStringLiteral("设置默认工作版本失败，") + text +
                              QStringLiteral("未能保存为默认工作版本！"));
}

CorelDrawVersionList* SharedCorelDrawVersionList() {
    CorelDrawVersionList* shared = sharedInstance();
    // A closed chooser whose object still lives answers null.
    return shared && shared->IsLoaded() ? shared : nullptr;
}

void ShowCorelDrawVersionList(bool modal) {
    QPointer<CorelDrawVersionList>& shared = sharedInstance();
    // Any loaded chooser counts here, not only the shared one: hot key 2 pressed while
    // CheckAppRun's modal chooser is up brings that chooser forward.
    if (!modal && VersionListLoaded && lastLoaded() && lastLoaded()->IsLoaded()) {
        lastLoaded()->ShowCorelDrawVersionListTop();
        return;
    }
    if (shared && shared->IsLoaded() && shared->isVisible()) {
        // Already up without waiting (hot key 2): showing it modally as well cannot be done
        // to a shown window, so it is only brought to the front.
        shared->raise();
        shared->activateWindow();
        return;
    }
    // A new shared instance is made only when there is none or the last one was closed;
    // WA_DeleteOnClose deletes it on close and the QPointer goes null.
    if (!shared || !shared->IsLoaded()) {
        shared = new CorelDrawVersionList();
        shared->setAttribute(Qt::WA_DeleteOnClose);
    }
    // exec runs a nested event loop and returns once the chooser closes.
    if (modal)
        shared->exec();
    else
        shared->show();
}

} // namespace qv
