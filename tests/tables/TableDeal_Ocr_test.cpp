// The table window's OCR source: the countdown and polling against a loopback server
// playing the recognition service, and the tables and workbooks built from a result.
#include "tables/TableDeal.h"

#include "automation/draw/Text.h"
#include "common/B_ADODB.h"
#include "common/B_StrFunctions.h"
#include "common/B_WebAPI.h"
#include "common/FlexGrid.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/ShellOpen.h"
#include "support/DrawDocumentFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedUi.h"
#include "tables/C_Table_Ocr.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Canned answer for every request on the token path; each handler returns it first so the client
// always gets past authentication and on to polling.
const char kToken[] = R"({"access_token":"24.tok","expires_in":2592000})";

// Two forms at 96 dpi; pixel figures chosen as whole millimetres (96 px = 25.4 mm).
QString twoForms() {
    // Builds one form with its header, footer and a 2 × 2 body whose second row is a single cell
    // spanning both columns. At 96 dpi each 96 px edge is 25.4 mm.
    auto form = [](const QString& header, const QString& footer, const QString& word) {
        return uR"({"header":[{"word":"%1"}],"footer":[{"word":"%2"}],"body":[
            {"row":[0],"column":[0],"word":"%3","location":{"top":0,"left":0,"width":96,"height":96}},
            {"row":[0],"column":[1],"word":"B","location":{"top":0,"left":96,"width":96,"height":96}},
            {"row":[1],"column":[0,1],"word":"C","location":{"top":96,"left":0,"width":192,"height":96}}]})"_s
            .arg(header, footer, word);
    };
    // Both forms have their own header, footer and first-cell words, so a test can tell which form
    // a drawn text or a grid cell came from.
    return u"{\"form_num\":2,\"forms\":["_s + form(u"表一"_s, u"尾一"_s, u"甲"_s) + u","_s +
           form(u"表二"_s, u"尾二"_s, u"乙"_s) + u"]}"_s;
}

class TableOcr : public DrawDocumentFixture {
protected:
    // Points the OCR host setting at the loopback server and stores a key pair so the form can ask
    // for a token. The shell-open hook records URLs instead of opening them, and the clock is
    // frozen at the base moment before the form is built.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(SetConfigValue(u"BaiduOcrHost"_s, server.baseUrl()));
        execSql(u"insert into OCR (BaiduApiKey, SecretKey) values ('k', 's')"_s);
        platform::SetShellOpenHook([this](const QUrl& url) {
            opened << url;
            return true;
        });
        setSeconds(0);
        form = new TableDeal;
    }
    // The form goes first, through its QPointer, which is null if a test already deleted it; then
    // the hooks, the clock and the registry go back to their defaults for the next test.
    void TearDown() override {
        delete form.data();
        platform::SetShellOpenHook({});
        SetClock({});
        ClearFormRegistry();
        DrawDocumentFixture::TearDown();
    }
    // Freezes the clock s seconds past one fixed moment, so a tick sees exactly that much time
    // since the start.
    void setSeconds(int s) {
        SetClock([s] { return QDateTime(QDate(2026, 12, 13), QTime(6, 30, 0)).addSecs(s); });
    }
    // Polls answer "running" until `ready` polls were made, then the result.
    void servePolls(int ready, const QByteArray& resultData = "{}") {
        // Every request other than a token request counts as a poll. With ready = 2, the first
        // poll makes polls 1 (< 2) and answers ret_code 2; the second makes it 2 and answers
        // ret_code 3. That answer embeds resultData as the result_data string, so the caller must
        // pass it already escaped for JSON.
        server.setHandler([this, ready, resultData](const HttpExchange& ex) {
            if (ex.path == "/oauth/2.0/token")
                return HttpAnswer::Json(kToken);
            if (++polls < ready)
                return HttpAnswer::Json(R"({"result":{"result_data":"","ret_code":2,"ret_msg":"running"}})");
            return HttpAnswer::Json(R"({"result":{"result_data":")" + resultData +
                                    R"(","ret_code":3,"ret_msg":"done"}})");
        });
    }
    // Counts only requests the server received on the result path, leaving token requests out.
    int pollRequests() const {
        int n = 0;
        for (const auto& ex : server.requests())
            n += ex.path.endsWith("get_request_result");
        return n;
    }
    // ShapeRange items are numbered from 1, hence the loop from 1 to Count.
    draw::ShapeRange shapesOfType(const QString& type) const {
        draw::ShapeRange out;
        const draw::ShapeRange all = pageShapes();
        for (int i = 1; i <= all.Count(); ++i)
            if (all.Item(i).TypeName() == type)
                out.Add(all.Item(i));
        return out;
    }

    LoopbackHttpServer server;
    QPointer<TableDeal> form;
    QList<QUrl> opened;
    // Number of non-token requests the handler has answered.
    int polls = 0;
};

} // namespace

// Traced: the label shows 5 minus the seconds elapsed until polling starts at second 5, where it
// stays at 1. With ready = 2, the poll at second 6 is the one that gets ret_code 3; the timer
// stops and the label clears.
TEST_F(TableOcr, CountdownThenPollUntilTheResult) {
    // The escaped quotes make result_data decode to the JSON text that TextJson must show below.
    servePolls(2, "{\\\"forms\\\":[]}");
    form->RequestID = u"r1"_s;
    form->Timer1->start(500);
    // This tick only records the start; it makes no request.
    form->Timer1_Timer(); // first tick: the start
    // (seconds after the start, label, polls so far, timer running)
    const struct {
        int s;
        const char16_t* label;
        int polls;
        bool running;
    } ticks[] = {{0, u"5", 0, true}, {1, u"4", 0, true}, {4, u"1", 0, true},
                 {5, u"1", 1, true}, {6, u"", 2, false}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.s);
        setSeconds(t.s);
        form->Timer1_Timer();
        EXPECT_EQ(form->TimeRemain->text(), QString::fromUtf16(t.label));
        EXPECT_EQ(pollRequests(), t.polls);
        EXPECT_EQ(form->Timer1->isActive(), t.running);
    }
    EXPECT_EQ(form->TextJson->toPlainText(), u"{\"forms\":[]}"_s);
    EXPECT_TRUE(form->CommandCreateTableFromJson->isEnabled());
    EXPECT_TRUE(form->CommandCreateExcelFromJson->isEnabled());
    EXPECT_EQ(takeNotices(), QStringList{u"表格识别成功！\r\n点击按钮创建到CDR或Excel中！"_s});
}

// With ready = 1 the very first poll is answered as done, so one request is enough to stop the
// timer.
TEST_F(TableOcr, AResultReadyAtTheFifthSecondIsShownAtTheFirstPoll) {
    servePolls(1, "{}");
    form->RequestID = u"r1"_s;
    form->Timer1->start(500);
    form->Timer1_Timer();
    setSeconds(5);
    form->Timer1_Timer();
    EXPECT_EQ(pollRequests(), 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->TextJson->toPlainText(), u"{}"_s);
    takeNotices();
}

// The result never comes. The label is written only during the countdown, so the 2 set at second 3
// stays through the polls at seconds 5 and 30. The tick at 31 stops the timer without polling,
// which makes two polls in all.
TEST_F(TableOcr, NoResultByTheThirtiethSecondTimesOut) {
    servePolls(1000);
    form->RequestID = u"r1"_s;
    form->Timer1->start(500);
    form->Timer1_Timer();
    setSeconds(3);
    form->Timer1_Timer();
    for (int s : {5, 30}) {
        setSeconds(s);
        form->Timer1_Timer();
    }
    EXPECT_TRUE(form->Timer1->isActive());
    setSeconds(31);
    form->Timer1_Timer();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->TimeRemain->text(), u"2"_s); // keeps its last figure
    EXPECT_EQ(pollRequests(), 2);
    EXPECT_EQ(takeNotices(), QStringList{u"请求超时，表格未识别成功!"_s});
    EXPECT_FALSE(form->CommandCreateTableFromJson->isEnabled());
}

// With RequestID empty, the first tick stops the timer before any request, token included.
TEST_F(TableOcr, NoRequestIdStopsTheTimer) {
    form->Timer1->start(500);
    form->Timer1_Timer();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(server.requests().empty());
}

// autoOk dismisses the error box, so the tick returns; the timer stays on for the next poll.
TEST_F(TableOcr, AServiceErrorIsShownAndPollingGoesOn) {
    ui->autoOk = true;
    server.setHandler([](const HttpExchange& ex) {
        if (ex.path == "/oauth/2.0/token")
            return HttpAnswer::Json(kToken);
        return HttpAnswer::Json(R"({"error_code":282000,"error_msg":"internal error"})");
    });
    form->RequestID = u"r1"_s;
    form->Timer1->start(500);
    form->Timer1_Timer();
    setSeconds(5);
    form->Timer1_Timer();
    EXPECT_FALSE(ui->messages().isEmpty());
    EXPECT_TRUE(form->Timer1->isActive());
}

// The client waits with the event loop running, so the timer's own ticks arrive during
// a slow answer: they must not start a second poll.
TEST_F(TableOcr, ADelayedAnswerKeepsOnePollInFlight) {
    server.setHandler([this](const HttpExchange& ex) {
        if (ex.path == "/oauth/2.0/token")
            return HttpAnswer::Json(kToken);
        ++polls;
        HttpAnswer a = HttpAnswer::Json(R"({"result":{"result_data":"","ret_code":2}})");
        a.delayMs = 400;
        return a;
    });
    form->RequestID = u"r1"_s;
    // The start tick runs before the timer is started, so only the polling tick at second 5 can
    // see nested ticks arriving every 20 ms during the 400 ms wait.
    form->Timer1_Timer();
    setSeconds(5);
    form->Timer1->start(20);
    form->Timer1_Timer();
    // Stopped before the count, so no tick after the poll returns can add one.
    form->Timer1->stop();
    EXPECT_EQ(polls, 1);
}

// The registered factory swaps the capture window for a plain widget with empty Method and FName
// properties that the click has to fill. The click must also stop the timer and clear the start
// time, the old result and the create button.
TEST_F(TableOcr, CaptureStartResetsTheSourceAndHandsOverMethodAndFile) {
    form->TextJson->setPlainText(u"old"_s);
    form->CommandCreateTableFromJson->setEnabled(true);
    form->Timer1->start(500);
    QPointer<QWidget> capture;
    RegisterFormFactory(u"ScreenCapture"_s, [&] {
        auto* w = new QWidget;
        w->setProperty("Method", QString());
        w->setProperty("FName", QString());
        capture = w;
        return w;
    });
    form->CmdTableOCR_Click();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->StartT.isValid());
    EXPECT_FALSE(form->CommandCreateTableFromJson->isEnabled());
    EXPECT_TRUE(form->TextJson->toPlainText().isEmpty());
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->isVisible());
    EXPECT_EQ(capture->property("Method").toString(), u"TableOCR"_s);
    EXPECT_EQ(capture->property("FName").toString(),
              pathOf(u"OCR/OCR"_s) + QString::number(GetUnixTime()) + u".jpg"_s);
    EXPECT_TRUE(QFileInfo(pathOf(u"OCR"_s)).isDir());
    delete capture.data();
}

// Kind 1 makes one native table per form; kind 2 makes groups, four in all for the two forms. In
// both kinds there is one header text and one footer text per form. Every text shares the same
// left edge and the same two baselines, so both forms land at the same spot. Clearing the page
// first keeps one kind's shapes out of the other's counts.
TEST_F(TableOcr, TwoFormsBecomeTwoTablesWithHeadersAndFooters) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        pageShapes().Delete();
        OcrJsonToCDRTables(twoForms(), kind);
        const draw::ShapeRange texts = shapesOfType(u"text:artistic"_s);
        ASSERT_EQ(texts.Count(), 4);
        const draw::ShapeRange tables =
            shapesOfType(kind == 1 ? u"plugin:Table"_s : u"group"_s);
        EXPECT_EQ(tables.Count(), kind == 1 ? 2 : 4); // kind 2: rectangles and lines per form
        // Each header sits on its table's top edge (baseline), each footer on its bottom.
        for (int i = 1; i <= texts.Count(); ++i) {
            const draw::Shape t = texts.Item(i);
            const QString story = t.Text().Story().Text();
            const bool header = story.startsWith(u"表"_s);
            EXPECT_TRUE(header || story.startsWith(u"尾"_s)) << story.toStdString();
            // Lines: columns -51, -25.6, 0 (right edge 25 + 26 mm); rows 0, -25.4, -50.
            EXPECT_NEAR(t.LeftX(), -51, 1.0);
            EXPECT_NEAR(t.BottomY(), header ? 0 : -50, 1.5);
        }
        if (kind == 1) {
            const draw::Shape table = tables.Item(1);
            EXPECT_NEAR(table.SizeHeight(), 50, 1e-6);
            EXPECT_EQ(table.Custom().Cell(1, 1).TextShape().Text().Story().Text().isEmpty(), false);
        }
    }
}

TEST_F(TableOcr, ResultsThatAreNotFormListsBuildNothing) {
    // A top-level array, forms as an object, text that is not JSON, and a form count of 0 with no
    // list: each must draw nothing and return an empty file list.
    for (const QString& text : {u"[1,2]"_s, u"{\"forms\":{}}"_s, u"not json"_s, u"{\"form_num\":0}"_s}) {
        OcrJsonToCDRTables(text, 1);
        QString folder;
        EXPECT_EQ(OcrJsonToExcelFiles(text, form->FlexTable, folder), QString());
    }
    EXPECT_EQ(pageShapes().Count(), 0);
}

TEST_F(TableOcr, AMalformedFormEndsTheBuildWithTheGroupsClosed) {
    // Puts a form with only an empty body ahead of the two valid ones, so the build meets it
    // first.
    const QString text = twoForms().replace(u"\"forms\":["_s, u"\"forms\":[{\"body\":[]},"_s);
    form->TextJson->setPlainText(text);
    ui->autoOk = true;
    // RunDoor must report false for the click, yet the undo group is closed and no shape is left
    // behind.
    EXPECT_FALSE(platform::RunDoor(u"x"_s, [&] { form->CommandCreateTableFromJson_Click(); }));
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(pageShapes().Count(), 0);
}

// One workbook per form is written to the Table folder. The second form's file is named with the
// time string and gets no suffix, while the other gets -2; sorted by name, the -2 file comes first
// because '-' sorts before '.'.
TEST_F(TableOcr, TwoFormsBecomeTwoWorkbooksAndTheGridKeepsTheLast) {
    ui->autoOk = true;
    form->TextJson->setPlainText(twoForms());
    form->CommandCreateExcelFromJson_Click();
    const QStringList files = QDir(pathOf(u"Table"_s)).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], GetTimeString() + u"-2.xlsx"_s);
    EXPECT_EQ(files[1], GetTimeString() + u".xlsx"_s);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"已经输出Excel文件:\r\n"_s));
    // Two line breaks: the one after the message's prefix and the one between the two file names.
    EXPECT_EQ(ui->messages()[0].count(u"\r\n"_s), 2);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(pathOf(u"Table"_s))});
    // The grid: two rows of the form and the footer's row; the header in the header row.
    EXPECT_EQ(form->FlexTable->Rows(), 4);
    EXPECT_EQ(form->FlexTable->CellText(0, 1), u"表二"_s);
    EXPECT_EQ(form->FlexTable->CellText(1, 1), u"乙"_s);
    EXPECT_EQ(form->FlexTable->CellText(3, 1), u"尾二"_s);
}

// A result of blank space writes no file and shows no message, but the folder is still opened
// once.
TEST_F(TableOcr, AnEmptyResultShowsNoMessageButOpensTheFolder) {
    form->TextJson->setPlainText(u"  \n"_s);
    form->CommandCreateExcelFromJson_Click();
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(opened.size(), 1);
}
