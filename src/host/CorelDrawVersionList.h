#pragma once
// The version chooser: which drawing-host version the system drives now (a click on the
// list) and which one is the stored default (the drop-down and its button).
//
// Three ways open it: CheckAppRun while no version is known (a new instance, modal),
// the main window's double-click on its icon or info strip (the shared instance, modal)
// and hot key 2 (the shared instance, not modal) — the last two through
// ShowCorelDrawVersionList.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

// True from the load of a chooser (any instance) to its unload.
inline bool VersionListLoaded = false;

// Set by the shell while its main window is up (and cleared when it leaves): redraws
// the main window's info strip with the system text, which names the chosen version.
// The chooser calls it after a double-click has chosen a version.
inline std::function<void()> MainWindowShowSysInfo;

class CorelDrawVersionList : public QDialog {
    Q_OBJECT
public:
    // Loads the window: fills both lists, shows the current choice, centres it on the
    // screen above other windows. It is not shown yet.
    explicit CorelDrawVersionList(QWidget* parent = nullptr);
    ~CorelDrawVersionList() override;

    // Makes the window topmost at its own place.
    void ShowCorelDrawVersionListTop();
    // False once the window has been unloaded (closed), though the object may live on.
    bool IsLoaded() const { return !m_unloaded; }

    // The handlers, public so that tests drive the window as a user would.
    // Click: the selected entry becomes the current choice and is attached at once.
    void ListVersion_Click();
    // Double-click (after the click): tells the main window and closes the chooser.
    void ListVersion_DblClick();
    // Stores the drop-down's text as the default version, when it is one of the ten.
    void CommandModify_Click();

    QLabel* Label3 = nullptr;
    QListWidget* ListVersion = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelSel = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* PreSetVersion = nullptr;
    QPushButton* CommandModify = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
    bool m_loading = false;
    bool m_unloaded = false;
};

// The shared chooser. With `modal` (the main window's double-click) it is shown and the
// call waits until it closes; when it is already up it is only brought to the top.
// Without (hot key 2): when a chooser is loaded it is made topmost at its place,
// otherwise the shared one is shown without waiting.
void ShowCorelDrawVersionList(bool modal);

// The shared chooser while it is loaded, else null (tests).
CorelDrawVersionList* SharedCorelDrawVersionList();

} // namespace qv
