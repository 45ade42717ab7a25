/*
 * A login dialog for the order database. It prefills server, user, password and database from a
 * four-line file in the program folder and the platform secret store. It can search the network
 * for servers and list a server's databases over ODBC. On "登陆" it saves the settings when the box
 * is checked, copies the fields into SQLServerName, SQLUserName, SQLPassword and SQLDatabaseName,
 * and sets CanLoad, which is reset on each showing so callers can tell a login from a dismissal.
 */
#include "output/SQLLoad.h"

#include "host/OpenForms.h"
#include "output/OrderDatabase.h"
#include "output/OrderDialect.h"
#include "output/SqlServerDiscovery.h"
#include "platform/SecretStore.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/StrayExit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace qv {

SQLLoad::SQLLoad(QWidget* parent) : QDialog(parent) {
    setObjectName(u"SQLLoad"_s);
    setWindowTitle(u"登录信息"_s);
    // The dialog is not deleted on close, so the caller can still read the copied fields after
    // accept.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* grid = new QGridLayout(this);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    ComboSQLServerName = new QComboBox(this);
    ComboSQLServerName->setObjectName(u"ComboSQLServerName"_s);
    ComboSQLServerName->setEditable(true);
    TextLoadName = new QLineEdit(this);
    TextLoadName->setObjectName(u"TextLoadName"_s);
    TextLoadPassword = new QLineEdit(this);
    TextLoadPassword->setObjectName(u"TextLoadPassword"_s);
    TextLoadPassword->setEchoMode(QLineEdit::Password);
    ComboDName = new QComboBox(this);
    ComboDName->setObjectName(u"ComboDName"_s);
    ComboDName->setEditable(true);
    Check1 = new QCheckBox(u"保存登录信息为默认"_s, this);
    Check1->setObjectName(u"Check1"_s);
    CommandServerList = new QPushButton(u"搜索服务器"_s, this);
    CommandServerList->setObjectName(u"CommandServerList"_s);
    CommandFindData = new QPushButton(u"搜索数据库"_s, this);
    CommandFindData->setObjectName(u"CommandFindData"_s);
    CommandLoad = new QPushButton(u"登陆"_s, this);
    CommandLoad->setObjectName(u"CommandLoad"_s);
    CommandLoad->setDefault(true);

    grid->addWidget(label(u"服务器名或IP："_s), 0, 0);
    grid->addWidget(ComboSQLServerName, 0, 1);
    grid->addWidget(CommandServerList, 0, 2);
    grid->addWidget(label(u"用户名："_s), 1, 0);
    grid->addWidget(TextLoadName, 1, 1);
    grid->addWidget(label(u"口令："_s), 2, 0);
    grid->addWidget(TextLoadPassword, 2, 1);
    grid->addWidget(label(u"数据库名："_s), 3, 0);
    grid->addWidget(ComboDName, 3, 1);
    grid->addWidget(CommandFindData, 3, 2);
    grid->addWidget(Check1, 4, 0, 1, 2);
    grid->addWidget(CommandLoad, 4, 2);

    connect(CommandServerList, &QPushButton::clicked, this, [this] { SQLServerList(); });
    connect(CommandFindData, &QPushButton::clicked, this, [this] { CommandFindData_Click(); });
    connect(CommandLoad, &QPushButton::clicked, this, [this] { CommandLoad_Click(); });

    // The prefill happens once, at construction, not on each showing.
    LoadSQLSet();
    SetFormTopMost(this, true);
}

void SQLLoad::showEvent(QShowEvent* e) {
    // Only "登陆" in this showing makes it True.
    CanLoad = false;
    QDialog::showEvent(e);
}

QString SQLLoad::LoginFilePath() { return platform::ProgramFolder() + u"/LoadSQLInfo.ini"_s; }

QString SQLLoad::SecretService() { return u"订单数据库"_s; }

QString SQLLoad::SecretAccount(const QString& Server, const QString& User, const QString& Database) {
    // For example, server "srv", user "sa" and database "Orders" give "sa@srv/Orders", so one user
    // keeps a separate password per server and database.
    return User + u'@' + Server + u'/' + Database;
}

void SQLLoad::LoadSQLSet() {
    QFile file(LoginFilePath());
    if (!file.exists()) {
        // With no file yet, the server box is prefilled with this computer's name.
        ComboSQLServerName->setEditText(GetComputerNameString());
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return; // errors while reading are passed over
    // The lines are server, user, password, database. Trimming also drops the "\r" that the saved
    // "\r\n" endings leave after splitting at "\n", and missing lines stay "".
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QString values[4];
    for (int i = 0; i < 4 && i < lines.size(); ++i)
        values[i] = lines[i].trimmed();
    ComboSQLServerName->setEditText(values[0]);
    TextLoadName->setText(values[1]);
    ComboDName->setEditText(values[3]);
    if (!values[2].isEmpty()) {
        // A file written before the store kept passwords.
        TextLoadPassword->setText(values[2]);
        return;
    }
    if (values[0].isEmpty() && values[1].isEmpty())
        return;
    // The secret is looked up under the same server, user and database texts that SaveSQLSet
    // stores it under.
    if (const auto secret = platform::LoadSecret(SecretService(), SecretAccount(values[0], values[1], values[3])))
        TextLoadPassword->setText(*secret);
}

void SQLLoad::SaveSQLSet() {
    // When unchecked, neither the file nor the stored password is touched.
    if (!Check1->isChecked())
        return;
    const QString server = ComboSQLServerName->currentText();
    const QString user = TextLoadName->text();
    const QString database = ComboDName->currentText();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(LoginFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The password line stays empty: the password is kept by the secret store.
    const QString text = server + u"\r\n"_s + user + u"\r\n"_s + u"\r\n"_s + database + u"\r\n"_s;
    file.write(text.toUtf8());
    // A failed commit also skips the secret store.
    if (!file.commit())
        return;
    // Permissions are set again on the final path after the commit.
    QFile::setPermissions(LoginFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString account = SecretAccount(server, user, database);
    // An empty password removes any stored one for this account rather than storing "".
    if (TextLoadPassword->text().isEmpty())
        platform::RemoveSecret(SecretService(), account);
    else
        platform::SaveSecret(SecretService(), account, TextLoadPassword->text());
}

void SQLLoad::SQLServerList() {
    // The dialog is disabled while DiscoverSqlServers runs with ServerSearchWaitMs, and is
    // re-enabled on every outcome.
    setEnabled(false);
    QStringList names;
    QString error;
    const bool sent = DiscoverSqlServers(SqlServerBrowseAddress(), ServerSearchWaitMs, names, error);
    if (!sent) {
        // When DiscoverSqlServers returns false, the failure is shown as code -1 with its error
        // text, and the server list is kept.
        platform::ui().MsgBox(u"错误代码："_s + u"-1"_s + u"\r\n"_s + error);
    } else if (names.isEmpty()) {
        platform::ui().MsgBox(u"没有找到数据库服务器，如果您知道服务器名可手工输入。"_s);
    } else {
        // Found names replace the list, and the first is selected.
        ComboSQLServerName->clear();
        ComboSQLServerName->addItems(names);
        ComboSQLServerName->setCurrentIndex(0);
    }
    setEnabled(true);
}

void SQLLoad::CommandFindData_Click() {
    if (ComboSQLServerName->currentText().isEmpty()) {
        platform::ui().MsgBox(u"没有指定服务器名，请搜索或输入服务器名。"_s, platform::vbInformation, u"提示"_s);
        return;
    }
    SQL_DataName();
}

void SQLLoad::SQL_DataName() {
    // The list is cleared first, so a failure leaves it empty.
    ComboDName->clear();
    const QString driver = OrderOdbcDriver();
    const OrderDialect& dialect = DialectForDriver(driver);
    const QString name = u"qv_order_database_list"_s;
    QSqlError failure;
    QStringList databases;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name);
        // Connects to the dialect's MasterDatabase with the dialog's current server, user and
        // password, not the saved ones.
        db.setDatabaseName(BuildOdbcConnectionString(driver, ComboSQLServerName->currentText(), dialect.MasterDatabase,
                                                     TextLoadName->text(), TextLoadPassword->text()));
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=15"_s);
        if (!db.open()) {
            failure = db.lastError();
        } else {
            platform::OutsideRuntimeStarted();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // A failed exec records its error, and next() then yields no rows.
            if (!q.exec(dialect.DatabaseListSql))
                failure = q.lastError();
            while (q.next())
                databases << q.value(0).toString();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // An open or query error is shown, and the database list stays empty.
    if (failure.isValid()) {
        ShowOrderError(failure);
        return;
    }
    ComboDName->addItems(databases);
    if (!databases.isEmpty())
        ComboDName->setCurrentIndex(0);
}

void SQLLoad::CommandLoad_Click() {
    // SaveSQLSet returns silently on any failure, so the login goes ahead whether or not the
    // settings were saved.
    SaveSQLSet();
    SQLServerName = ComboSQLServerName->currentText();
    SQLUserName = TextLoadName->text();
    SQLPassword = TextLoadPassword->text();
    SQLDatabaseName = ComboDName->currentText();
    CanLoad = true;
    accept();
}

} // namespace qv
