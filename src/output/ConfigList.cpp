#include "output/ConfigList.h"

#include "common/B_ADODB.h"

#include <functional>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

const QChar Nul(u'\0');

const QString SelectConfig = u"select * from Config where Description = ?"_s;

// Reads the row read-only first; only an existing row is reopened for the update.
ConfigListEdit editList(const QString& key, const QString& item,
                        const std::function<QString(const QString&)>& change) {
    ConfigListEdit edit;
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return edit;
    }
    edit.connected = true;
    if (!rs.Open(SelectConfig, {key})) {
        edit.error = u"无法读取设置数据库中的%1"_s.arg(key);
        CloseDataBase(conn, rs);
        return edit;
    }
    edit.rowFound = !rs.IsEOF();
    rs.Close();
    if (!edit.rowFound) {
        CloseDataBase(conn, rs);
        return edit;
    }
    if (!rs.Open(SelectConfig, {key}, adOpenKeyset, adLockOptimistic) || rs.IsEOF()) {
        edit.error = u"无法读取设置数据库中的%1"_s.arg(key);
        CloseDataBase(conn, rs);
        return edit;
    }
    rs.MoveFirst();
    const QString list = rs.Text(u"ConfigValue"_s);
    edit.wasListed = ConfigListContains(list, item);
    const QString changed = change(list);
    if (changed != list) {
        edit.stored = rs.SetField(u"ConfigValue"_s, changed) && rs.Update();
        if (!edit.stored) edit.error = u"无法保存设置数据库中的%1"_s.arg(key);
    }
    CloseDataBase(conn, rs);
    return edit;
}

} // namespace

bool ConfigListContains(const QString& List, const QString& Item) {
    return (Nul + List + Nul).contains(Nul + Item + Nul);
}

QString ConfigListAdd(const QString& List, const QString& Item) {
    if (ConfigListContains(List, Item)) return List;
    return List.isEmpty() ? Item : List + Nul + Item;
}

QString ConfigListRemove(const QString& List, const QString& Item) {
    QString s = Nul + List + Nul;
    const QString whole = Nul + Item + Nul;
    // One pass leaves one of two neighbouring copies (they share a NUL): repeat.
    while (s.contains(whole)) s.replace(whole, QString(Nul));
    return s.size() < 2 ? QString() : s.mid(1, s.size() - 2);
}

QStringList ConfigListItems(const QString& List) {
    return List.isEmpty() ? QStringList() : List.split(Nul);
}

ConfigListEdit AddToConfigList(const QString& Key, const QString& Item) {
    return editList(Key, Item, [&](const QString& list) { return ConfigListAdd(list, Item); });
}

ConfigListEdit RemoveFromConfigList(const QString& Key, const QString& Item) {
    return editList(Key, Item, [&](const QString& list) { return ConfigListRemove(list, Item); });
}

bool ReadConfigList(const QString& Key, QString& Value, bool& RowFound) {
    Value.clear();
    RowFound = false;
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return false;
    }
    const bool ok = rs.Open(SelectConfig, {Key});
    if (ok && !rs.IsEOF()) {
        rs.MoveFirst();
        RowFound = true;
        Value = rs.Text(u"ConfigValue"_s);
    }
    CloseDataBase(conn, rs);
    return ok;
}

} // namespace qv
