#pragma once
// The order tests' fixture: a drawing document, a program folder whose settings name the
// PostgreSQL ODBC driver, and the private order database with an empty order table.
#include "output/OrderDatabase.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "output/SQLLoad.h"
#include "support/DrawDocumentFixture.h"
#include "support/OrderTestServer.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

namespace qv::test {

class OrderDbFixture : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        QString why;
        server = StartOrderTestServer(&why);
        if (!server)
            GTEST_SKIP() << "no private PostgreSQL: " << why.toStdString();
        execSql(QStringLiteral("update Config set ConfigValue=? where Description='OrderDatabaseDriver'"),
                {OrderTestDriver()});
        ASSERT_TRUE(OrderTestSql(QStringLiteral("delete from tabDIYTable186")));
        CloseSqlConnection();
        SQLConnected = false;
    }
    void TearDown() override {
        CloseSqlConnection();
        SQLConnected = false;
        OrderFrame::RunModal = [](QDialog& d) { d.exec(); };
        DrawDocumentFixture::TearDown();
    }

    // Fills the login window with the server's values and presses "登陆" in it; the
    // picker, when shown, goes to `picker`.
    void scriptLogin(std::function<void(OutputProduct&)> picker = {}) {
        OrderFrame::RunModal = [this, picker](QDialog& d) {
            if (auto* login = qobject_cast<SQLLoad*>(&d)) {
                login->ComboSQLServerName->setEditText(server->Host);
                login->TextLoadName->setText(server->User);
                login->TextLoadPassword->setText(server->Password);
                login->ComboDName->setEditText(server->Database);
                login->CommandLoad_Click();
            } else if (auto* p = qobject_cast<OutputProduct*>(&d)) {
                if (picker)
                    picker(*p);
            }
        };
    }

    // The data row of a list whose column with field `field` shows `text`; -1 when none.
    static int rowOf(const FlexGrid& g, const QString& field, const QString& text) {
        const int col = FindFieldColumn(g, field);
        for (int r = 1; r < g.Rows(); ++r)
            if (g.CellText(r, col) == text)
                return r;
        return -1;
    }

    const OrderTestServer* server = nullptr;
};

} // namespace qv::test
