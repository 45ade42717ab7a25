#pragma once
// The random user: from a seed, one action at a time on the program's windows as the X
// server shows them (the window manager's client list, each window's owner from
// _NET_WM_PID), sent as real input through XTest:
//   hot key   one of the program's hot keys, read from the user's settings database (the
//             exit key 3 a quarter as often as the others; with every window hidden, hot
//             key 1 one time in four)
//   click     a random point of one of the program's windows (the top-most one more
//             often), now and then a double click
//   key       Enter, Escape, Tab, Shift+Tab, Backspace, Delete, space or an arrow
//   text      a short text: digits and numbers, ASCII words, Chinese
//   close     one of the program's windows closed as by its close box, through the
//             window manager (_NET_CLOSE_WINDOW) or by WM_DELETE_WINDOW; the drawing
//             host's window only one time in five that it is drawn
//   drag      a press, a move and a release inside the drawing host's window
// Each action is logged before it is sent. The seed repeats the choices; which windows
// are there to choose from depends on how fast the program answered.
#include "ActionLog.h"
#include "UserDatabase.h"
#include "XDisplay.h"

#include <QMap>
#include <QRect>
#include <QSet>
#include <random>

namespace qv::monkey {

struct ShownWindow {
    xcb_window_t id = 0;
    QString name;
    QRect area;
    uint32_t pid = 0;
};

class RandomActions {
public:
    RandomActions(e2e::XDisplay& x, ActionLog& log, quint64 seed);

    void SetProgram(uint32_t pid);
    void SetHotKeys(std::vector<HotKeyRow> rows) { m_hotKeys = std::move(rows); }
    bool HasHotKeys() const { return !m_hotKeys.empty(); }
    int HotKeyCount() const { return int(m_hotKeys.size()); }

    // Chooses one action, logs it and sends it.
    void Step();
    // The random pause a user makes between two actions.
    void PauseBetween();

    // Whether the program's farewell window (the one road out of the program: hot key 3,
    // the icon bar's exit, the tray) has shown since SetProgram.
    bool FarewellShown() const { return m_farewell; }
    // Actions sent, by kind.
    const QMap<QString, int>& Counts() const { return m_counts; }
    // The program's windows shown now, bottom to top.
    std::vector<ShownWindow> ProgramWindows();

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Every managed, shown window, bottom to top; logs the program's windows that came or went.
    std::vector<ShownWindow> windows();
    QString describe(const ShownWindow& w) const;

    // `restHidden`: none of the program's windows is shown (hot key 0 hid them).
    void hotKey(bool restHidden = false);
    void click(const std::vector<ShownWindow>& all, const std::vector<ShownWindow>& ours);
    void key();
    void text();
    void close(const std::vector<ShownWindow>& ours);
    void drag(const std::vector<ShownWindow>& all, const std::vector<ShownWindow>& ours);

    e2e::XDisplay& m_x;
    ActionLog& m_log;
    std::mt19937_64 m_rng;
    uint32_t m_pid = 0;
    std::vector<HotKeyRow> m_hotKeys;
    QMap<xcb_window_t, QString> m_seen;
    bool m_farewell = false;
    QMap<QString, int> m_counts;
};

// Whether the caption is the drawing host's main window ("<document> - CorelDRAW 2021").
bool IsHostWindow(const QString& caption);

} // namespace qv::monkey
