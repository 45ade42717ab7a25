#pragma once
// The login window of the order database, "登录信息": server, user, password and database,
// the search for servers and databases, and the login file LoadSQLInfo.ini in the program
// folder that proposes the last values.
//
// The export window's login button shows it modally and reads CanLoad afterwards: True
// only when "登陆" was pressed in that showing; the four login texts are then set.
//
// The login file keeps four lines (server, user, password, database); the password line
// is written empty and the password goes to the secret store (platform/SecretStore.h)
// under the service "订单数据库" and the account user@server/database. A file from before
// with a password on line 3 still fills the box; the next save moves it to the store.
// The file is written with mode 0600.
//
// Unlike the older program, the window does not end the program when another copy runs:
// whether a second copy may start is the start-up's business (docs/order-database.md).
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class SQLLoad : public QDialog {
    Q_OBJECT
public:
    explicit SQLLoad(QWidget* parent = nullptr);

    QComboBox* ComboSQLServerName = nullptr; // "服务器名或IP："
    QLineEdit* TextLoadName = nullptr;       // "用户名："
    QLineEdit* TextLoadPassword = nullptr;   // "口令：", masked
    QComboBox* ComboDName = nullptr;         // "数据库名："
    QCheckBox* Check1 = nullptr;             // "保存登录信息为默认"
    QPushButton* CommandServerList = nullptr; // "搜索服务器"
    QPushButton* CommandFindData = nullptr;   // "搜索数据库"
    QPushButton* CommandLoad = nullptr;       // "登陆"

    bool CanLoad = false;

    // Fills the boxes from the login file, or proposes the computer's name as server.
    void LoadSQLSet();
    // With Check1 ticked, writes the login file anew and keeps the password in the store.
    void SaveSQLSet();
    // The SQL servers that answer on the network into the server box's list.
    void SQLServerList();
    // The databases of the server in the box into the database box's list.
    void SQL_DataName();

    void CommandFindData_Click();
    void CommandLoad_Click();

    // The login file's path and the password's name in the secret store.
    static QString LoginFilePath();
    static QString SecretService();
    static QString SecretAccount(const QString& Server, const QString& User, const QString& Database);

    // How long the server search waits for answers, in milliseconds.
    static inline int ServerSearchWaitMs = 2000;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace qv
