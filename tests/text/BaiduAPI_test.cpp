// The OCR, translation and pinyin window driven as a user drives it, with a loopback
// server standing in for the web services and the drawing host in process.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/draw/Window.h"
#include "common/B_ADODB.h"
#include "common/B_WebAPI.h"
#include "common/PinYin.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/SecretStore.h"
#include "platform/ShellOpen.h"
#include "platform/core/ProgramFolder.h"
#include "support/DrawDocumentFixture.h"
#include "support/LoopbackHttpServer.h"
#include "text/BaiduAPI.h"
#include "text/Registration.h"
#include "text/TextWebService.h"
#include "text/clsHZPinyin.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace qv;
using test::HttpAnswer;
using test::HttpExchange;

namespace {
// Every literal that reaches a widget, the config or the database goes through this helper, so the
// Chinese texts are read as UTF-8.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// serveOcr answers every request on the token path with this body, and answers every other path
// with the recognition answer.
const char kToken[] = R"({"expires_in":2592000,"access_token":"24.tok.1"})";

// A stand-in interface that knows no syllable.
class NoSyllables : public PinyinLanguageInterface {
public:
    // An empty syllable for each character makes clsHZPinyin go on to the web page, as
    // PinyinFallsBackToThePageThenTheTable expects.
    QString Syllable(const QString&) override { return {}; }
};

// Each test gets a new BaiduAPI window whose web hosts all point at one loopback server, with
// short timeouts. The static hooks that tests set are process-wide, so TearDown clears them again.
class BaiduAPIWindow : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        // The base fixture runs first because it provides doc, layer and the config helpers used
        // below.
        DrawDocumentFixture::SetUp();
        // If the server did not bind, every host row would point nowhere, so the test stops here.
        ASSERT_TRUE(server.isListening());
        // The six host rows all get the same base URL, so the server's handler tells requests
        // apart by path alone.
        for (const char* row : {"BaiduOcrHost", "BaiduTransHost", "AicibaHost", "YoudaoHost", "PinyinApiHost",
                                "PinyinPageHost"})
            ASSERT_TRUE(SetConfigValue(S(row), server.baseUrl()));
        // These rows let the translation routes find their settings, and
        // ARouteWithoutItsSettingsSaysWhichAreEmpty empties some of them. No Youdao row is written
        // here.
        SetConfigValue(S("BaiduTransAppId"), S("20240101000000001"));
        SetConfigValue(S("BaiduTransSalt"), S("1435660288"));
        SetConfigValue(S("BaiduTransSecretKey"), S("test_secret_key_0001"));
        SetConfigValue(S("AicibaKey"), S("0123456789ABCDEF0123456789ABCDEF"));
        // The short limits keep the silent-server case in AServerThatDoesNotAnswerLeavesTheBox
        // brief. TearDown puts the longer values back.
        TextWebConnectTimeoutMs = 1500;
        TextWebTotalTimeoutMs = 3000;
        doc.SetUnit(3);
        w = new BaiduAPI;
    }
    void TearDown() override {
        // w is a QPointer, so it is already null when a test has deleted the window itself.
        // Deleting null then does nothing.
        delete w.data();
        // A capture hook left set would capture this fixture and run against it after it is
        // destroyed, so it is cleared here.
        BaiduAPI::ShowCapture = nullptr;
        clsHZPinyin::CreateInterface = nullptr;
        platform::SetShellOpenHook(nullptr);
        TextWebConnectTimeoutMs = 15000;
        TextWebTotalTimeoutMs = 30000;
        // The clipboard is shared by the whole process. Clearing it keeps one test's picture or
        // text from feeding the next clipboard OCR click.
        QGuiApplication::clipboard()->clear();
        DrawDocumentFixture::TearDown();
    }
    // The capture window's stand-in: writes a picture to FName unless abandoned.
    void captureWrites(int width, int height) {
        // The hook replaces showing the capture window. It records the method it was given and
        // saves a white JPEG of the requested size to the given path, and the window then sends
        // that file. With 64 by 48, PictureWidth and PictureHeight later read 64 and 48.
        BaiduAPI::ShowCapture = [this, width, height](const QString& method, const QString& file) {
            captureMethod = method;
            QImage picture(width, height, QImage::Format_RGB32);
            picture.fill(Qt::white);
            picture.save(file, "JPG");
        };
    }
    // OCR: a token for token requests, `answer` for the recognition.
    void serveOcr(const QByteArray& answer) {
        // Stores an account row so that the OCR click has a key and a secret to use.
        execSql(S("insert into OCR (BaiduApiKey, SecretKey) values (?, ?)"), {S("key"), S("secret")});
        server.setHandler([answer](const HttpExchange& ex) {
            // Only the path decides the answer, so every recognition request gets `answer`
            // whatever its body.
            return ex.path == "/oauth/2.0/token" ? HttpAnswer::Json(kToken) : HttpAnswer::Json(answer);
        });
    }
    // Walks the request log from newest to oldest, skipping token requests. Returns the latest
    // recognition request, or null if none was sent.
    const HttpExchange* lastRecognition() const {
        for (auto it = server.requests().rbegin(); it != server.requests().rend(); ++it)
            if (it->path != "/oauth/2.0/token")
                return &*it;
        return nullptr;
    }
    // SavingTheAccount uses this count to check that saving the same key twice keeps one row.
    int rows(const QString& key) {
        return queryValue(S("select count(*) from OCR where BaiduApiKey = ?"), {key}).toInt();
    }

    test::LoopbackHttpServer server;
    // Guarded pointer: it becomes null when a test deletes the window.
    QPointer<BaiduAPI> w;
    // Filled by captureWrites' hook with the method name the window passed to it.
    QString captureMethod;
};
} // namespace

TEST_F(BaiduAPIWindow, OpensWithItsControlsAndDefaults) {
    EXPECT_EQ(w->windowTitle(), S("翻译OCR"));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(OpenFormList.contains(S("BaiduAPI")));
    EXPECT_EQ(w->ComboLAN->count(), 10);
    EXPECT_EQ(w->ComboLAN->currentText(), S("中英文混合"));
    EXPECT_FALSE(w->ComboLAN->isEditable());
    EXPECT_EQ(w->TransMethod->currentText(), S("百度"));
    EXPECT_EQ(w->TransMethod->count(), 2);
    EXPECT_TRUE(w->TransMethod->isEditable());
    EXPECT_EQ(w->ToneType->currentText(), S("无声调"));
    EXPECT_FALSE(w->CheckFirstChar->isChecked());
    EXPECT_TRUE(w->UCaseType[2]->isChecked());
    EXPECT_EQ(w->APICaseType->currentText(), S("大写"));
    EXPECT_EQ(w->APIToneType->currentText(), S("无声调"));
    EXPECT_EQ(w->APIvcharType->currentText(), S("ü"));
    EXPECT_TRUE(w->FrameAPI->isHidden());
    EXPECT_TRUE(w->OCRPosToCDR->isHidden());
    EXPECT_FALSE(w->CheckPosition->isChecked());
    EXPECT_FALSE(w->CheckTextScale->isChecked());
    EXPECT_EQ(w->Command1->text(), S("》"));
    EXPECT_TRUE(w->TextApiKey->text().isEmpty());
    EXPECT_TRUE(w->SecretKey->text().isEmpty());
    EXPECT_EQ(w->SecretKey->echoMode(), QLineEdit::Password);
    // UseAPI starts off; only holding Ctrl in the text box turns it on.
    EXPECT_FALSE(w->UseAPI);

    // Five of the ten languages are checked against the code that LanguageCode returns for the
    // current combo text.
    struct Code {
        const char* text;
        const char* code;
    } codes[] = {{"中英文混合", "CHN_ENG"}, {"德语", "GER"}, {"葡萄牙语", "POR"}, {"俄语", "RUS"}, {"日语", "JAP"}};
    for (const Code& c : codes) {
        w->ComboLAN->setCurrentText(S(c.text));
        EXPECT_EQ(w->LanguageCode(), S(c.code)) << c.text;
    }

    // Each click flips the arrow and FrameAccount's visibility, so two clicks return to the
    // starting state.
    w->Command1_Click();
    EXPECT_EQ(w->Command1->text(), S("《"));
    EXPECT_FALSE(w->FrameAccount->isHidden());
    w->Command1_Click();
    EXPECT_EQ(w->Command1->text(), S("》"));
    EXPECT_TRUE(w->FrameAccount->isHidden());
}

TEST_F(BaiduAPIWindow, CaptureOcrPlainAndWithPositions) {
    // Two recognised lines with locations. Plain mode joins their words with CR LF, and position
    // mode keeps the whole JSON.
    serveOcr(R"({"log_id":1,"words_result_num":2,"words_result":[{"words":"第一行","location":{"top":1,"left":2,"width":30,"height":4}},{"words":"second","location":{"top":9,"left":2,"width":30,"height":4}}]})");
    captureWrites(64, 48);
    // The chosen language reaches the request body as language_type=GER, checked further down.
    w->ComboLAN->setCurrentText(S("德语"));
    // The box's old text is replaced by the result, and the clipboard text is gone after the
    // recognition.
    w->SetBoxText(S("old"));
    QGuiApplication::clipboard()->setText(S("on the clipboard"));
    w->CommandOCR_Click(0);
    EXPECT_EQ(captureMethod, S("BaiduOCR"));
    EXPECT_EQ(w->BoxText(), S("第一行\r\nsecond"));
    ASSERT_NE(lastRecognition(), nullptr);
    EXPECT_TRUE(lastRecognition()->body.contains("language_type=GER"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // Each capture leaves one OCR*.jpg in the OCR work folder; after one click there is exactly
    // one.
    const QStringList files = QDir(platform::WorkFolderPath(S("OCR"))).entryList({S("OCR*.jpg")}, QDir::Files);
    EXPECT_EQ(files.size(), 1);

    // Position mode hides the text frame and disables pinyin and translation; the next result goes
    // to JsonStrPosition, not to the box.
    w->CheckPosition->setChecked(true);
    w->CheckPosition_Click();
    EXPECT_TRUE(w->FrameText->isHidden());
    EXPECT_FALSE(w->pinyin->isEnabled());
    EXPECT_FALSE(w->TranslateCLK->isEnabled());
    w->CommandOCR_Click(0);
    EXPECT_TRUE(w->JsonStrPosition.contains(S("words_result_num")));
    // The picture size is read from the saved 64 by 48 image. Placing uses it to scale the
    // locations onto the dragged area.
    EXPECT_EQ(w->PictureWidth, 64);
    EXPECT_EQ(w->PictureHeight, 48);
    EXPECT_TRUE(w->FrameText->isHidden());
    EXPECT_FALSE(w->OCRPosToCDR->isHidden());

    // Closing the window empties the OCR folder.
    delete w.data();
    // Deleting the window also removes its name from OpenFormList, and it leaves w null for
    // TearDown.
    EXPECT_TRUE(QDir(platform::WorkFolderPath(S("OCR"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(OpenFormList.contains(S("BaiduAPI")));
}

TEST_F(BaiduAPIWindow, AbandonedCaptureAndEmptyClipboardDoNothing) {
    serveOcr(R"({"words_result":[{"words":"x"}]})");
    // A hook that writes no file is an abandoned capture. Nothing is sent, not even a token
    // request, and the box keeps its text.
    BaiduAPI::ShowCapture = [](const QString&, const QString&) {};
    w->SetBoxText(S("kept"));
    w->CommandOCR_Click(0);
    // Mode 1 reads the clipboard. With the clipboard empty, the only effect is the notice taken
    // below.
    QGuiApplication::clipboard()->clear();
    w->CommandOCR_Click(1);
    EXPECT_EQ(w->BoxText(), S("kept"));
    // The empty request log covers both clicks.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(takeNotices(), QStringList{S("剪贴板中没有图片！")});

    // The clipboard's picture is recognised.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Clipboard mode needs no capture hook; the 20 by 10 picture is sent directly and its word
    // replaces the box.
    QGuiApplication::clipboard()->setImage(picture);
    w->CommandOCR_Click(1);
    EXPECT_EQ(w->BoxText(), S("x"));
}

TEST_F(BaiduAPIWindow, WithoutACaptureWindowTheUserIsTold) {
    // With no factory registered and no ShowCapture hook, mode 0 has no capture window. The click
    // shows one message naming 截图.
    ClearFormRegistry();
    w->CommandOCR_Click(0);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(S("截图")));

    // A registered capture window gets its Method and FName and runs modally: a dialog
    // in its own loop, any other window until it closes.
    RegisterFormFactory(S("ScreenCapture"), [] {
        auto* d = new QDialog;
        QTimer::singleShot(0, d, [d] { d->accept(); });
        return d;
    });
    w->CommandOCR_Click(0);
    // The form stays loaded after it closes, so its Method and FName properties can still be read.
    // The test deletes it itself.
    QWidget* capture = LoadedForm(S("ScreenCapture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->property("Method").toString(), S("BaiduOCR"));
    EXPECT_TRUE(capture->property("FName").toString().endsWith(S(".jpg")));
    delete capture;
    ClearFormRegistry();

    serveOcr(R"({"words_result":[{"words":"captured"}]})");
    // A plain widget is not a dialog, so the click waits until it closes. That happens 20 ms
    // later, after it has saved a red picture to FName, and WA_DeleteOnClose frees it.
    RegisterFormFactory(S("ScreenCapture"), [] {
        auto* overlay = new QWidget;
        overlay->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(20, overlay, [overlay] {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(Qt::red);
            picture.save(overlay->property("FName").toString(), "JPG");
            overlay->close();
        });
        return overlay;
    });
    w->CommandOCR_Click(0);
    // The served word reaches the box only if the window read the file after the overlay closed.
    EXPECT_EQ(w->BoxText(), S("captured"));
    ClearFormRegistry();
}

TEST_F(BaiduAPIWindow, PlacingThePositionedLines) {
    // Two lines in a 100 by 100 picture: AB at the top-left, CD starting at the centre, each half
    // the width and a tenth of the height.
    const QString json = S(R"({"words_result_num":2,"words_result":[{"words":"AB","location":{"top":0,"left":0,"width":50,"height":10}},{"words":"CD","location":{"top":50,"left":50,"width":50,"height":10}}]})");
    // These sizes are the scale between picture pixels and the dragged area.
    w->PictureWidth = 100;
    w->PictureHeight = 100;
    // Nothing to place: the click does nothing.
    w->OCRPosToCDR_Click();
    EXPECT_EQ(pageShapes().Count(), 0);

    w->JsonStrPosition = json;
    // The area 110,20 to 10,120 spans x 10 to 110 and y 20 to 120. AB at picture 0,0 lands at the
    // area's left and top, so the selection starts at x 10 and top 120.
    input->area(110, 20, 10, 120); // any corner order
    w->OCRPosToCDR_Click();
    const draw::ShapeRange placed = pageShapes();
    ASSERT_EQ(placed.Count(), 2);
    // Both placed texts are left selected.
    const draw::ShapeRange selected = doc.SelectionRange();
    EXPECT_EQ(selected.Count(), 2);
    EXPECT_NEAR(selected.LeftX(), 10, 1e-6);
    EXPECT_NEAR(selected.TopY(), 120, 1e-6);
    // Both texts are made in one named undo step, so a single Undo removes both.
    EXPECT_TRUE(doc.UndoList().contains(S("创建高精位置文本")));
    doc.Undo();
    EXPECT_EQ(pageShapes().Count(), 0);

    // A cancelled drag places nothing.
    input->cancel();
    w->OCRPosToCDR_Click();
    EXPECT_EQ(pageShapes().Count(), 0);

    // The service's error within the first 39 characters is told; later, the lines count.
    struct Case {
        int at; // 1-based position of "error_msg"
        bool error;
    } cases[] = {{20, true}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        ui->calls.clear();
        // Padded so that "error_msg" begins at the wanted character.
        const QString head = S("{\"x\":\"") + QString(c.at - 10, u'.') + S("\",");
        // json.mid(1) drops the original opening brace, so the padding and the lines sit in one
        // object.
        w->JsonStrPosition = head + S("\"error_msg\":\"no\",") + json.mid(1);
        ASSERT_EQ(w->JsonStrPosition.indexOf(S("error_msg")), c.at - 1);
        // Each case drags again, this time with its corners in plain order.
        input->area(10, 20, 110, 120);
        const int before = pageShapes().Count();
        w->OCRPosToCDR_Click();
        if (c.error) {
            EXPECT_EQ(ui->messages(), QStringList{S("识别出错！")});
            EXPECT_EQ(pageShapes().Count(), before);
        } else {
            EXPECT_TRUE(ui->messages().isEmpty());
            EXPECT_EQ(pageShapes().Count(), before + 2);
        }
    }
}

TEST_F(BaiduAPIWindow, LoadAndCreateDocumentTexts) {
    // The rectangle is on the page but not selected. loadtext joins the two selected stories with
    // nothing between them, giving ABCD.
    draw::Shape ab = layer.CreateArtisticText(0, 0, S("AB"));
    draw::Shape cd = layer.CreateArtisticText(0, 20, S("CD"));
    rect(S("r"), 0, 0, 5, 5);
    ab.CreateSelection();
    cd.AddToSelection();
    w->loadtext_Click();
    EXPECT_EQ(w->BoxText(), S("ABCD"));

    const int before = pageShapes().Count();
    // The expected left of 140 is 100 plus half of 80, the view's centre if these values are the
    // view's left and width.
    doc.ActiveWindow().SetActiveView(100, 50, 80, 40);
    w->SetBoxText(S("中文\r\ntext"));
    // One text is made from the box, in its own named undo step, in the layer's first slot.
    w->OutputText_Click();
    ASSERT_EQ(pageShapes().Count(), before + 1);
    // The new shape comes first among the layer's shapes.
    const draw::Shape made = layer.Shapes().Item(1);
    EXPECT_TRUE(made.Text().Story().Text().contains(S("中文")));
    EXPECT_EQ(made.Text().Story().LanguageID(), 4100);
    EXPECT_EQ(made.Text().Story().CharSet(), 136);
    EXPECT_DOUBLE_EQ(made.Text().Story().Size(), 10);
    EXPECT_TRUE(doc.UndoList().contains(S("创建文本")));
    // Its left and baseline at the view's centre.
    EXPECT_NEAR(made.LeftX(), 140, 2);

    // After the box is cleared, the output click creates nothing.
    w->CommandClear_Click();
    EXPECT_TRUE(w->BoxText().isEmpty());
    w->OutputText_Click();
    EXPECT_EQ(pageShapes().Count(), before + 1);
}

TEST_F(BaiduAPIWindow, TranslateByRoute) {
    // The dictionary path returns tagged pairs. Every other path returns one translation,
    // "result".
    server.setHandler([](const HttpExchange& ex) {
        if (ex.path == "/api/dictionary.php")
            return HttpAnswer::Text("<orig>One.</orig><trans>一。</trans><orig>Two.</orig><trans>二。</trans>");
        return HttpAnswer::Json(R"({"trans_result":[{"dst":"result"}]})");
    });
    struct Case {
        const char* route;
        const char* text;
        const char* box;  // after the command
        size_t sent;      // requests sent
        const char* from; // of the Baidu request
        const char* to;
    } cases[] = {
        {"百度", "apple", "apple\r\nresult", 1, "auto", "zh"},
        {"百度", "中国", "中国\r\nresult", 1, "zh", "en"},
        {"爱词霸", "<orig>word", "word\r\n参考结果：\r\n\r\nOne.\r\n一。\r\nTwo.\r\n二。", 1, "", ""},
        {"爱词霸", "   ", "   ", 0, "", ""},
        {"谷歌", "apple", "apple", 0, "", ""},
    };
    // Each case counts only its own requests by reading the log size first. English goes from auto
    // to zh and Chinese from zh to en. The dictionary route strips the tag from the input and
    // lists the pairs under a heading. Blank input and an unhandled route name send nothing and
    // leave the box as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t sent = server.requests().size();
        w->TransMethod->setCurrentText(S(c.route));
        w->SetBoxText(S(c.text));
        w->TranslateCLK_Click();
        EXPECT_EQ(w->BoxText(), S(c.box));
        ASSERT_EQ(server.requests().size(), sent + c.sent);
        // Only the Baidu cases carry from and to; the dictionary request is not checked for them.
        if (*c.from) {
            EXPECT_EQ(server.requests().back().formItem(S("from")), S(c.from));
            EXPECT_EQ(server.requests().back().formItem(S("to")), S(c.to));
        }
    }
    // No case, blank input included, shows a message.
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(BaiduAPIWindow, ARouteWithoutItsSettingsSaysWhichAreEmpty) {
    // Each route names only the rows it reads that are empty, sends nothing and leaves
    // the box as it was.
    struct Case {
        const char* route;
        std::vector<const char*> emptied;
        const char* said; // the rows named, in the order the route reads them
    } cases[] = {
        {"百度", {"BaiduTransSalt"}, "百度翻译需要的设置为空，没有发送：\r\nBaiduTransSalt"},
        {"百度",
         {"BaiduTransAppId", "BaiduTransSalt", "BaiduTransSecretKey"},
         "百度翻译需要的设置为空，没有发送：\r\nBaiduTransAppId、BaiduTransSalt、BaiduTransSecretKey"},
        {"爱词霸", {"AicibaKey"}, "爱词霸词典需要的设置为空，没有发送：\r\nAicibaKey"},
        {"有道", {}, "有道翻译需要的设置为空，没有发送：\r\nYoudaoAppKey、YoudaoAppSecret、YoudaoSalt"},
    };
    // Shown so that the mouse clicks reach the buttons.
    w->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Each case restores all four rows first, so only the rows it empties are missing.
        SetConfigValue(S("BaiduTransAppId"), S("20240101000000001"));
        SetConfigValue(S("BaiduTransSalt"), S("1435660288"));
        SetConfigValue(S("BaiduTransSecretKey"), S("test_secret_key_0001"));
        SetConfigValue(S("AicibaKey"), S("0123456789ABCDEF0123456789ABCDEF"));
        for (const char* row : c.emptied)
            SetConfigValue(S(row), QString());
        ui->calls.clear();
        w->TransMethod->setCurrentText(S(c.route));
        w->SetBoxText(S("apple"));
        // A real mouse click goes through the button's connection rather than calling the slot
        // directly.
        QTest::mouseClick(w->TranslateCLK, Qt::LeftButton);
        EXPECT_EQ(w->BoxText(), S("apple"));
        ASSERT_EQ(ui->messages().size(), 1);
        // The message starts with the route's empty rows, joined by 、 in the order they are read,
        // then CR LF. Youdao's rows are never written by this fixture, so that case names all
        // three.
        EXPECT_TRUE(ui->messages()[0].startsWith(S(c.said) + S("\r\n"))) << ui->messages()[0].toStdString();
        EXPECT_TRUE(ui->messages()[0].contains(S("Config")));
    }
    // No case sends a request.
    EXPECT_TRUE(server.requests().empty());

    // The pinyin service (Ctrl held in the box) without its two rows.
    ui->calls.clear();
    // Holding Ctrl in the text box switches pinyin to the web service.
    QTest::keyPress(w->TextDisplay, Qt::Key_Control);
    ASSERT_TRUE(w->UseAPI);
    w->SetBoxText(S("中国"));
    QTest::mouseClick(w->pinyin, Qt::LeftButton);
    EXPECT_EQ(w->BoxText(), S("中国"));
    ASSERT_EQ(ui->messages().size(), 1);
    // The service needs PinyinApiAppId and PinyinApiSign; neither is set here, so nothing is sent
    // and the box is unchanged.
    EXPECT_TRUE(ui->messages()[0].startsWith(S("拼音接口需要的设置为空，没有发送：\r\nPinyinApiAppId、PinyinApiSign\r\n")));
    QTest::keyRelease(w->TextDisplay, Qt::Key_Control);

    // Pinyin without the service asks for no setting.
    ui->calls.clear();
    ASSERT_FALSE(w->UseAPI);
    QTest::mouseClick(w->pinyin, Qt::LeftButton);
    EXPECT_TRUE(ui->messages().isEmpty());
    // Without the service, pinyin is worked out locally with the default options: no tone and
    // lower case.
    EXPECT_EQ(w->BoxText(), S("中国\r\nzhong guo"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(BaiduAPIWindow, AServerThatDoesNotAnswerLeavesTheBox) {
    // The three failures are silence until the timeout, a dropped connection, and a 403. Each
    // leaves the box as it was and shows one message.
    for (HttpAnswer::Mode mode : {HttpAnswer::Mode::Silent, HttpAnswer::Mode::Drop, HttpAnswer::Mode::Answer}) {
        ui->calls.clear();
        // Every attempt alike (Qt may send once more after a dropped connection); the
        // plain answer is a refusal with an error status.
        server.setHandler([mode](const HttpExchange&) {
            return mode == HttpAnswer::Mode::Answer ? HttpAnswer::Text("refused", 403) : HttpAnswer::WithMode(mode);
        });
        w->TransMethod->setCurrentText(S("百度"));
        w->SetBoxText(S("apple"));
        w->TranslateCLK_Click();
        EXPECT_EQ(w->BoxText(), S("apple"));
        EXPECT_EQ(ui->messages().size(), 1);
    }
    // No secret appears in what the user is shown.
    for (const QString& m : ui->messages())
        EXPECT_FALSE(m.contains(S("test_secret_key_0001")));
}

TEST_F(BaiduAPIWindow, PinyinWithTheWindowsOptions) {
    struct Case {
        int tone;
        bool initials;
        int caseType;
        const char* text;
        const char* expected;
    } cases[] = {
        {1, false, 2, "中国", "中国\r\nzhong guo"},
        {2, false, 2, "中国", "中国\r\nzho1ng guo2"},
        {0, false, 2, "中国", "中国\r\nzhōng guó"},
        {1, true, 2, "中国", "中国\r\nzh g"},
        {1, false, 1, "中国", "中国\r\nZhong Guo"},
        {1, false, 0, "中国", "中国\r\nZHONG GUO"},
        {1, false, 2, "", "\r\n"},
    };
    // Tone index 1 means no tone, 2 a digit after the marked vowel, and 0 marks. The initials
    // option keeps each syllable's initial. UCaseType 2, 1 and 0 give lower, capitalised and upper
    // case. Empty text still gets the CR LF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The options persist between cases, so every case sets all three.
        w->ToneType->setCurrentIndex(c.tone);
        w->CheckFirstChar->setChecked(c.initials);
        w->UCaseType[c.caseType]->setChecked(true);
        w->SetBoxText(S(c.text));
        w->pinyin_Click();
        EXPECT_EQ(w->BoxText(), S(c.expected));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(BaiduAPIWindow, PinyinFallsBackToThePageThenTheTable) {
    // No interface: its message is the result, and neither fall-back is asked.
    clsHZPinyin::CreateInterface = [] { return std::unique_ptr<PinyinLanguageInterface>(); };
    w->SetBoxText(S("中国"));
    w->pinyin_Click();
    // The missing-runtime message takes the pinyin's place after the line break.
    EXPECT_EQ(w->BoxText(), S("中国\r\n未发现运行环境，请安装微软拼音2.0以上版本！"));
    EXPECT_TRUE(server.requests().empty());

    // An interface without syllables: the page answers.
    clsHZPinyin::CreateInterface = [] { return std::make_unique<NoSyllables>(); };
    // The page path answers with a script holding token T1. The second request, on another path,
    // gets the marked-up result, whose text becomes the pinyin.
    server.setHandler([](const HttpExchange& ex) {
        if (ex.path == "/zh/pinyin/")
            return HttpAnswer::Text("<script>x='token=T1'</script>");
        return HttpAnswer::Text("<div>zhōng guó</div>");
    });
    w->SetBoxText(S("中国"));
    w->pinyin_Click();
    EXPECT_EQ(w->BoxText(), S("中国\r\nzhōng guó"));
    // The page is fetched first, and its token goes back as a form item of the second request.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].formItem(S("token")), S("T1"));

    // The page fails too: the built-in table.
    server.setHandler([](const HttpExchange&) { return HttpAnswer::Text("", 500); });
    w->SetBoxText(S("中国"));
    w->pinyin_Click();
    EXPECT_EQ(w->BoxText(), S("中国\r\n") + GetPinYinByTable(S("中国"), false, S(" ")));
}

TEST_F(BaiduAPIWindow, CtrlHeldInTheBoxUsesThePinyinService) {
    SetConfigValue(S("PinyinApiAppId"), S("12345"));
    SetConfigValue(S("PinyinApiSign"), S("0123456789abcdef0123456789abcdef"));
    // One queued answer for the single service request.
    server.enqueue(HttpAnswer::Json(R"({"showapi_res_body":{"pinyin":"ZHONG GUO"}})"));
    w->show();
    // A Ctrl press in the box sets UseAPI and swaps FrameCls for FrameAPI.
    QTest::keyPress(w->TextDisplay, Qt::Key_Control);
    EXPECT_TRUE(w->UseAPI);
    EXPECT_FALSE(w->FrameAPI->isHidden());
    EXPECT_TRUE(w->FrameCls->isHidden());
    // With the service on, the query carries caseType 2, toneType 1 and vcharType 0 while the API
    // combos hold their defaults.
    w->UCaseType[0]->setChecked(false);
    w->SetBoxText(S("中国"));
    w->pinyin_Click();
    // The service's answer is placed as it comes, in upper case.
    EXPECT_EQ(w->BoxText(), S("中国\r\nZHONG GUO"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].queryItem(S("caseType")), S("2"));
    EXPECT_EQ(server.requests()[0].queryItem(S("toneType")), S("1"));
    EXPECT_EQ(server.requests()[0].queryItem(S("vcharType")), S("0"));

    // Releasing Ctrl on another widget also ends service mode.
    QTest::keyRelease(w->APIvcharType, Qt::Key_Control);
    EXPECT_FALSE(w->UseAPI);
    EXPECT_TRUE(w->FrameAPI->isHidden());
    EXPECT_FALSE(w->FrameCls->isHidden());
    // A press followed by a release on the box leaves the service off.
    QTest::keyPress(w->TextDisplay, Qt::Key_Control);
    QTest::keyRelease(w->TextDisplay, Qt::Key_Control);
    EXPECT_FALSE(w->UseAPI);
}

TEST_F(BaiduAPIWindow, SavingTheAccount) {
    struct Step {
        const char* key;
        const char* secret;
        const char* notice;
    } steps[] = {
        {"new-key", "s1", "百度OCR账号密码存储成功！"},
        {"new-key", "s2", "历史账号记录已经被刷新！"},
        {"it's", "s3", "百度OCR账号密码存储成功！"},
    };
    // The first save stores the key. The same key again keeps one row with a different notice. A
    // key holding a quote is still one row, so the quote travels as data.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        w->TextApiKey->setText(S(s.key));
        w->SecretKey->setText(S(s.secret));
        w->CommandSave_Click();
        EXPECT_EQ(takeNotices(), QStringList{S(s.notice)});
        EXPECT_EQ(rows(S(s.key)), 1);
        // The secret goes to the secret store under OcrSecretService and the key. For new-key the
        // later s2 replaces s1.
        EXPECT_EQ(platform::LoadSecret(OcrSecretService, S(s.key)).value_or(QString()), S(s.secret));
    }
    // Two distinct keys give two rows.
    EXPECT_EQ(queryValue(S("select count(*) from OCR")).toInt(), 2);
    // No secret in clear text in the table.
    EXPECT_EQ(queryValue(S("select count(*) from OCR where SecretKey <> ''")).toInt(), 0);
    // The settings file must have mode 0600: read and write for its owner, nothing for others.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(platform::SettingsFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BaiduAPIWindow, AccountPageOpensThroughTheShell) {
    QUrl opened;
    // The hook records the URL instead of opening it and reports success.
    platform::SetShellOpenHook([&](const QUrl& u) {
        opened = u;
        return true;
    });
    // The page comes from the BaiduOcrAccountPage row; only its path is compared.
    SetConfigValue(S("BaiduOcrAccountPage"), server.baseUrl() + S("/tech/ocr/general"));
    w->CommandApplyForAccount_Click();
    EXPECT_EQ(opened.path(), S("/tech/ocr/general"));
}

TEST_F(BaiduAPIWindow, IconAndHotKeyOpenItByName) {
    ClearFormRegistry();
    // After registration, OpenForm builds a BaiduAPI once and returns that same widget on the
    // second call.
    RegisterTextTools();
    QWidget* first = OpenForm(S("BaiduAPI"));
    ASSERT_NE(qobject_cast<BaiduAPI*>(first), nullptr);
    EXPECT_EQ(OpenForm(S("BaiduAPI")), first);
    // This window is not the fixture's w, so the test deletes it.
    delete first;
    ClearFormRegistry();
}
