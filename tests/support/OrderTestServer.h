#pragma once
// A private PostgreSQL holding the order database's seven tables and a small fixture
// (tests/support/orderdb/), started once per test executable on 127.0.0.1 at a free port
// and stopped when the executable ends. Tests reach it through unixODBC and psqlODBC,
// the road FreeTDS takes to SQL Server.
#include <QString>

namespace qv::test {

struct OrderTestServer {
    QString Host;     // "127.0.0.1,<port>": the login window's server text
    QString Database; // "orders"
    QString User;     // "orderuser"
    QString Password; // holds a quote and a semicolon on purpose
    int Port = 0;
};

// The running server, started on first use; nullptr (with Why set) when it cannot start.
const OrderTestServer* StartOrderTestServer(QString* Why = nullptr);

// The ODBC driver name the tests put into Config OrderDatabaseDriver.
QString OrderTestDriver();

// Runs SQL on the fixture database as its owner through psql; true on success.
bool OrderTestSql(const QString& sql);

} // namespace qv::test
