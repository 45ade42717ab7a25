// The session manager's cookies filed under the id the program connects by, in the user's ICE
// authority file, for the moment of the connection: the cookies of the listener of the held
// file (never the abstract name's, which that listener refuses), the file left as it was
// afterwards, and nothing written to a file another account may read.
#include "platform/SessionManagerCookies.h"

#include "support/ScopedEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>

#include <cstdio>
#include <sys/stat.h>

using qv::platform::SessionManagerCookies;
using qv::test::ScopedEnvironment;

namespace {

struct Entry {
    QByteArray protocol;
    QByteArray networkId;
    QByteArray cookie;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* out) {
    *out << e.protocol.constData() << ' ' << e.networkId.constData() << ' ' << e.cookie.constData();
}

bool writeEntries(const QString& path, const QList<Entry>& entries, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    FILE* file = std::fopen(name.constData(), "wb");
    if (!file)
        return false;
    bool written = true;
    for (const Entry& e : entries) {
        IceAuthFileEntry entry{};
        entry.protocol_name = const_cast<char*>(e.protocol.constData());
        entry.protocol_data = const_cast<char*>("");
        entry.network_id = const_cast<char*>(e.networkId.constData());
        entry.auth_name = const_cast<char*>("MIT-MAGIC-COOKIE-1");
        entry.auth_data_length = static_cast<unsigned short>(e.cookie.size());
        entry.auth_data = const_cast<char*>(e.cookie.constData());
        written = written && IceWriteAuthFileEntry(file, &entry);
    }
    return std::fclose(file) == 0 && written && ::chmod(name.constData(), mode) == 0;
}

QList<Entry> readEntries(const QString& path) {
    QList<Entry> entries;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return entries;
    while (IceAuthFileEntry* e = IceReadAuthFileEntry(file)) {
        entries << Entry{e->protocol_name, e->network_id, QByteArray(e->auth_data, e->auth_data_length)};
        IceFreeAuthFileEntry(e);
    }
    std::fclose(file);
    return entries;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr char kConnection[] = "unix/h:/proc/42/fd/7";
const QByteArrayList kListener = {"unix/h:/tmp/.ICE-unix/9", "local/h:/tmp/.ICE-unix/9"};

TEST(SessionManagerCookies, TheHeldFilesListenerCookiesAreFiledUnderTheConnectionForItsMomentOnly) {
    // Cookies as a desktop's manager files them: one per listener and protocol.
    const Entry abstractIce{"ICE", "local/h:@/tmp/.ICE-unix/9", "abstract-ice"};
    const Entry abstractXsmp{"XSMP", "local/h:@/tmp/.ICE-unix/9", "abstract-xsmp"};
    const Entry fileIce{"ICE", "unix/h:/tmp/.ICE-unix/9", "file-ice"};
    const Entry fileXsmp{"XSMP", "unix/h:/tmp/.ICE-unix/9", "file-xsmp"};
    // Xtrans without abstract names lists the file on the local transport.
    const Entry localIce{"ICE", "local/h:/tmp/.ICE-unix/9", "local-ice"};
    const Entry localXsmp{"XSMP", "local/h:/tmp/.ICE-unix/9", "local-xsmp"};
    const Entry other{"ICE", "unix/h:/tmp/.ICE-unix/5", "other-manager"};
    const Entry stale{"ICE", kConnection, "left-from-before"};
    const struct {
        const char* name;
        QList<Entry> file;
        mode_t mode;
        QList<Entry> filed; // under the connection's id while it lives
        const char* problem; // in problem(); "" for none
    } cases[] = {
        {"the file's listener's, not the abstract name's",
         {abstractIce, abstractXsmp, fileIce, fileXsmp, other},
         0600,
         {{"ICE", kConnection, "file-ice"}, {"XSMP", kConnection, "file-xsmp"}},
         ""},
        {"the file on the local transport", {localIce, localXsmp}, 0600,
         {{"ICE", kConnection, "local-ice"}, {"XSMP", kConnection, "local-xsmp"}}, ""},
        {"one left under the connection's id is not found first", {stale, fileIce}, 0600,
         {{"ICE", kConnection, "file-ice"}}, ""},
        {"none for the listener", {abstractIce, other}, 0600, {}, ""},
        {"a file others may read", {fileIce, fileXsmp}, 0640, {}, "不只属于当前用户"},
        {"no file", {}, 0, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString path = home.filePath(QStringLiteral(".ICEauthority"));
        if (c.mode != 0) {
            ASSERT_TRUE(writeEntries(path, c.file, c.mode));
        }
        const QByteArray before = contents(path);
        const ScopedEnvironment authority("ICEAUTHORITY", QFile::encodeName(path));
        {
            const SessionManagerCookies cookies(kListener, kConnection);
            EXPECT_TRUE(cookies.problem().contains(QString::fromUtf8(c.problem))) << cookies.problem().toStdString();
            EXPECT_EQ(c.problem[0] == 0, cookies.problem().isEmpty()) << cookies.problem().toStdString();
            QList<Entry> filed;
            for (const Entry& e : readEntries(path))
                if (e.networkId == kConnection)
                    filed << e;
            EXPECT_EQ(filed, c.filed);
            EXPECT_EQ(cookies.filed(), c.filed.size());
            if (c.mode != 0) {
                struct stat status {};
                ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
                EXPECT_EQ(status.st_mode & 0777, c.mode) << "the file's permissions changed";
            }
        }
        // Taken out again: the manager's entries as they were (one left from before is gone).
        QList<Entry> after = c.file;
        if (!c.filed.isEmpty())
            after.removeAll(stale);
        EXPECT_EQ(readEntries(path), after);
        if (c.mode == 0) {
            EXPECT_FALSE(QFile::exists(path)) << "a file was made where there was none";
        } else if (c.filed.isEmpty()) {
            EXPECT_EQ(contents(path), before) << "a file with nothing to file was written";
        }
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-n")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-l")));
    }
}

} // namespace
