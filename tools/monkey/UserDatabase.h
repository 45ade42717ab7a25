#pragma once
// What the run reads from and writes into the program's settings database in the run's
// home: the hot keys, and the request for the sample document.
#include <QString>
#include <vector>
#include <xcb/xcb.h>

namespace qv::monkey {

struct HotKeyRow {
    int id = 0;
    QString description;
    std::vector<xcb_keysym_t> keys; // modifiers first, then the main key
    QString combination;            // "Ctrl+Alt+A"
};

// The hot keys in use (table HotKey: Windows virtual-key codes with Ctrl, Alt and Shift
// flags) as the X keys a user presses; empty when the database cannot be read.
std::vector<HotKeyRow> ReadHotKeys(const QString& database);

// Makes the drawing host's next start open its sample document again (with the shapes the
// picks, selections and commands act on), as at the program's first start; later starts
// otherwise open an empty document. False when the database could not be written.
bool AskForSampleDocument(const QString& database);

} // namespace qv::monkey
