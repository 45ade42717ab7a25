#pragma once
// What differs between the engines the order database may run on: the ODBC driver, the
// keys of the connection string, the top-ID read under a lock, the database list and the
// binary type. One small table; a further engine needs only its row.
// docs/order-database.md tells why each line is as it is.
#include <QString>
#include <QStringList>

namespace qv {

struct OrderDialect {
    QString Name;              // "SQL Server", "PostgreSQL"
    QStringList LockTopId;     // statements run in the order's transaction before the top-ID read
    QString TopIdSql;          // the highest ID of tabDIYTable186, read under that lock
    QString DatabaseListSql;   // the names of the server's databases
    QString MasterDatabase;    // the database the list is read from
    QString BinaryType;        // the type of F937
    QString UserTablesSql;     // the names of the database's own tables (any letter case)
    bool InstanceInServer = true; // "host\instance" passed to the driver as it is
};

// Config key naming the ODBC driver that provider "sqloledb" stands for.
inline constexpr const char16_t* OrderDriverConfigKey = u"OrderDatabaseDriver";
// The driver when the key is missing or empty.
inline constexpr const char16_t* DefaultOrderDriver = u"FreeTDS";

// The ODBC driver of the order database (Config OrderDatabaseDriver, else "FreeTDS").
QString OrderOdbcDriver();
// The dialect of an ODBC driver: PostgreSQL's for drivers whose name says PostgreSQL,
// SQL Server's for every other.
const OrderDialect& DialectForDriver(const QString& Driver);

// A DSN-less ODBC connection string. Server is "host", "host,port" or "host\instance".
// Values holding ";", "{" or "}" or blanks at an end are put in braces (a "}" doubled), so
// no typed value can add keys of its own.
QString BuildOdbcConnectionString(const QString& Driver, const QString& Server, const QString& Database,
                                  const QString& User, const QString& Password);

// One value of a connection string, braced when it needs to be.
QString OdbcValue(const QString& value);

} // namespace qv
