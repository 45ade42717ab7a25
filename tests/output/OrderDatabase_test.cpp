// The connection module and the login window against the private PostgreSQL: opening,
// failing, loading grids, discovering servers and databases, the login file.
#include "OrderTestFixture.h"

#include "common/FlexGrid.h"
#include "output/SqlServerDiscovery.h"
#include "platform/SecretStore.h"

#include <QCheckBox>
#include <QFile>
#include <QHostInfo>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {
namespace {

class OrderDatabaseTest : public OrderDbFixture {};

TEST_F(OrderDatabaseTest, OpenAndAFailedOpenThatKeepsTheOpenConnection) {
    EXPECT_TRUE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, server->Database, server->User,
                                  server->Password, u"adPromptNever"_s, 15));
    EXPECT_TRUE(SQLConnected);
    EXPECT_TRUE(SQLConnectionOpen());
    ui->autoOk = true;
    EXPECT_FALSE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, server->Database, server->User,
                                   u"wrong"_s, u"adPromptNever"_s, 15));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"错误代码："_s));
    EXPECT_TRUE(ui->messages()[0].contains(u"\r\n"_s));
    EXPECT_FALSE(ui->messages()[0].contains(u"wrong"_s)) << "the password is never shown";
    EXPECT_TRUE(SQLConnectionOpen()) << "a failed login leaves the open connection as it was";
}

TEST_F(OrderDatabaseTest, AFailedFirstOpenLeavesTheStateLoggedOut) {
    ui->autoOk = true;
    EXPECT_FALSE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, u"nosuchdb"_s, server->User,
                                   server->Password, u"adPromptNever"_s, 15));
    EXPECT_FALSE(SQLConnected);
    EXPECT_FALSE(SQLConnectionOpen());
    EXPECT_EQ(ui->messages().size(), 1);
}

TEST_F(OrderDatabaseTest, CustomersLoadAsOneVisibleNameColumn) {
    ASSERT_TRUE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, server->Database, server->User,
                                  server->Password, u"adPromptNever"_s, 15));
    FlexGrid grid;
    grid.resize(425, 300);
    OrderRecordset rs;
    grid.SetVirtualCells([&](int row, int col) {
        QString text;
        bool handled = false;
        GetRecordCellText(rs, grid, row, col, text, handled);
        return text;
    });
    const QString captions = LoadTableIntoGrid(rs, u"tabDIYTable53"_s, grid);
    EXPECT_EQ(captions, QStringList({u"客户编号"_s, u"客户名称"_s, u"拼音码"_s, u"行业分类"_s, u"地址"_s,
                                     u"客户等级"_s, u"等级编号"_s})
                            .join(QChar(u'\0')));
    // Columns 0, 1 and the seven captioned fields; sDesc and dUpdate2 at the end get none.
    ASSERT_EQ(grid.Cols(), 9);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.ColWidth(1), 30);
    EXPECT_EQ(grid.ColWidth(3), 400);
    for (int c : {2, 4, 5, 6, 7, 8})
        EXPECT_EQ(grid.ColWidth(c), 0) << c;
    EXPECT_EQ(grid.CellTag(0, 3), u"F221"_s);
    EXPECT_EQ(grid.CellText(0, 3), u"客户名称"_s);
    EXPECT_EQ(grid.CellText(1, 3), u"张三"_s);
    EXPECT_EQ(grid.CellText(3, 3), u"O'Brien 图文"_s);
    EXPECT_EQ(grid.CellText(4, 6), QString()) << "Null reads as empty";
    QString text = u"x"_s;
    bool handled = false;
    GetRecordCellText(rs, grid, 1, 1, text, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(text, u"x"_s);
    GetRecordCellText(rs, grid, 2, 2, text, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(text, u"C002"_s);
}

TEST_F(OrderDatabaseTest, OnlyTheSevenTablesAreLoaded) {
    ASSERT_TRUE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, server->Database, server->User,
                                  server->Password, u"adPromptNever"_s, 15));
    FlexGrid grid;
    OrderRecordset rs;
    ui->autoOk = true;
    EXPECT_EQ(LoadTableIntoGrid(rs, u"pg_user"_s, grid), QString());
    EXPECT_EQ(LoadTableIntoGrid(rs, u"tabDIYTable53 where 1=0 --"_s, grid), QString());
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(LoadTableIntoGrid(rs, QString(), grid), QString());
    CloseSqlConnection();
    EXPECT_EQ(LoadTableIntoGrid(rs, u"tabDIYTable53"_s, grid), QString()) << "no connection, nothing loaded";
    EXPECT_EQ(ui->messages().size(), 2);
}

TEST_F(OrderDatabaseTest, DatabaseListOfTheServer) {
    SQLLoad login;
    login.ComboSQLServerName->setEditText(server->Host);
    login.TextLoadName->setText(server->User);
    login.TextLoadPassword->setText(server->Password);
    login.CommandFindData_Click();
    QStringList names;
    for (int i = 0; i < login.ComboDName->count(); ++i)
        names << login.ComboDName->itemText(i);
    EXPECT_EQ(names, (QStringList{u"postgres"_s, u"orders"_s, u"archive"_s}));
    EXPECT_EQ(login.ComboDName->currentText(), u"postgres"_s);

    login.ComboSQLServerName->setEditText(QString());
    ui->autoOk = true;
    login.CommandFindData_Click();
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_EQ(ui->calls[0].text, u"没有指定服务器名，请搜索或输入服务器名。"_s);
    EXPECT_EQ(ui->calls[0].title, u"提示"_s);
    EXPECT_EQ(ui->calls[0].style, platform::vbInformation);
}

// A server browser on loopback: answers each request with the given datagrams.
class BrowserResponder {
public:
    explicit BrowserResponder(QList<QByteArray> answers) : m_answers(std::move(answers)) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        timeval tv{0, 100000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        m_thread = std::thread([this] {
            while (!m_stop) {
                char buf[64];
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
                if (n == 1 && buf[0] == 0x02) {
                    ++requests;
                    for (const QByteArray& d : m_answers)
                        ::sendto(m_fd, d.constData(), static_cast<size_t>(d.size()), 0,
                                 reinterpret_cast<sockaddr*>(&from), fl);
                }
            }
        });
    }
    ~BrowserResponder() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    std::atomic<int> requests{0};

private:
    QList<QByteArray> m_answers;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QByteArray BrowserAnswer(const QByteArray& text) {
    QByteArray d;
    d.append(char(0x05));
    d.append(char(text.size() & 0xff));
    d.append(char(text.size() >> 8));
    return d + text;
}

TEST_F(OrderDatabaseTest, ServerSearchOverTheBrowserProtocol) {
    SQLLoad::ServerSearchWaitMs = 500;
    {
        BrowserResponder responder({BrowserAnswer("ServerName;PRINTSHOP;InstanceName;MSSQLSERVER;IsClustered;No;"
                                                  "Version;15.0.2000.5;tcp;1433;;"),
                                    BrowserAnswer("ServerName;PRINTSHOP;InstanceName;ERP;IsClustered;No;"
                                                  "Version;15.0.2000.5;tcp;50123;;")});
        execSql(u"update Config set ConfigValue=? where Description='SQLServerBrowseAddress'"_s,
                {u"127.0.0.1:"_s + QString::number(responder.port())});
        SQLLoad login;
        login.SQLServerList();
        EXPECT_EQ(responder.requests.load(), 1);
        ASSERT_EQ(login.ComboSQLServerName->count(), 2);
        EXPECT_EQ(login.ComboSQLServerName->itemText(0), u"PRINTSHOP"_s);
        EXPECT_EQ(login.ComboSQLServerName->itemText(1), u"PRINTSHOP\\ERP"_s);
        EXPECT_EQ(login.ComboSQLServerName->currentText(), u"PRINTSHOP"_s);
        EXPECT_TRUE(login.isEnabled());
    }
    {
        BrowserResponder silent({});
        execSql(u"update Config set ConfigValue=? where Description='SQLServerBrowseAddress'"_s,
                {u"127.0.0.1:"_s + QString::number(silent.port())});
        SQLLoad login;
        const QString proposed = login.ComboSQLServerName->currentText();
        ui->autoOk = true;
        login.SQLServerList();
        EXPECT_EQ(ui->messages(), QStringList{u"没有找到数据库服务器，如果您知道服务器名可手工输入。"_s});
        EXPECT_EQ(login.ComboSQLServerName->currentText(), proposed);
        EXPECT_TRUE(login.isEnabled());
    }
    SQLLoad::ServerSearchWaitMs = 2000;
}

// --- The login file -----------------------------------------------------------------------

class LoginFileTest : public ProgramFolderFixture {};

TEST_F(LoginFileTest, LinesFillTheBoxes) {
    struct Case {
        const char* file;
        const char16_t* server;
        const char16_t* user;
        const char16_t* password;
        const char16_t* database;
    } const cases[] = {
        {"srv\r\nsa\r\n", u"srv", u"sa", u"", u""},
        {"srv\nsa\nold\ndb\nfive\nsix\n", u"srv", u"sa", u"old", u"db"},
        {"  srv  \r\n\tsa \r\n  \r\n db\r\n", u"srv", u"sa", u"", u"db"},
        {"", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        QFile f(SQLLoad::LoginFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        SQLLoad login;
        EXPECT_EQ(login.ComboSQLServerName->currentText(), QString::fromUtf16(c.server)) << c.file;
        EXPECT_EQ(login.TextLoadName->text(), QString::fromUtf16(c.user)) << c.file;
        EXPECT_EQ(login.TextLoadPassword->text(), QString::fromUtf16(c.password)) << c.file;
        EXPECT_EQ(login.ComboDName->currentText(), QString::fromUtf16(c.database)) << c.file;
    }
    QFile::remove(SQLLoad::LoginFilePath());
    SQLLoad login;
    EXPECT_EQ(login.ComboSQLServerName->currentText(), QHostInfo::localHostName());
    EXPECT_EQ(login.TextLoadName->text(), QString());
}

TEST_F(LoginFileTest, SavingKeepsThePasswordOutOfTheFile) {
    {
        SQLLoad login;
        login.ComboSQLServerName->setEditText(u"srv,1433"_s);
        login.TextLoadName->setText(u"sa"_s);
        login.TextLoadPassword->setText(u"s3cret'pw"_s);
        login.ComboDName->setEditText(u"印务"_s);
        login.Check1->setChecked(true);
        login.CommandLoad_Click();
        EXPECT_TRUE(login.CanLoad);
        EXPECT_EQ(SQLPassword, u"s3cret'pw"_s);
        EXPECT_EQ(SQLServerName, u"srv,1433"_s);
        EXPECT_EQ(SQLDatabaseName, u"印务"_s);
    }
    QFile f(SQLLoad::LoginFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(QString::fromUtf8(bytes), u"srv,1433\r\nsa\r\n\r\n印务\r\n"_s);
    EXPECT_FALSE(bytes.contains("s3cret"));
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    f.close();
    SQLLoad again;
    EXPECT_EQ(again.TextLoadPassword->text(), u"s3cret'pw"_s) << "back from the secret store";

    // A file from before with the password on line 3: the next save moves it to the store.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("old\r\nu\r\nclear\r\ndb\r\n");
    f.close();
    {
        SQLLoad login;
        EXPECT_EQ(login.TextLoadPassword->text(), u"clear"_s);
        login.Check1->setChecked(true);
        login.CommandLoad_Click();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("clear"));
    f.close();
    EXPECT_EQ(platform::LoadSecret(SQLLoad::SecretService(), SQLLoad::SecretAccount(u"old"_s, u"u"_s, u"db"_s)),
              std::optional<QString>(u"clear"_s));
}

TEST_F(LoginFileTest, UntickedWritesNothingAndOnlyLoginReportsCanLoad) {
    QFile::remove(SQLLoad::LoginFilePath());
    SQLLoad login;
    login.TextLoadPassword->setText(u"pw"_s);
    login.show();
    EXPECT_FALSE(login.CanLoad);
    login.CommandLoad_Click();
    EXPECT_TRUE(login.CanLoad);
    EXPECT_FALSE(QFile::exists(SQLLoad::LoginFilePath()));
    login.show();
    EXPECT_FALSE(login.CanLoad) << "each showing starts without a login";
    login.close();
    EXPECT_FALSE(login.CanLoad);
}

} // namespace
} // namespace qv::test
