#include "UserDatabase.h"

#include "platform/HotKeys.h"
#include "platform/SqliteConnection.h"

#include <QSqlQuery>

namespace qv::monkey {

std::vector<HotKeyRow> ReadHotKeys(const QString& database) {
    std::vector<HotKeyRow> rows;
    platform::SqliteConnection connection("monkey_hotkeys", database,
                                          QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
    if (!connection.open())
        return rows;
    QSqlQuery q(connection.get());
    if (!q.exec(QStringLiteral("select HotKeyID, CTRL, ALT, SHIFT, HOTKEY, Description from HotKey where InUse<>0 "
                               "order by HotKeyID")))
        return rows;
    while (q.next()) {
        const xcb_keysym_t key = platform::VirtualKeyToKeysym(q.value(4).toInt());
        if (key == 0)
            continue;
        HotKeyRow row;
        row.id = q.value(0).toInt();
        row.description = q.value(5).toString();
        QStringList names;
        if (q.value(1).toInt() != 0) {
            row.keys.push_back(0xffe3); // Control_L
            names << QStringLiteral("Ctrl");
        }
        if (q.value(2).toInt() != 0) {
            row.keys.push_back(0xffe9); // Alt_L
            names << QStringLiteral("Alt");
        }
        if (q.value(3).toInt() != 0) {
            row.keys.push_back(0xffe1); // Shift_L
            names << QStringLiteral("Shift");
        }
        row.keys.push_back(key);
        const int vk = q.value(4).toInt();
        names << (vk >= 112 && vk <= 127 ? QStringLiteral("F%1").arg(vk - 111)
                  : vk >= 96 && vk <= 105 ? QStringLiteral("KP%1").arg(vk - 96)
                  : (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) ? QString(QChar(vk))
                                                                      : QStringLiteral("VK%1").arg(vk));
        row.combination = names.join(u'+');
        rows.push_back(row);
    }
    return rows;
}

bool AskForSampleDocument(const QString& database) {
    platform::SqliteConnection connection("monkey_sample", database, QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!connection.open())
        return false;
    QSqlQuery q(connection.get());
    return q.exec(QStringLiteral("update Config set ConfigValue='0' where Description='DrawHostStarted'"));
}

} // namespace qv::monkey
