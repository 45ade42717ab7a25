#pragma once
// A case that gives a process number of its choosing to a program of its own (as the kernel
// gives a number that nothing holds to the next process: /proc/sys/kernel/ns_last_pid) runs in
// a pid namespace of its own: the numbers the machine's other programs get are none of its
// business, and none of them takes the number meanwhile. The case runs its test program again
// there, for itself alone: `unshare --pid --fork --mount-proc` (as root), with a shell as the
// namespace's first process, which reaps what is left to it. Every process of the namespace
// ends with the case.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace qv::e2e {

// Whether this test process runs in such a namespace (started so by RunInOwnPidNamespace).
inline bool InOwnPidNamespace() { return qEnvironmentVariableIsSet("QV_OWN_PID_NAMESPACE"); }

// Runs the current case in a test process of its own in a new pid namespace, waiting up to
// `ms`; "" when it passed there, else what went wrong, with its output.
inline QString RunInOwnPidNamespace(int ms) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_OWN_PID_NAMESPACE"), QStringLiteral("1"));
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("unshare"),
                {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--kill-child"),
                 QStringLiteral("--mount-proc"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("\"$@\" & wait $!"), QStringLiteral("sh"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + name});
    if (!inner.waitForStarted(10000))
        return QStringLiteral("unshare is missing");
    const bool ended = inner.waitForFinished(ms);
    if (!ended) {
        inner.kill();
        inner.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(inner.readAll());
    if (ended && inner.exitStatus() == QProcess::NormalExit && inner.exitCode() == 0 &&
        output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        return {};
    return (ended ? QStringLiteral("in its own pid namespace:\n") : QStringLiteral("did not end in time:\n")) + output;
}

} // namespace qv::e2e
