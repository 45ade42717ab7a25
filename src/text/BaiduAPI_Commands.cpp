// The commands of the OCR, translation and pinyin window: OCR, placing the positioned
// lines, the exchange with the document, translation, pinyin and the account.
#include "text/BaiduAPI.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/draw/Window.h"
#include "common/A_GDI32.h"
#include "common/B_ADODB.h"
#include "common/B_ClipboardFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/B_WebAPI.h"
#include "common/PinYin.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/SecretStore.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "text/OcrPositionText.h"
#include "text/TextWebService.h"
#include "text/TranslationClients.h"
#include "text/WebPinyin.h"
#include "text/clsHZPinyin.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// Joins the box's text to a translation or pinyin result, so the box keeps CR LF line breaks.
const QString kCrLf = u"\r\n"_s;

// The registered capture window, shown modally: a dialog runs its own loop, any other
// window is waited for until it is hidden or gone.
void showRegisteredCapture(const QString& Method, const QString& FName) {
    const QString name = QString::fromUtf16(BaiduAPI::CaptureFormName);
    QWidget* w = LoadForm(name);
    if (!w) {
        platform::ui().MsgBox(u"截图窗口没有安装，无法截图OCR！"_s, platform::vbExclamation);
        return;
    }
    w->setProperty("Method", Method);
    w->setProperty("FName", FName);
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->exec();
        return;
    }
    // The guard turns null if the window is deleted, so the poll below never reads a dangling
    // pointer.
    QPointer<QWidget> guard(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    QTimer poll;
    // Hiding a window sends no signal the loop can wait on, so visibility is checked every 50 ms;
    // deletion ends the loop at once through destroyed.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!guard || !guard->isVisible())
            loop.quit();
    });
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    poll.start(50);
    loop.exec();
}

// A route whose credential rows are empty sent nothing: the user learns which rows to
// fill instead of seeing nothing happen. True when it told.
bool toldMissingSettings(const QString& Service) {
    // TextWebMissingRows is read as the web calls left it; pinyin_Click clears it before its call,
    // TranslateCLK_Click does not.
    if (TextWebMissingRows.isEmpty())
        return false;
    platform::ui().MsgBox(Service + u"需要的设置为空，没有发送：\r\n"_s + TextWebMissingRows.join(u"、"_s) +
                              u"\r\n请在设置数据库的 Config 表中填写这几行。"_s,
                          platform::vbExclamation);
    return true;
}

// The name the user knows a translation route by.
QString serviceName(const QString& Route) {
    if (Route == u"百度")
        return u"百度翻译"_s;
    if (Route == u"爱词霸")
        return u"爱词霸词典"_s;
    // Any other route name falls here; Translate has already turned away names other than the
    // three it knows, so only 有道 reaches it from TranslateCLK_Click.
    return u"有道翻译"_s;
}

// Every word's first letter upper case, the rest lower case.
QString properCase(const QString& text) {
    // Lowering first, then raising the first non-space after each space: "hELLO wORLD" becomes
    // "hello world", then "Hello World".
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}
} // namespace

// ---------------------------------------------------------------- OCR

void BaiduAPI::CommandOCR_Click(int Index) {
    // The door's name tells the two buttons apart in its failure message.
    runDoor(Index == 0 ? u"CommandOCR(0)"_s : u"CommandOCR(1)"_s, [this, Index] { RunOcr(Index); });
}

void BaiduAPI::RunOcr(int Index) {
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::OCR));
    clsFile files;
    if (!files.IsFolderExists(folder))
        files.CreatAFolder(folder);
    // The name ends in the Unix time in seconds, so each capture writes its own file in the OCR
    // work folder.
    const QString file = folder + u"/OCR"_s + QString::number(GetUnixTime()) + u".jpg"_s;
    // Index 0 captures the screen into file through the capture window; any other index saves the
    // clipboard picture there instead.
    if (Index == 0) {
        if (ShowCapture)
            ShowCapture(u"BaiduOCR"_s, file);
        else
            showRegisteredCapture(u"BaiduOCR"_s, file);
    } else if (!SaveClipboardImage(file)) {
        ShowInfoMessage(u"剪贴板中没有图片！"_s, 1);
        return;
    }
    // A cancelled capture leaves no file, and then the window stays as it was.
    if (!QFileInfo::exists(file))
        return;
    OCRPosToCDR->hide();
    const QString code = LanguageCode();
    // Plain OCR shows the text in the box; positioned OCR keeps the JSON answer and the picture
    // size for PlaceLines, hides the box and shows OCRPosToCDR instead.
    if (!CheckPosition->isChecked()) {
        TextDisplay->clear();
        FrameText->show();
        SetBoxText(BaiduOCR(file, u"StandardTextOCR"_s, false, code));
    } else {
        int w = 0, h = 0;
        GetPictureSize(file, w, h);
        PictureWidth = w;
        PictureHeight = h;
        JsonStrPosition.clear();
        JsonStrPosition = BaiduOCR(file, u"StandardTextPositionOCR"_s, false, code);
        FrameText->hide();
        OCRPosToCDR->show();
    }
    // The clipboard is emptied after either source, including a picture taken from it.
    if (QClipboard* clip = QGuiApplication::clipboard())
        clip->clear();
}

void BaiduAPI::OCRPosToCDR_Click() {
    // Nothing positioned has been recognised yet, so there is nothing to place.
    if (JsonStrPosition.isEmpty())
        return;
    PlaceLines();
}

void BaiduAPI::PlaceLines() {
    if (!CheckAppRun(true))
        return;
    // The dragged area and the placed texts are both measured in the unit set here.
    CDRActiveDoc.SetUnit(3);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int shift = 0;
    // A cancelled or timed-out drag places nothing.
    if (CDRActiveDoc.GetUserArea(x1, y1, x2, y2, shift, 10, true) != 0)
        return;
    // The drag may run in any direction. Dragging from (50,10) to (20,80) gives left 20, right 50,
    // top 80, bottom 10, top being the larger y.
    const double left = std::min(x1, x2);
    const double right = std::max(x1, x2);
    const double top = std::max(y1, y2);
    const double bottom = std::min(y1, y2);
    // The undo group is closed when it leaves scope, on every return below.
    CDRCommandGroup group(u"创建高精位置文本"_s);
    // An error answer from the OCR service shows a message and places nothing.
    if (IsOcrErrorAnswer(JsonStrPosition)) {
        platform::ui().MsgBox(u"识别出错！"_s);
        return;
    }
    // A failing line ends the command with its undo group closed and no message.
    platform::IgnoreErrors([&] {
        // The lines are laid out in the dragged box from the picture's size; an empty or missing
        // range leaves the selection as it was.
        const std::optional<draw::ShapeRange> range = CreateOCRPositionText(
            JsonStrPosition, PictureWidth, PictureHeight, left, right, top, bottom, CheckTextScale->isChecked());
        if (!range || range->Count() == 0)
            return;
        // The placed lines are moved to the box's top-left corner and left selected.
        range->SetLeftX(left);
        range->SetTopY(top);
        range->CreateSelection();
    });
}

// ---------------------------------------------------------------- the document

void BaiduAPI::loadtext_Click() {
    if (!CheckAppRun(true))
        return;
    // With nothing selected the box keeps its text.
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0)
        return;
    QString text;
    // Only shapes of type 6 give their story text, run together with no separator; with none of
    // them the box is emptied.
    for (const draw::Shape& s : selection.items())
        if (s.Type() == 6)
            text += s.Text().Story().Text();
    SetBoxText(text);
}

void BaiduAPI::OutputText_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"创建文本"_s);
    const QString text = BoxText();
    // An empty box creates no text, though the undo group is still opened and closed.
    if (text.isEmpty())
        return;
    platform::IgnoreErrors([&] {
        const draw::Window view = CDRActiveDoc.ActiveWindow();
        // The new text is placed at the centre of the active view.
        const double x = view.ActiveViewOriginX() + view.ActiveViewWidth() / 2;
        const double y = view.ActiveViewOriginY() + view.ActiveViewHeight() / 2;
        CDRActiveDoc.ActivePage().ActiveLayer().CreateArtisticText(x, y, text, 4100, 136, u"黑体"_s, 10, -2, -2, 0,
                                                                   1);
    });
}

// ---------------------------------------------------------------- translation

bool BaiduAPI::Translate(const QString& Text, const QString& Route, QString& Cleaned, QString& Result) const {
    // Cleaned stays Text on every route but 爱词霸, which strips the tags.
    Cleaned = Text;
    if (Route == u"百度") {
        // Text with a double-byte character goes from Chinese to English, any other from
        // auto-detected to Chinese: "你好" goes zh→en, "hello" goes auto→zh.
        Result = HasDoubleByteChar(Text) ? BaiduTrans(Text, u"zh"_s, u"en"_s) : BaiduTrans(Text, u"auto"_s, u"zh"_s);
    } else if (Route == u"爱词霸") {
        Cleaned.remove(u"<orig>"_s);
        Cleaned.remove(u"<trans>"_s);
        // A text of only spaces after the tags are stripped sends nothing and leaves the box as it
        // was.
        if (QString(Cleaned).remove(u' ').isEmpty())
            return false;
        Result = AicibaTrans(Cleaned);
    } else if (Route == u"有道") {
        Result = HasDoubleByteChar(Text) ? YoudaoTrans(Text, u"zh-CHS"_s, u"en"_s)
                                         : YoudaoTrans(Text, u"auto"_s, u"zh-CHS"_s);
    } else {
        return false;
    }
    return true;
}

void BaiduAPI::TranslateCLK_Click() {
    QString cleaned, result;
    const QString route = TransMethod->currentText();
    if (!Translate(BoxText(), route, cleaned, result))
        return;
    // Missing settings are reported before a failed answer, and only a full answer changes the
    // box.
    if (toldMissingSettings(serviceName(route)))
        return;
    // No answer at all: the box stays as it was and the user learns why.
    if (!TextWebFailure.isEmpty()) {
        platform::ui().MsgBox(u"翻译服务没有应答：\r\n"_s + TextWebFailure, platform::vbExclamation);
        return;
    }
    // The box becomes the cleaned text, a line break, then the result; on the 爱词霸 route the tags
    // are gone from the box.
    SetBoxText(cleaned + kCrLf + result);
}

// ---------------------------------------------------------------- pinyin

QString BaiduAPI::Pinyin(const QString& Text) const {
    // In web-pinyin mode the three combo indices are sent as number strings.
    if (UseAPI)
        return GetPinYinByAPI(Text, QString::number(APICaseType->currentIndex()),
                              QString::number(APIToneType->currentIndex()),
                              QString::number(APIvcharType->currentIndex()));
    // ToneType index 0 becomes mode -1, index 1 becomes 0, any later index becomes 1.
    const int mode = ToneType->currentIndex() == 0 ? -1 : ToneType->currentIndex() == 1 ? 0 : 1;
    QString result = GetPinYinByIME(Text, u" "_s, mode, CheckFirstChar->isChecked(), false);
    // Each source is tried only when the one before answered empty: IME, then the web page, then
    // the table.
    if (result.isEmpty())
        result = GetPinYinFromWebPage(Text);
    if (result.isEmpty())
        result = GetPinYinByTable(Text, false, u" "_s);
    // UCaseType[0] upper-cases, UCaseType[1] capitalises each word, and any other choice leaves
    // the result as it came.
    if (UCaseType[0]->isChecked())
        result = result.toUpper();
    else if (UCaseType[1]->isChecked())
        result = properCase(result);
    return result;
}

void BaiduAPI::pinyin_Click() {
    const QString text = BoxText();
    // Clearing first means toldMissingSettings reports only rows this call found empty.
    TextWebMissingRows.clear();
    const QString result = Pinyin(text);
    if (toldMissingSettings(u"拼音接口"_s))
        return;
    SetBoxText(text + kCrLf + result);
}

// ---------------------------------------------------------------- the account

void BaiduAPI::CommandSave_Click() { SaveAccount(); }

void BaiduAPI::SaveAccount() {
    const QString key = TextApiKey->text();
    const QString secret = SecretKey->text();
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs))
        return;
    // stored turns true only when the secret store took the secret and the row was written; known
    // tells whether the key already had a row.
    bool stored = false;
    bool known = false;
    platform::IgnoreErrors([&] {
        if (!rs.Open(u"select * from OCR where BaiduApiKey = ?"_s, {key}))
            return;
        known = !rs.IsEOF();
        rs.Close();
        // The secret goes to the secret store; the row keeps the key and no secret.
        if (!platform::SaveSecret(OcrSecretService, key, secret))
            return;
        stored = known ? conn.Execute(u"update OCR set SecretKey = '' where BaiduApiKey = ?"_s, {key})
                       : conn.Execute(u"insert into OCR (BaiduApiKey, SecretKey) values (?, '')"_s, {key});
    });
    // The database is closed and the account store protected whether or not saving succeeded.
    CloseDataBase(conn, rs);
    ProtectOcrAccountStore();
    if (!stored) {
        platform::ui().MsgBox(u"OCR账号没有保存成功！"_s, platform::vbExclamation);
        return;
    }
    // An existing key's row is reported as refreshed, a new one as stored.
    ShowInfoMessage(known ? u"历史账号记录已经被刷新！"_s : u"百度OCR账号密码存储成功！"_s, 1);
}

void BaiduAPI::CommandApplyForAccount_Click() {
    // A blank or missing config value falls back to the default account page.
    QString page = GetConfigValue(u"BaiduOcrAccountPage"_s).trimmed();
    if (page.isEmpty())
        page = u"https://ai.baidu.com/tech/ocr/general"_s;
    // StrictMode rejects a malformed configured address; the callback tells the user when no
    // browser opened the page.
    platform::OpenWebPage(QUrl(page, QUrl::StrictMode), [] {
        platform::ui().MsgBox(u"没有可以打开网页的浏览器。"_s, platform::vbExclamation);
    });
}

} // namespace qv
