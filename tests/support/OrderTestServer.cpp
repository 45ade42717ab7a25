/*
 * Runs a private PostgreSQL for the tests by calling the orderdb shell script with "start" and a
 * data folder inside a temporary directory, then keeps the port the script prints along with fixed
 * login values. The state lives in a function-local static, so one start serves the whole process
 * and its destructor stops the server at exit. StartOrderTestServer tries only once, and any later
 * call repeats the stored result or failure. OrderTestSql goes through it, so it may start the
 * server itself.
 */
#include "support/OrderTestServer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace qv::test {

namespace {
QString Script() { return QStringLiteral(QV_SOURCE_DIR_PATH "/tests/support/orderdb/order-pg.sh"); }

// The only instance lives in State(). At static destruction it runs the script's "stop" on the
// same data folder, with each path single-quoted. The output and the return code are discarded.
struct Running {
    std::unique_ptr<QTemporaryDir> dir;
    OrderTestServer server;
    QString failure;
    bool tried = false;
    ~Running() {
        if (dir && dir->isValid()) {
            const std::string cmd = "'" + Script().toStdString() + "' stop '" + dir->path().toStdString() +
                                    "/pg' >/dev/null 2>&1";
            [[maybe_unused]] const int rc = std::system(cmd.c_str());
        }
    }
};

Running& State() {
    static Running r;
    return r;
}
} // namespace

const OrderTestServer* StartOrderTestServer(QString* Why) {
    Running& r = State();
    // tried is set before the start, so a failed start is not retried and later calls get the same
    // reason.
    if (!r.tried) {
        r.tried = true;
        r.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qv-orderpg-XXXXXX"));
        QProcess p;
        p.start(QStringLiteral("bash"), {Script(), QStringLiteral("start"), r.dir->path() + QStringLiteral("/pg")});
        // Waits up to 180000 ms. A timeout or a nonzero exit leaves Port at 0, which the check
        // below treats as failure.
        if (!p.waitForFinished(180000) || p.exitCode() != 0) {
            r.failure = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            if (r.failure.isEmpty())
                r.failure = QStringLiteral("the private PostgreSQL did not start");
        } else {
            // The script's standard output is taken as the port. If it is not a number, toInt
            // gives 0 and the call reports failure with an empty reason.
            r.server.Port = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toInt();
            r.server.Host = QStringLiteral("127.0.0.1,") + QString::number(r.server.Port);
            r.server.Database = QStringLiteral("orders");
            r.server.User = QStringLiteral("orderuser");
            r.server.Password = QStringLiteral("order'pw;1");
        }
    }
    if (r.server.Port == 0) {
        if (Why)
            *Why = r.failure;
        return nullptr;
    }
    return &r.server;
}

QString OrderTestDriver() { return QStringLiteral("PostgreSQL Unicode"); }

bool OrderTestSql(const QString& sql) {
    const OrderTestServer* s = StartOrderTestServer();
    if (!s)
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels through the environment so psql asks for none. -X skips any psqlrc, and
    // ON_ERROR_STOP turns a failing statement into a nonzero exit.
    env.insert(QStringLiteral("PGPASSWORD"), s->Password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                     QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                                     QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(s->Port),
                                     QStringLiteral("-U"), s->User, QStringLiteral("-d"), s->Database,
                                     QStringLiteral("-c"), sql});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace qv::test
