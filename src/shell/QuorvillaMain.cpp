#include "shell/QuorvillaMain.h"

#include "common/B_ADODB.h"
#include "host/OpenForms.h"
#include "host/OwnedWindows.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/ProgramLeave.h"
#include "platform/ShellOpen.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/WindowFrame.h"
#include "shell/A_QuorvelleUI.h"
#include "shell/C_HotKey.h"
#include "shell/QVIconTable.h"
#include "shell/QuorvillaMainParts.h"
#include "shell/ShellIcons.h"
#include "shell/ShellSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace qv {

using platform::PixelsToTwips;
using platform::TwipsToPixels;

namespace {
constexpr int kDesignWidthTwips = 9990;
constexpr int kDesignHeightTwips = 2700;

QRect screenTwips(const QWidget* w) {
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
    return QRect(PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()),
                 PixelsToTwips(r.height()));
}

// A part that is missing or not a number gives 0.
int partAsNumber(const QStringList& parts, int i) {
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const double v = parts[i].trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? int(std::clamp(v, -2e9, 2e9)) : 0;
}
} // namespace

QuorvillaMain::QuorvillaMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QuorvillaMain"));
    setWindowTitle(QStringLiteral("TrelvanQuorvilla"));
    setWindowIcon(ProgramIcon());
    m_menuHolder = new IconStrip(this);
    m_menuHolder->setObjectName(QStringLiteral("MenuHolder"));
    m_picInfo = new InfoStrip(this);
    m_picInfo->setObjectName(QStringLiteral("PicInfo"));
    m_imageIntro = new QLabel(m_picInfo);
    m_imageIntro->setObjectName(QStringLiteral("ImageIntro"));
    m_imageIntro->setScaledContents(true);
    m_imageIntro->hide();
    for (int i = 0; i < QVIconCount; ++i) {
        auto* icon = new QVIcon(i, m_menuHolder);
        icon->setObjectName(QStringLiteral("QVIcon%1").arg(i));
        icon->setPixmap(QVIconPicture(i, 64));
        icon->setToolTip(QString());
        icon->onMove = [this](int index) { IconMouseMove(index); };
        icon->onClick = [this](int index) { IconClick(index); };
        m_icons[i] = icon;
    }
    // A child of the window, not of the icon strip: the titles of the second row reach
    // below the strip, over the info strip, and must show whole.
    m_iconInfo = new QLabel(this);
    m_iconInfo->setObjectName(QStringLiteral("IconInfo"));
    m_iconInfo->setAutoFillBackground(true);
    QPalette pal = m_iconInfo->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_iconInfo->setPalette(pal);
    m_iconInfo->hide();

    m_menuHolder->onMove = [this] { StripMouseMove(); };
    m_menuHolder->onDown = [this] {
        BackgroundMouseDown();
        StripMouseDown();
    };
    m_menuHolder->onUp = [this] { StripMouseUp(); };
    m_menuHolder->onDoubleClick = [this] { StripDoubleClick(); };
    m_menuHolder->onResize = [this] { LayoutIcons(); };
    m_picInfo->onMove = [this] { InfoMouseMove(); };
    m_picInfo->onDown = [this] { BackgroundMouseDown(); };
    m_picInfo->onDoubleClick = [this] { StripDoubleClick(); };

    m_sysMenu = new QMenu(QStringLiteral("系统"), this);
    m_sysMenu->setObjectName(QStringLiteral("SysMenu"));
    QAction* exitAction = m_sysMenu->addAction(QStringLiteral("退出"));
    exitAction->setObjectName(QStringLiteral("ExitQuorvilla"));
    connect(exitAction, &QAction::triggered, this, [this] {
        platform::RunDoor(QStringLiteral("退出"), [this] { leave(false); });
    });

    m_placeRecord = new QTimer(this);
    m_placeRecord->setSingleShot(true);
    m_placeRecord->setInterval(500);
    connect(m_placeRecord, &QTimer::timeout, this, [this] {
        if (SystemRunning && isVisible() && !isMinimized())
            SaveMainFormPosition();
    });

    resize(TwipsToPixels(kDesignWidthTwips), TwipsToPixels(kDesignHeightTwips));
    m_menuHolder->setGeometry(0, 0, width(), 1);
    LayoutIcons();
}

QuorvillaMain::~QuorvillaMain() {
    SetMainFormHooks({});
    if (ShellMainForm == this)
        ShellMainForm = nullptr;
}

QWidget* QuorvillaMain::MenuHolder() const { return m_menuHolder; }
QWidget* QuorvillaMain::PicInfo() const { return m_picInfo; }

void QuorvillaMain::Load() {
    SystemRunning = true;
    IconMargin = 20;
    IconSize = 300;
    IconCellSize = 500;
    AllowUnload = false;
    ShellMainForm = this;
    SetMainFormHooks({[this] {
                          AllowUnload = true;
                          ExitQuorvillaManagementSystem();
                      },
                      [this] { SetFormTopMost(this, false); }});
    RegisterHotKeys(this);
    // Whatever brings a window of the program back (hot key 0, the tray, a task bar, a tool's
    // hot key) brings back the dialogs that block it, and a dialog minimised while a window
    // it blocks is on the screen comes back at once.
    KeepModalDialogsInReach();
    // This window stays on top: the tool windows and dialogs must be able to come in front.
    KeepWindowsInFront();

    // The resident windows load hidden and stay for the whole run.
    QWidget* fonts = LoadForm(QStringLiteral("FontManagement"));
    if (fonts)
        fonts->hide();
    QWidget* plans = LoadForm(QStringLiteral("CalendarPlanInfo"));
    if (plans)
        plans->hide();
    QStringList list;
    if (plans)
        list << QStringLiteral("CalendarPlanInfo") << QString::number(FormHandle(plans)) << QStringLiteral("0");
    if (fonts)
        list << QStringLiteral("FontManagement") << QString::number(FormHandle(fonts)) << QStringLiteral("0");
    OpenFormList = list.join(QChar(0));

    RestoreMainFormPosition();
    AddTrayIcon(this, m_sysMenu, GetConfigValue(QStringLiteral("MakerWebAddress")),
                QStringLiteral("TrelvanQuorvilla"), GetConfigValue(QStringLiteral("MakerTagline")), 1);
    SetFormTopMost(this, false);
    if (ShellSetVersionName)
        ShellSetVersionName(GetPresetVersion());
    ShowSysInfo(true);
}

QString QuorvillaMain::SystemText() const {
    const QString version = ShellVersionName ? ShellVersionName() : QString();
    return QStringList{QStringLiteral("●当前关联CDR版本：") + version + QStringLiteral("   ●支持X4-2021各版本"),
                       QStringLiteral("●双击空白区域可切换CDR版本") +
                           QStringLiteral("   ●只能实时关联某个版本的最先打开的实例程序"),
                       // Without a notification area there is no tray icon to right-click:
                       // the close box only minimises, and hot key 0 brings the window back.
                       TrayIconAvailable() ? QStringLiteral("●在桌面右下角托盘处点右键退出不会弹出扫码界面")
                                           : QStringLiteral("●没有托盘区：关闭按钮只最小化，热键0（默认Ctrl+Alt+Q）显示主窗口"),
                       QStringLiteral("●支持自定义快捷键启动各项功能")}
        .join(QStringLiteral("\r\n"));
}

void QuorvillaMain::ShowSysInfo(bool ShowVirsion) {
    if (ShowVirsion)
        InfoText = SystemText();
    QString shown = InfoText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_picInfo->text = shown;
    m_picInfo->update();
}

void QuorvillaMain::LayoutIcons() {
    // The strip spans the window; a hidden window gets its resize events only when shown.
    if (m_menuHolder->width() != width())
        m_menuHolder->resize(width(), m_menuHolder->height());
    const int stripTwips = PixelsToTwips(m_menuHolder->width());
    IconColumns = std::max(1, (stripTwips - 20) / IconCellSize);
    IconRows = QVIconCount / IconColumns + (QVIconCount % IconColumns ? 1 : 0);
    for (int i = 0; i < QVIconCount; ++i) {
        const int row = i / IconColumns;
        const int col = i % IconColumns;
        m_iconTwips[i] = QRect(col * 520 + 20, row * 520 + 20, IconSize, IconSize);
        placeIcon(i, i == HoverIndex ? IconCellSize : IconSize);
    }
    m_menuHeightTwips = IconRows * 520 + 200;
    const int h = TwipsToPixels(m_menuHeightTwips);
    if (m_menuHolder->height() != h)
        m_menuHolder->setFixedHeight(h);
    m_picInfo->setGeometry(0, h, width(), std::max(0, height() - h));
}

void QuorvillaMain::placeIcon(int index, int sizeTwips) {
    QRect& r = m_iconTwips[index];
    r.setSize(QSize(sizeTwips, sizeTwips));
    m_icons[index]->setGeometry(TwipsToPixels(r.left()), TwipsToPixels(r.top()), TwipsToPixels(sizeTwips),
                                TwipsToPixels(sizeTwips));
    if (sizeTwips == IconCellSize)
        m_icons[index]->raise();
}

QRect QuorvillaMain::IconRectTwips(int index) const { return m_iconTwips.at(index); }
int QuorvillaMain::MenuHolderHeightTwips() const { return m_menuHeightTwips; }

qint32 QuorvillaMain::GetIconSlot(double Position) const {
    return qint32(std::nearbyint(Position)) / IconCellSize;
}

void QuorvillaMain::IconMouseMove(int Index) {
    if (Index == HoverIndex || Index < 0 || Index >= QVIconCount)
        return;
    placeIcon(Index, IconCellSize);
    if (HoverIndex >= 0)
        placeIcon(HoverIndex, IconSize);
    HoverIndex = Index;
    m_iconInfo->setText(QVIconTitle(Index));
    m_iconInfo->adjustSize();
    InfoText = QVIconHoverText(Index);
    const QRect r = m_iconTwips[Index];
    const int labelTwips = PixelsToTwips(m_iconInfo->width());
    // Under the hovered icon, centred on it, but never past the window's edges.
    QPoint at = m_menuHolder->mapTo(this, QPoint(TwipsToPixels(r.left() + (IconCellSize - labelTwips) / 2),
                                                 TwipsToPixels(r.top() + IconCellSize)));
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - m_iconInfo->width())));
    if (at.y() + m_iconInfo->height() > height())
        at.setY(std::max(0, m_menuHolder->mapTo(this, QPoint(0, TwipsToPixels(r.top()))).y() - m_iconInfo->height()));
    m_iconInfo->move(at);
    m_iconInfo->show();
    m_iconInfo->raise();
    m_menuHolder->update();
    ShowSysInfo(false);
}

void QuorvillaMain::StripMouseMove() {
    if (HoverIndex >= 0)
        placeIcon(HoverIndex, IconSize);
    HoverIndex = -1;
    m_imageIntro->hide();
    m_iconInfo->hide();
    ShowSysInfo(true);
}

void QuorvillaMain::InfoMouseMove() {
    m_iconInfo->hide();
    if (HoverIndex >= 0) {
        placeIcon(HoverIndex, IconSize);
        HoverIndex = -1;
        ShowSysInfo(true);
    }
}

void QuorvillaMain::StripMouseDown() {
    m_imageIntro->setGeometry(0, 0, m_picInfo->width(), m_picInfo->height());
    m_imageIntro->setPixmap(IntroductionPicture(m_picInfo->size()));
    m_imageIntro->show();
}

void QuorvillaMain::BackgroundMouseDown() { SetFormTopMost(this, false); }

void QuorvillaMain::StripMouseUp() { m_imageIntro->hide(); }

void QuorvillaMain::StripDoubleClick() {
    platform::RunDoor(QStringLiteral("版本选择"),
                      [] { RunDoorCommand(QStringLiteral("CorelDrawVersionList.Modal")); });
}

void QuorvillaMain::IconClick(int Index) {
    platform::RunDoor(QVIconTitle(Index), [this, Index] {
        switch (Index) {
        case 0: leave(true); break;
        case 2:
            if (QWidget* w = OpenForm(QStringLiteral("FontManagement")))
                UpdateOpenFormList(QStringLiteral("FontManagement"), FormHandle(w), QStringLiteral("1"));
            break;
        case 16: RunDoorCommand(QStringLiteral("ConvertTextToCurves")); break;
        case 21:
            if (QWidget* w = LoadForm(QStringLiteral("HotKeyConfig")))
                w->show();
            break;
        case 26: {
            const QString address = GetConfigValue(QStringLiteral("MakerWebAddress"));
            platform::OpenWebPage(QUrl(address), [address] {
                platform::ui().MsgBox(QStringLiteral("无法启动网页浏览器，请在浏览器中打开：\r\n") + address,
                                      platform::vbExclamation);
            });
            break;
        }
        default:
            OpenForm(QVIconWindow(Index));
            break;
        }
    });
    if (SystemRunning)
        hideIconInfo();
}

void QuorvillaMain::hideIconInfo() { m_iconInfo->hide(); }

void QuorvillaMain::leave(bool farewell) {
    // Decided now: the farewell only counts down to it.
    platform::BeginLeaving();
    if (farewell) {
        if (QWidget* w = LoadForm(QStringLiteral("EndWord"))) {
            w->move(pos());
            // At this window's corner, but whole on the screen: the main window may sit
            // at the bottom edge, and the countdown must be seen.
            KeepInsideScreen(w);
            SetFormTopMost(w, false);
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->exec();
            UnloadForm(QStringLiteral("EndWord"));
        }
    }
    AllowUnload = true;
    ExitQuorvillaManagementSystem();
}

void QuorvillaMain::ExitQuorvillaManagementSystem() {
    if (m_leaving)
        return;
    m_leaving = true;
    SystemRunning = false;
    if (QWidget* fonts = LoadedForm(QStringLiteral("FontManagement")))
        fonts->setProperty("QuitQuorvilla", true);
    UnloadForm(QStringLiteral("FontManagement"));
    UnloadForm(QStringLiteral("CalendarPlanInfo"));
    // Tool windows still open are closed too, so their unload handling (work files)
    // runs and no invisible window keeps the program alive.
    const QStringList parts = OpenFormList.isEmpty() ? QStringList() : OpenFormList.split(QChar(0));
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        if (QWidget* w = FormFromHandle(parts[i + 1].toInt()))
            w->close();
    UnRegisterHotKeys(this);
    SaveMainFormPosition();
    close();
    if (ShellLeaveHook)
        ShellLeaveHook();
}

void QuorvillaMain::RestoreMainFormPosition() {
    const QString value = GetConfigValue(QStringLiteral("MainFormSizePosition"));
    if (value.isEmpty()) {
        PlaceFirstTime();
        return;
    }
    const QStringList parts = value.split(u'|');
    const int X = partAsNumber(parts, 0), Y = partAsNumber(parts, 1);
    const int W = partAsNumber(parts, 2), H = partAsNumber(parts, 3);
    const QRect screen = screenTwips(this);
    const bool bad = X < 0 || X > screen.width() || Y < 0 || Y > screen.height();
    const int w2 = std::max(W, 4000), h2 = std::max(H, 1300);
    if (bad || W < 4000 || H < 1300) {
        const int curW = PixelsToTwips(width()), curH = PixelsToTwips(height());
        move(TwipsToPixels((screen.width() - curW) / 2), TwipsToPixels((screen.height() - curH) / 2));
        resize(TwipsToPixels(w2), TwipsToPixels(h2));
    } else {
        // The client area's corner, as saved: the frame's corner would move the window by
        // the title bar and the border at every run.
        setGeometry(TwipsToPixels(X), TwipsToPixels(Y), TwipsToPixels(W), TwipsToPixels(H));
    }
}

void QuorvillaMain::PlaceFirstTime() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The frame once the window manager has framed the window, else room for one.
    const QRect frame = frameGeometry(), client = geometry();
    QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    if (margins.isNull())
        margins = platform::FrameAllowance;
    const int frameW = width() + margins.left() + margins.right();
    const int frameH = height() + margins.top() + margins.bottom();
    // move() places the frame's corner: the title bar is on the screen.
    move(area.left() + std::max(area.width() - frameW, 0), area.top() + std::max(area.height() - frameH, 0));
}

void QuorvillaMain::SaveMainFormPosition() {
    // Maximised, the window keeps the place stored when it was last at rest un-maximised: the
    // stored place cannot say maximised, and the maximised area taken for the window's own
    // would bring it back at the screen's size. Whatever order the window manager reports a
    // maximise's size and state in, the place is stored only once the window has come to
    // rest, by when it says maximised.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect client = geometry();
    const QString value = QStringList{QString::number(PixelsToTwips(client.x())), QString::number(PixelsToTwips(client.y())),
                                      QString::number(PixelsToTwips(width())),
                                      QString::number(PixelsToTwips(height()))}
                              .join(u'|');
    SetConfigValue(QStringLiteral("MainFormSizePosition"), value);
}

void QuorvillaMain::closeEvent(QCloseEvent* event) {
    if (AllowUnload) {
        RemoveTrayIcon();
        event->accept();
        return;
    }
    event->ignore();
    showMinimized();
}

void QuorvillaMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        if (MainFormShowState == 1 && isVisible()) {
            // Hidden to the tray only when there is a tray to come back from.
            if (TrayIconAvailable())
                hide();
            MainFormShowState = 0;
        }
    } else {
        MainFormShowState = 1;
        hideIconInfo();
        ShowSysInfo(true);
    }
}

void QuorvillaMain::recordPlaceLater() {
    if (SystemRunning && isVisible())
        m_placeRecord->start();
}

void QuorvillaMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    recordPlaceLater();
}

void QuorvillaMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    recordPlaceLater();
    m_menuHolder->setGeometry(0, 0, width(), m_menuHolder->height());
    LayoutIcons();
    hideIconInfo();
    ShowSysInfo(true);
}

} // namespace qv
