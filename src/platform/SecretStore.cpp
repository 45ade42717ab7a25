/*
 * Keeps secrets named by service and account in the desktop keyring through libsecret when a
 * session bus is named and the Secret Service answers, else in table Secret of the settings
 * database. Each public call checks the keyring anew before it chooses. SaveSecret and a
 * successful LoadSecret through the keyring delete the file's row, so a secret leaves the file
 * once the keyring holds it. The file side opens a new SettingsTable for each call; its
 * constructor sets the file to owner-only permissions before connecting.
 */
#include "platform/SecretStore.h"

#include "platform/SqliteConnection.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>

// GLib's headers name a member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace qv::platform {

namespace {

const SecretSchema* schema() {
    // Two string attributes, service and account, with a null entry ending the list; since
    // SECRET_SCHEMA_DONT_MATCH_NAME is not set, a lookup also matches the schema's name.
    static const SecretSchema s = {"org.quorvilla.Secret",
                                   SECRET_SCHEMA_NONE,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// GLib would start a bus of its own (X11 autolaunch) when none is named: a program
// without a desktop session then uses the settings file instead.
bool sessionBusNamed() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // $XDG_RUNTIME_DIR/bus is the usual socket of a per-user session bus, so its presence counts
    // as a named bus.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool keyringStore(const QString& service, const QString& account, const QString& secret) {
    const QByteArray s = service.toUtf8(), a = account.toUtf8(), v = secret.toUtf8();
    // The label is the name keyring tools show: the prefix, then the service and the account with
    // a space between them.
    const QByteArray label = QByteArrayLiteral("Quorvilla: ") + s + ' ' + a;
    // The default collection, else the login keyring that the session's login unlocked
    // (a keyring without a default would otherwise ask the user to make one).
    for (const char* collection : {SECRET_COLLECTION_DEFAULT, "/org/freedesktop/secrets/collection/login"}) {
        // GError requires a null pointer on entry, so each try starts with a fresh one and frees
        // what it gets.
        GError* error = nullptr;
        const gboolean ok = secret_password_store_sync(schema(), collection, label.constData(), v.constData(),
                                                       nullptr, &error, "service", s.constData(), "account",
                                                       a.constData(), nullptr);
        if (error)
            g_error_free(error);
        // Only the returned flag decides; a failed try moves on to the login collection, and
        // failing both lets SaveSecret fall back to the file.
        if (ok)
            return true;
    }
    return false;
}

// Nothing when the keyring holds no such secret or cannot be read.
std::optional<QString> keyringLookup(const QString& service, const QString& account) {
    GError* error = nullptr;
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", s.constData(), "account",
                                               a.constData(), nullptr);
    if (error)
        g_error_free(error);
    // Null both when the secret is absent and when the keyring could not be read, so LoadSecret
    // then looks in the file.
    if (!found)
        return std::nullopt;
    const QString value = QString::fromUtf8(found);
    secret_password_free(found);
    return value;
}

bool keyringClear(const QString& service, const QString& account) {
    GError* error = nullptr;
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.constData(), "account", a.constData(),
                               nullptr);
    // Success depends on the error alone, so clearing a secret the keyring never held counts as
    // done.
    const bool ok = error == nullptr;
    if (error)
        g_error_free(error);
    return ok;
}

// The settings file's table Secret, through a connection of its own.
class SettingsTable {
public:
    // Without a settings file m_db stays empty and every exec gives false, so the file is never
    // created here.
    SettingsTable() {
        const QString path = SettingsFilePath();
        if (!QFileInfo(path).isFile())
            return;
        ProtectSettingsFile();
        // The busy timeout makes a statement wait up to 2000 ms for another connection's lock
        // instead of failing at once.
        m_db.emplace("secret", path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    }
    bool exec(const QString& sql, const QVariantList& values, QVariant* first = nullptr) {
        if (!m_db || !m_db->open())
            return false;
        QSqlQuery q(m_db->get());
        if (!q.prepare(sql))
            return false;
        // Values bind by position, in the order of the statement's question marks.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            return false;
        // `first` gets the first column of the first row, or an invalid QVariant when there is no
        // row; fileLookup reads that as no secret.
        if (first)
            *first = q.next() ? q.value(0) : QVariant();
        return true;
    }

private:
    std::optional<SqliteConnection> m_db;
};

bool fileStore(const QString& service, const QString& account, const QString& secret) {
    SettingsTable t;
    // Deleting first leaves at most one row for each service and account pair, whether or not the
    // table enforces it.
    return t.exec(QStringLiteral("delete from Secret where Service = ? and Account = ?"), {service, account}) &&
           t.exec(QStringLiteral("insert into Secret (Service, Account, Secret) values (?, ?, ?)"),
                  {service, account, secret});
}

std::optional<QString> fileLookup(const QString& service, const QString& account) {
    SettingsTable t;
    QVariant v;
    if (!t.exec(QStringLiteral("select Secret from Secret where Service = ? and Account = ?"), {service, account},
                &v) ||
        !v.isValid())
        return std::nullopt;
    return v.toString();
}

bool fileClear(const QString& service, const QString& account) {
    // A missing file holds no secret, so this counts as cleared; SettingsTable would report false
    // there.
    if (!QFileInfo(SettingsFilePath()).isFile())
        return true;
    SettingsTable t;
    return t.exec(QStringLiteral("delete from Secret where Service = ? and Account = ?"), {service, account});
}

} // namespace

bool SecretKeyringAvailable() {
    // The bus is checked first so that asking libsecret does not make GLib autolaunch a bus.
    if (!sessionBusNamed())
        return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    // The proxy was needed only to learn that the service answers.
    g_object_unref(service);
    return true;
}

bool SaveSecret(const QString& service, const QString& account, const QString& secret) {
    if (SecretKeyringAvailable() && keyringStore(service, account, secret)) {
        // The outcome of clearing the file does not change the result: the secret is kept once the
        // keyring holds it.
        fileClear(service, account);
        return true;
    }
    return fileStore(service, account, secret);
}

std::optional<QString> LoadSecret(const QString& service, const QString& account) {
    const bool keyring = SecretKeyringAvailable();
    if (keyring) {
        if (auto found = keyringLookup(service, account))
            return found;
    }
    auto kept = fileLookup(service, account);
    // A secret found only in the file is copied into the keyring and its row deleted, so the next
    // load finds it in the keyring; if that copy fails, the row stays and is still returned.
    if (kept && keyring && keyringStore(service, account, *kept))
        fileClear(service, account);
    return kept;
}

bool RemoveSecret(const QString& service, const QString& account) {
    bool ok = true;
    if (SecretKeyringAvailable())
        ok = keyringClear(service, account);
    // The file is cleared even when the keyring clear failed; either failure makes the result
    // false.
    return fileClear(service, account) && ok;
}

bool ProtectSettingsFile() {
    const QString path = SettingsFilePath();
    if (!QFileInfo::exists(path))
        return false;
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // These are SQLite's rollback journal, write-ahead log and shared-memory files; only those
    // that exist are changed, and their outcome does not affect the result.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::setPermissions(side, ownerOnly);
    }
    return QFile::setPermissions(path, ownerOnly);
}

} // namespace qv::platform
