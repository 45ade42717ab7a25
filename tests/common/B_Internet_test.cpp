#include "common/A_advapi32.h"
#include "common/B_Internet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

TEST(PictureExtension, IsTheTextAfterTheLastPointAsWritten) {
    struct Case {
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"photo.JPG", "JPG"},        {"a.b.Png", "Png"},         {"c:\\x\\y.jpeg", "jpeg"},
        {"scan.tif", "tif"},         {"chart.EMF", "EMF"},       {"x.gif", "gif"},
        {"x.bmp", "bmp"},            {"jpg", "jpg"},             {"scan.tiff", ""},
        {"pic.webp", ""},            {"x.png?w=200", ""},        {"x.", ""},
        {"", ""},                    {"png.txt", ""},            {"/home/li/a.wmf", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPictureExtName(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
}

TEST(DesktopFolder, FollowsTheXdgDesktopFolderWithATrailingSlash) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/\xe6\xa1\x8c\xe9\x9d\xa2\"\n");
    dirs.close();
    const QString desktop = GetDesktopPath();
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(desktop, home.path() + QStringLiteral("/桌面/"));
}
