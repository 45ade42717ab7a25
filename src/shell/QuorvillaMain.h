#pragma once
// The main window: a strip of 27 icons above an information strip. Its Load starts the
// system; it hides to the notification area instead of closing.
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <array>

namespace qv {

// True from the first step of loading until the first step of leaving.
inline bool SystemRunning = false;

class QVIcon;
class IconStrip;
class InfoStrip;

class QuorvillaMain : public QWidget {
    Q_OBJECT
public:
    explicit QuorvillaMain(QWidget* parent = nullptr);
    ~QuorvillaMain() override;

    // The start-up sequence (hot keys, resident windows, place, tray, topmost, version).
    void Load();
    // Leaves the program; the caller sets AllowUnload first.
    Q_INVOKABLE void ExitQuorvillaManagementSystem();
    // Redraws the info strip; with ShowVirsion the system text is put in first.
    void ShowSysInfo(bool ShowVirsion);

    // Layout in twips, as the stored settings keep it.
    void LayoutIcons();
    void RestoreMainFormPosition();
    // Where the window starts when no place is stored: the bottom right corner of the
    // screen, frame and title bar on it and clear of the drawing host's menus, which
    // start at the top left.
    void PlaceFirstTime();
    // Stores the client area's place and size; nothing while the window is maximised.
    void SaveMainFormPosition();
    qint32 GetIconSlot(double Position) const;

    // The doors of the strips, called by their events (and by tests).
    void IconMouseMove(int Index);
    void StripMouseMove();
    void InfoMouseMove();
    void StripMouseDown();
    // A press on the bare icon strip or on the info strip: the window is made topmost
    // again, as every window of the program is when its background is clicked.
    void BackgroundMouseDown();
    void StripMouseUp();
    void StripDoubleClick();
    void IconClick(int Index);

    // The system text of the info strip.
    QString SystemText() const;

    bool AllowUnload = false;
    int IconMargin = 20;
    int IconSize = 300;
    int IconCellSize = 500;
    int IconColumns = 1;
    int IconRows = 27;
    int HoverIndex = -1;
    QString InfoText;

    // Twips of the icon strip and its children (tests read them).
    QRect IconRectTwips(int index) const;
    int MenuHolderHeightTwips() const;
    QLabel* IconInfo() const { return m_iconInfo; }
    QLabel* ImageIntro() const { return m_imageIntro; }
    QWidget* MenuHolder() const;
    QWidget* PicInfo() const;
    QMenu* SysMenu() const { return m_sysMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeIcon(int index, int sizeTwips);
    void hideIconInfo();
    void leave(bool farewell);
    // The place is stored as it changes, once the window has come to rest, so that an end
    // without a leave (the display gone) keeps it.
    void recordPlaceLater();

    IconStrip* m_menuHolder = nullptr;
    InfoStrip* m_picInfo = nullptr;
    std::array<QVIcon*, 27> m_icons{};
    std::array<QRect, 27> m_iconTwips{};
    QLabel* m_iconInfo = nullptr;
    QLabel* m_imageIntro = nullptr;
    QMenu* m_sysMenu = nullptr;
    int m_menuHeightTwips = 0;
    QTimer* m_placeRecord = nullptr;
    // The leave has begun: a second road out (the desktop's logout while the farewell counts
    // down) finds the program leaving already.
    bool m_leaving = false;
};

} // namespace qv
