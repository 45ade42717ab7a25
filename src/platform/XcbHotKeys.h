#pragma once
// Hot keys as X11 key grabs on the root window, through Qt's own xcb connection.
#include "platform/HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QVector>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace qv::platform {

class XcbHotKeys : public HotKeyBackend, public QAbstractNativeEventFilter {
public:
    // Null when the program does not run on an X11 display.
    static std::unique_ptr<XcbHotKeys> Create();
    ~XcbHotKeys() override;

    bool Register(int id, int modifiers, int virtualKey) override;
    void Unregister(int id) override;
    bool Available() const override { return true; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Combo {
        int modifiers = 0;
        int virtualKey = 0;
        quint16 xMods = 0;
        QVector<quint8> keycodes;
    };
    XcbHotKeys(xcb_connection_t* c, quint32 root);
    bool grab(Combo& combo);
    void ungrab(const Combo& combo);
    QVector<quint16> variants(const Combo& combo) const;
    void loadMapping();

    xcb_connection_t* m_conn;
    quint32 m_root;
    _XCBKeySymbols* m_syms = nullptr;
    quint16 m_numLock = 0;
    QHash<int, Combo> m_keys;
};

} // namespace qv::platform
