#pragma once
// A notification area on the tests' desktop, as a desktop panel has one: the owner of the
// system tray selection of the freedesktop.org system tray protocol, which takes the icons
// programs dock (XEMBED) into a strip of its own at the screen's bottom left corner. The
// program's tray icon is then there to be clicked, as a user clicks it. It answers the
// programs from the calling process's Qt event loop (XDisplay's Pause runs it).
#include <QObject>
#include <QPoint>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace qv::e2e {

class TrayHost : public QObject {
public:
    TrayHost();
    ~TrayHost() override;

    // Takes the selection and tells the programs that a tray is there; false when another
    // owner holds it or the X server cannot be reached.
    bool Start();
    // The middle of the docked icon, and how many icons have docked so far.
    QPoint Icon() const;
    int Docked() const { return m_icons; }

private:
    void readEvents();
    void dock(xcb_window_t icon);
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_strip = 0;
    QSocketNotifier* m_notifier = nullptr;
    int m_icons = 0;
};

} // namespace qv::e2e
