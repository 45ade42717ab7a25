#pragma once
// The OCR, translation and pinyin window ("翻译OCR"): one text box and the services
// around it. OCR of a new screen capture or of the clipboard picture, plain or with the
// position of every line; the positioned lines placed as texts in a rectangle the user
// drags; translation and pinyin appended under the box's text; the box exchanged with
// the document; and the user's own OCR account saved. Single instance, topmost,
// registered in OpenFormList. Handlers are public so that tests drive the window as a
// user would; each runs as a door (a failure becomes a message, never a crash).
//
// The box's line breaks are CR LF in everything the window reads and writes.
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class BaiduAPI : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"BaiduAPI";
    // The capture window's registered name; it is shown modally with its Method and FName
    // properties set.
    static constexpr const char16_t* CaptureFormName = u"ScreenCapture";
    // Shows the capture window for (Method, FName) and returns when it is gone. Null: the
    // registered capture window (tests put a stand-in here).
    static inline std::function<void(const QString& Method, const QString& FName)> ShowCapture;

    explicit BaiduAPI(QWidget* parent = nullptr);
    ~BaiduAPI() override;

    // The box's text with CR LF line breaks, and setting it.
    QString BoxText() const;
    void SetBoxText(const QString& Text);

    // The language code of ComboLAN's text ("CHN_ENG" for anything not in its list).
    QString LanguageCode() const;

    // Handlers.
    void CommandOCR_Click(int Index);
    void OCRPosToCDR_Click();
    void loadtext_Click();
    void OutputText_Click();
    void CommandClear_Click();
    void CheckPosition_Click();
    void TranslateCLK_Click();
    void pinyin_Click();
    void Command1_Click();
    void CommandSave_Click();
    void CommandApplyForAccount_Click();
    void TextDisplay_KeyDown(int Key);
    void TextDisplay_KeyUp(int Key);
    void APIList_KeyUp(int Key);
    // Leaves the web-pinyin mode.
    void EscAPIPinyinMode();

    // The result of the translate command for the box's text and route; false when the
    // command ends without changing the box.
    bool Translate(const QString& Text, const QString& Route, QString& Cleaned, QString& Result) const;
    // The pinyin command's result for Text with the window's options.
    QString Pinyin(const QString& Text) const;

    bool UseAPI = false;
    QString JsonStrPosition;
    qint32 PictureWidth = 0;
    qint32 PictureHeight = 0;

    QFrame* FrameText = nullptr;
    QPlainTextEdit* TextDisplay = nullptr;
    QPushButton* loadtext = nullptr;
    QPushButton* OutputText = nullptr;
    QPushButton* CommandClear = nullptr;
    QComboBox* ComboLAN = nullptr;
    QCheckBox* CheckPosition = nullptr;
    QPushButton* CommandOCR[2] = {nullptr, nullptr};
    QPushButton* OCRPosToCDR = nullptr;
    QCheckBox* CheckTextScale = nullptr;
    QComboBox* TransMethod = nullptr;
    QPushButton* TranslateCLK = nullptr;
    QPushButton* pinyin = nullptr;
    QFrame* FrameCls = nullptr;
    QComboBox* ToneType = nullptr;
    QCheckBox* CheckFirstChar = nullptr;
    QRadioButton* UCaseType[3] = {nullptr, nullptr, nullptr};
    QFrame* FrameAPI = nullptr;
    QComboBox* APICaseType = nullptr;
    QComboBox* APIToneType = nullptr;
    QComboBox* APIvcharType = nullptr;
    QPushButton* Command1 = nullptr;
    QFrame* FrameAccount = nullptr;
    QLineEdit* TextApiKey = nullptr;
    QLineEdit* SecretKey = nullptr;
    QPushButton* CommandSave = nullptr;
    QPushButton* CommandApplyForAccount = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void RunOcr(int Index);
    void PlaceLines();
    void SaveAccount();
    void runDoor(const QString& name, const std::function<void()>& command);
};

} // namespace qv
