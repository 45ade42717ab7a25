// The secret store against a real Secret Service: a private D-Bus session bus with
// gnome-keyring on it, started for these tests; and without a bus, the settings file.
#include "platform/SecretStore.h"
#include "support/ProgramFolderFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// GLib's headers name a member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace qv;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A session bus and a keyring daemon on it, both ended with the object.
class PrivateKeyring {
public:
    bool start() {
        if (!home.isValid())
            return false;
        const QString address = QStringLiteral("unix:path=") + home.path() + QStringLiteral("/bus");
        bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A bus without service activation: nothing but the keyring started here can
        // answer for the Secret Service (activation would start one on the real home).
        QFile config(home.path() + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                     "<listen>" + address.toUtf8() +
                     "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config.fileName()});
        if (!bus.waitForStarted(5000))
            return false;
        for (QDeadlineTimer t(5000); !QFileInfo::exists(home.path() + QStringLiteral("/bus")) && !t.hasExpired();)
            QThread::msleep(20);
        // The login keyring is the default one, as a desktop login leaves it.
        QDir(home.path()).mkpath(QStringLiteral("data/keyrings"));
        QFile alias(home.path() + QStringLiteral("/data/keyrings/default"));
        if (!alias.open(QIODevice::WriteOnly))
            return false;
        alias.write("login");
        alias.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        keyring.setProcessEnvironment(env);
        keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!keyring.waitForStarted(5000))
            return false;
        keyring.write("test-password\n");
        keyring.waitForBytesWritten(3000);
        keyring.closeWriteChannel();
        keyring.waitForBytesWritten(3000);
        // The keyring exists and is unlocked once its file is written.
        const QString login = home.path() + QStringLiteral("/data/keyrings/login.keyring");
        for (QDeadlineTimer t(10000); !QFileInfo::exists(login) && !t.hasExpired();)
            QThread::msleep(20);
        if (!QFileInfo::exists(login))
            return false;
        savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        busInUse = true;
        for (QDeadlineTimer t(10000); !t.hasExpired(); QThread::msleep(50))
            if (platform::SecretKeyringAvailable())
                return true;
        return false;
    }
    ~PrivateKeyring() {
        // The shared session connection the keyring calls opened would end the whole test
        // program (SIGTERM) once its bus goes, at the next turn of an event loop in a
        // later test: this bus is the test's own, so only the connection goes with it.
        if (GDBusConnection* c = busInUse ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr) {
            g_dbus_connection_set_exit_on_close(c, FALSE);
            g_object_unref(c);
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        if (savedAddress.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        for (QProcess* p : {&keyring, &bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
    }
    QTemporaryDir home;
    QProcess bus, keyring;
    QByteArray savedAddress;
    bool busInUse = false;
};

class SecretStore : public test::ProgramFolderFixture {
protected:
    QVariant fileCopy(const QString& account) {
        return queryValue(S("select Secret from Secret where Service = 'svc' and Account = ?"), {account});
    }
};
} // namespace

TEST_F(SecretStore, WithoutABusSecretsStayInTheOwnerOnlySettingsFile) {
    ASSERT_FALSE(platform::SecretKeyringAvailable());
    const QString db = pathOf(S("Quorvilla.db"));
    ASSERT_TRUE(QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_FALSE(platform::LoadSecret(S("svc"), S("me")).has_value());
    ASSERT_TRUE(platform::SaveSecret(S("svc"), S("me"), S("密码 1'\"")));
    ASSERT_TRUE(platform::SaveSecret(S("svc"), S("me"), S("密码 2'\"")));
    EXPECT_EQ(platform::LoadSecret(S("svc"), S("me")).value_or(S("none")), S("密码 2'\""));
    EXPECT_FALSE(platform::LoadSecret(S("svc"), S("other")).has_value());
    EXPECT_FALSE(QFileInfo(db).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_TRUE(platform::RemoveSecret(S("svc"), S("me")));
    EXPECT_FALSE(platform::LoadSecret(S("svc"), S("me")).has_value());

    removeDatabase();
    EXPECT_FALSE(platform::SaveSecret(S("svc"), S("me"), S("x")));
}

TEST_F(SecretStore, ARunningSecretServiceKeepsTheSecretOutOfTheSettingsFile) {
    for (const char* tool : {"dbus-daemon", "gnome-keyring-daemon"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " missing: ./dev.sh installs it";
    // A copy left in the settings file before the keyring came.
    execSql(S("insert into Secret (Service, Account, Secret) values ('svc', 'old', 'from-file')"));
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.start());

    ASSERT_TRUE(platform::SaveSecret(S("svc"), S("me"), S("秘密")));
    EXPECT_FALSE(fileCopy(S("me")).isValid());
    EXPECT_EQ(platform::LoadSecret(S("svc"), S("me")).value_or(S("none")), S("秘密"));
    EXPECT_FALSE(platform::LoadSecret(S("svc2"), S("me")).has_value());

    EXPECT_EQ(platform::LoadSecret(S("svc"), S("old")).value_or(S("none")), S("from-file"));
    EXPECT_FALSE(fileCopy(S("old")).isValid());
    EXPECT_EQ(platform::LoadSecret(S("svc"), S("old")).value_or(S("none")), S("from-file"));

    EXPECT_TRUE(platform::RemoveSecret(S("svc"), S("me")));
    EXPECT_FALSE(platform::LoadSecret(S("svc"), S("me")).has_value());
}
