#pragma once
// The 25 global hot keys: registered from table HotKey at start-up, dispatched by id.
#include <QString>
#include <QWidget>
#include <functional>

namespace qv {

// One record per HotKey row, ordered by id, records joined by two NULs and fields by
// one: id, Ctrl, Alt, Shift, key, description, registered ("1"/"0"), in use.
inline QString HotKeyList;
// 1 while the main window is shown, 0 while it is hidden to the tray.
inline qint32 MainFormShowState = 1;

// 2 for Ctrl, 1 for Alt, 4 for Shift, each only when its flag is exactly 1.
qint32 GetHotKeyModifiers(qint32 Ctrl, qint32 Alt, qint32 Shift);

// Reads table HotKey, registers every row in use and builds HotKeyList; presses then
// reach DoHotKeyCommand. `mainForm` is the window hot key 0 hides and shows.
void RegisterHotKeys(QWidget* mainForm);
// Releases every key whose in-use flag is set and stops dispatching.
void UnRegisterHotKeys(QWidget* mainForm);
// Runs the command of hot key `Id` (0..24); other ids do nothing.
void DoHotKeyCommand(qint32 Id);

// The main window's part in the dispatch, supplied by the main window itself.
struct MainFormHooks {
    std::function<void()> exitProgram;       // hot key 3 after the farewell window
    std::function<void()> placeTopMost;      // hot key 0 showing: its own rectangle, on top
};
void SetMainFormHooks(MainFormHooks hooks);

} // namespace qv
