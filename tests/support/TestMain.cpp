// The main of every test executable: the program's own application object (widgets run
// offscreen) around GoogleTest, so that handlers meet the same guard as in the program.
#include "platform/GuardedApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    // No test reaches the desktop's session bus, and so the user's keyring: the secret
    // store's tests start a private bus and keyring of their own.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Nor the user's data folder, where the program keeps its settings and work files: a
    // test that forgets to name a program folder of its own writes into this one. A child
    // test process that its parent gave a data folder of its own keeps that one.
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("QV_TEST_OWN_DATA_HOME"))
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qv::platform::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
