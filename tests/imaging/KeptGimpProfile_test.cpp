// The tests' GIMPs start from a profile an earlier GIMP of the tests left in the temporary
// folder, which every account may write to. Another account makes folders there first under
// the names such a profile is kept under, each with a Script-Fu script in its scripts/ that
// leaves a mark when GIMP loads it; so does a folder of the tester's that another account may
// write into. Neither the test server's GIMP nor the one started as the program starts it
// runs such a script: they make their profile anew, or start from one the tests kept. Nor
// do they keep GIMP's temporary files there.
#include "automation/imaging/GimpEditor.h"
#include "support/GimpTestServer.h"
#include "support/ProgramsGimp.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a shell command as nobody, the script on its input; "" or what went wrong.
QString asAnotherAccount(const QString& command, const QString& folder, const QByteArray& input) {
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(u"setpriv"_s, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"/bin/sh"_s,
                               u"-c"_s, command, u"sh"_s, folder});
    if (!shell.waitForStarted(10000))
        return shell.errorString();
    shell.write(input);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(20000) || shell.exitCode() != 0)
        return QString::fromLocal8Bit(shell.readAll());
    return {};
}

TEST(KeptGimpProfile, NoFolderAnotherAccountCouldWriteIsEverStartedFrom) {
    if (!test::GimpTestServer::Available())
        GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
    if (::getuid() != 0)
        GTEST_SKIP() << "another account's folders are made as root";
    QTemporaryDir own, shared;
    ASSERT_TRUE(own.isValid() && shared.isValid());
    // A temporary folder as /tmp is, and the tests' own.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString mark = own.filePath(u"mark"_s);
    const QByteArray script = "(let ((p (open-output-file \"" + QFile::encodeName(mark) +
                              "\"))) (display \"ran\" p) (close-output-port p))\n";

    const QString prefix = shared.filePath(u"quorvilla-test-gimp-profile-%1"_s.arg(::getuid()));
    const QString plant =
        u"mkdir -p \"$1/scripts\" && : > \"$1/pluginrc\" && cat > \"$1/scripts/planted.scm\""_s;
    // The name the profile was kept under, and one like those it is kept under.
    for (const QString& folder : {prefix, prefix + u"-planted"_s})
        ASSERT_EQ(asAnotherAccount(plant, folder, script).toStdString(), "") << folder.toStdString();
    // The tester's own, with a folder in it another account may write to.
    const QString opened = prefix + u"-opened"_s;
    ASSERT_TRUE(QDir().mkpath(opened + u"/scripts"_s));
    QFile(opened + u"/pluginrc"_s).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(opened + u"/scripts"_s).constData(), 0777), 0);
    ASSERT_EQ(asAnotherAccount(u"cat > \"$1/scripts/planted.scm\""_s, opened, script).toStdString(), "");

    const test::ScopedEnvironment tmp("TMPDIR", QFile::encodeName(shared.path()));

    {
        test::GimpTestServer gimp;
        ASSERT_TRUE(gimp.Ready()) << "GIMP's Script-Fu server did not answer:\n" << gimp.Log().toStdString();
        gimp.Stop();
    }
    EXPECT_FALSE(QFileInfo::exists(mark)) << "the test server's GIMP ran a script another account planted";
    QFile::remove(mark);

    // Started as the program starts it, after the first GIMP quit cleanly.
    {
        test::ProgramsGimp programs;
        ASSERT_TRUE(programs.Ready());
        QProcess gimp;
        gimp.start(imaging::GimpProgram, {u"-b"_s, u"(gimp-quit 0)"_s});
        ASSERT_TRUE(gimp.waitForFinished(180000)) << programs.Log().toStdString();
        EXPECT_EQ(gimp.exitCode(), 0) << programs.Log().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(mark))
        << "the GIMP started as the program starts it ran a script another account planted";
    // Nor did they keep their own temporary files there, under names another account could take.
    EXPECT_FALSE(QFileInfo::exists(shared.filePath(u"gimp"_s)))
        << "GIMP's temporary folder is the shared one";
}

} // namespace
