// The image-editor round trip window: load, unload, layout, the editor's connection and
// the manual import.
#include "images/PhotoShopWork.h"

#include "automation/draw/formats/Export.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/WaitingWindows.h"
#include "platform/core/ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The send picture: the editor's initials on its blue.
QIcon SendPicture() {
    QPixmap pixmap(96, 96);
    pixmap.fill(QColor(0, 30, 54));
    QPainter p(&pixmap);
    p.setPen(QColor(49, 168, 255));
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, u"Ps"_s);
    return QIcon(pixmap);
}

} // namespace

PhotoShopWork::PhotoShopWork(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"PS操作"_s);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    CreateControls();

    // Load: the timer waits; the files of earlier exchanges go.
    Timer1->setInterval(500);
    Timer1->stop();
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::PS));
    platform::IgnoreErrors([&] {
        QDir dir(folder);
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
    });
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

PhotoShopWork::~PhotoShopWork() {
    Timer1->stop();
    PSApp.reset();
    WorkDoc = draw::Document();
    PowerClip = draw::PowerClip();
}

void PhotoShopWork::CreateControls() {
    setFixedSize(220, 170);
    CommandToPS = new QPushButton(this);
    CommandToPS->setObjectName(u"CommandToPS"_s);
    CommandToPS->setIcon(SendPicture());
    CommandToPS->setIconSize(QSize(96, 96));
    CommandToPS->setFlat(true);
    CommandToPS->setGeometry(10, 10, 200, 110);
    FileState = new QLabel(this);
    FileState->setObjectName(u"FileState"_s);
    FileState->setGeometry(10, 10, 200, 110);
    FileState->setWordWrap(true);
    FileState->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FileState->setAttribute(Qt::WA_TranslucentBackground);
    FileState->lower(); // under the picture while it is shown
    CheckDeleteOri = new QCheckBox(u"删原图"_s, this);
    CheckDeleteOri->setObjectName(u"CheckDeleteOri"_s);
    CheckDeleteOri->setChecked(true);
    CheckDeleteOri->adjustSize();
    CheckDeleteOri->move(10, 132);
    Command1 = new QPushButton(u"手动载入PS结果"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->adjustSize();
    Command1->move(width() - 10 - Command1->width(), 128);
    Timer1 = new QTimer(this);

    auto door = [this](void (PhotoShopWork::*handler)()) {
        return [this, handler] { platform::RunDoor(u"PS操作"_s, [&] { (this->*handler)(); }); };
    };
    connect(CommandToPS, &QPushButton::clicked, this, door(&PhotoShopWork::CommandToPS_Click));
    connect(Command1, &QPushButton::clicked, this, door(&PhotoShopWork::Command1_Click));
    connect(Timer1, &QTimer::timeout, this, door(&PhotoShopWork::Timer1_Timer));
}

void PhotoShopWork::mousePressEvent(QMouseEvent* event) {
    SetFormTopMost(this, false);
    QWidget::mousePressEvent(event);
}

void PhotoShopWork::OneKeyPsNewStart() {
    CommandToPS->show();
    Timer1->stop();
    PSApp.reset();
    WorkDoc = draw::Document();
    PowerClip = draw::PowerClip();
    InPowerClip = false;
    m_pending.reset();
    FileState->setText(u"准备PS"_s);
    CheckDeleteOri->setChecked(true);
    SetFormTopMost(this, false);
}

std::unique_ptr<imaging::Application> PhotoShopWork::ConnectEditor(quint64 Start) {
    imaging::Connector& connector = imaging::EditorConnector();
    if (!connector.Running) return nullptr;
    if (auto running = connector.Running()) return running;
    if (!connector.Start) return nullptr;
    connector.Start();
    // The user's windows go on while the editor comes up; closing this window gives up
    // the wait (the editor goes on starting, for the user). Hot key 5 pressed meanwhile
    // starts over from the selection then, inside this wait, and sends it once the editor
    // answers (the editor asked for once more is the same one coming up): this start,
    // superseded, sends nothing.
    std::unique_ptr<imaging::Application> started;
    QElapsedTimer waited;
    waited.start();
    // Given up, the wait may still ask until it returns: an editor found then is not taken.
    const bool ended = platform::WaitAnswering(
        [&] {
            if (m_starts != Start || waited.elapsed() >= PsEditorStartTimeoutMs) return true;
            started = connector.Running();
            return started != nullptr;
        },
        250, this);
    return ended ? std::move(started) : nullptr;
}

void PhotoShopWork::Command1_Click() {
    if (EditFile.isEmpty() || !CheckAppRun(true)) return;
    draw::ImportEx(CDRActiveDoc.ActiveLayer(), EditFile).Finish();
}

void PhotoShopWork::EndExchange(const QString& State) {
    Timer1->stop();
    CommandToPS->show();
    FileState->setText(State);
    PSApp.reset();
    WorkDoc = draw::Document();
    PSWindow = 0;
    m_pending.reset();
}

} // namespace qv
