#include "output/OrderDialect.h"

#include "common/B_ADODB.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
OrderDialect MakeSqlServer() {
    OrderDialect d;
    d.Name = QStringLiteral("SQL Server");
    // UPDLOCK and HOLDLOCK keep the range read until the transaction ends, so a second
    // order waits here instead of taking the same IDs.
    d.TopIdSql = QStringLiteral("select top 1 ID from tabDIYTable186 WITH (UPDLOCK, HOLDLOCK) order by ID DESC");
    d.DatabaseListSql = QStringLiteral("SELECT name FROM sys.databases");
    d.MasterDatabase = QStringLiteral("master");
    d.BinaryType = QStringLiteral("image");
    d.UserTablesSql = QStringLiteral("SELECT name From sysobjects WHERE xtype = 'u'");
    d.InstanceInServer = true;
    return d;
}

OrderDialect MakePostgreSql() {
    OrderDialect d;
    d.Name = QStringLiteral("PostgreSQL");
    // Readers go on; a second order's writer waits for the first one's commit.
    d.LockTopId = {QStringLiteral("LOCK TABLE tabDIYTable186 IN SHARE ROW EXCLUSIVE MODE")};
    d.TopIdSql = QStringLiteral("select ID from tabDIYTable186 order by ID DESC limit 1");
    d.DatabaseListSql = QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate ORDER BY oid");
    d.MasterDatabase = QStringLiteral("postgres");
    d.BinaryType = QStringLiteral("bytea");
    // The tables of the schema the login works in; the catalogue keeps unquoted names in
    // small letters.
    d.UserTablesSql = QStringLiteral("SELECT table_name FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    d.InstanceInServer = false;
    return d;
}
} // namespace

QString OrderOdbcDriver() {
    const QString v = GetConfigValue(QString::fromUtf16(OrderDriverConfigKey)).trimmed();
    return v.isEmpty() ? QString::fromUtf16(DefaultOrderDriver) : v;
}

const OrderDialect& DialectForDriver(const QString& Driver) {
    static const OrderDialect sqlServer = MakeSqlServer();
    static const OrderDialect postgres = MakePostgreSql();
    return Driver.contains(u"PostgreSQL", Qt::CaseInsensitive) ? postgres : sqlServer;
}

QString OdbcValue(const QString& value) {
    const bool brace = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                       value.contains(u'=') || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!brace)
        return value;
    QString v = value;
    v.replace(u"}"_s, u"}}"_s);
    return u'{' + v + u'}';
}

QString BuildOdbcConnectionString(const QString& Driver, const QString& Server, const QString& Database,
                                  const QString& User, const QString& Password) {
    const OrderDialect& d = DialectForDriver(Driver);
    QString host = Server.trimmed();
    QString port;
    if (!d.InstanceInServer) {
        // An instance name means nothing to this engine: the host alone.
        host = host.section(u'\\', 0, 0);
    }
    if (const int comma = host.indexOf(u','); comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    QString s = u"Driver={"_s + QString(Driver).remove(u'}') + u"};Server="_s + OdbcValue(host);
    if (!port.isEmpty())
        s += u";Port="_s + OdbcValue(port);
    s += u";Database="_s + OdbcValue(Database) + u";Uid="_s + OdbcValue(User) + u";Pwd="_s + OdbcValue(Password);
    if (d.Name == u"PostgreSQL")
        s += u";SSLmode=prefer"_s;
    else
        s += u";ClientCharset=UTF-8"_s;
    return s;
}

} // namespace qv
