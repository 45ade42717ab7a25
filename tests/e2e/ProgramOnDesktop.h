#pragma once
// The program started on the desktop of DesktopFixture, with the drawing host's window up
// and the hot keys grabbed: what the stacking tests start from. Levels are positions in the
// window manager's stacking order, read from the X server.
#include "DesktopFixture.h"

#include <vector>

namespace qv::e2e {

class ProgramOnDesktop : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        host = waitForHost();
        ASSERT_NE(host, 0u) << "the drawing host's window did not appear";
        ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
    }

    // The drawing host's window (its title holds the document's name), 0 while none is up.
    xcb_window_t hostWindow() {
        for (xcb_window_t w : x.stacking())
            if (x.name(w).contains(QStringLiteral(" - ")))
                return w;
        return 0;
    }

    xcb_window_t waitForHost() {
        xcb_window_t w = 0;
        WaitUntil([&] { return (w = hostWindow()) != 0; }, 30000);
        return w;
    }

    // Position of the window in the stacking order, bottom 0; -1 when not managed.
    qsizetype level(xcb_window_t w) {
        const std::vector<xcb_window_t> all = x.stacking();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == w)
                return qsizetype(i);
        return -1;
    }

    QString order() { return x.stackingNames().join(QStringLiteral(" < ")); }

    // The top window whose client area holds the point.
    xcb_window_t windowAt(const QPoint& at) {
        const std::vector<xcb_window_t> all = x.stacking();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (x.geometry(*it).contains(at))
                return *it;
        return 0;
    }

    void hotKeyZero() { x.keys({0xffe3 /*Control_L*/, 0xffe9 /*Alt_L*/, 0x0071 /*q*/}); }

    // The grey desk of the host's drawing area, left of the page: a click there changes
    // nothing in the document.
    QPoint onHost() {
        const QRect area = x.geometry(host);
        return area.topLeft() + QPoint(60, area.height() / 2);
    }

    // Icon `index` of the icon bar's first row (20 pixels a side every 520 twips).
    QPoint onIcon(int index) {
        const QRect bar = x.geometry(main);
        return bar.topLeft() + QPoint((index * 520 + 20) / 15 + 10, 11);
    }

    // The window icon `index` opens, captioned `caption`, once it has settled (a person looks
    // at it before using it); 0 when it did not come.
    xcb_window_t openByIcon(int index, const QString& caption) {
        x.click(onIcon(index));
        const xcb_window_t w = x.waitFor(caption, 20000);
        if (w)
            Pause(800);
        return w;
    }

    xcb_window_t host = 0;
};

} // namespace qv::e2e
