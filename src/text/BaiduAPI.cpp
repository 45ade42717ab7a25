/*
 * Builds a tool window for recognising text in pictures and for translating text or turning it
 * into pinyin. The constructor creates the controls, hides the API-option frame, the arrow button
 * and the account panel, then registers the window in the open-form list with "1". The destructor
 * empties the OCR work folder and registers "-1". Except for the two OCR buttons, clicks and key
 * events go through runDoor under "form name.control name". Holding Ctrl in the text box swaps the
 * pinyin options for the API options and sets UseAPI; releasing Ctrl switches back.
 */
#include "text/BaiduAPI.h"

#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/core/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// Window widths in twips, converted to pixels when applied: the narrow one without the account
// panel, the wide one with it.
constexpr int NarrowTwips = 4035;
constexpr int WideTwips = 7875;

struct Language {
    const char16_t* text;
    const char16_t* code;
};
// Display name and code for each recognition language. LanguageCode looks up the combo text here.
constexpr Language kLanguages[] = {
    {u"中英文混合", u"CHN_ENG"}, {u"英文", u"ENG"},     {u"日语", u"JAP"},   {u"韩语", u"KOR"},
    {u"法语", u"FRE"},           {u"西班牙语", u"SPA"}, {u"葡萄牙语", u"POR"}, {u"德语", u"GER"},
    {u"意大利语", u"ITA"},       {u"俄语", u"RUS"},
};

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename T>
T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Creates a combo filled with items and preselects index current.
QComboBox* list(QWidget* parent, const QString& name, const QStringList& items, int current) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}
} // namespace

BaiduAPI::BaiduAPI(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(u"翻译OCR"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Must run before the hide calls below, which use the pointers it sets.
    CreateControls();
    // Load.
    FrameAPI->hide();
    OCRPosToCDR->hide();
    FrameAccount->hide();
    // Width never drops below the layout's minimum, even when the narrow twip width converts to
    // fewer pixels.
    resize(std::max(platform::TwipsToPixels(NarrowTwips), minimumSizeHint().width()), sizeHint().height());
    SetFormTopMost(this, true);
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"1"_s);
}

// Removes only the files in the OCR work folder, hidden and system ones included, not subfolders.
// The deletion runs inside platform::IgnoreErrors.
BaiduAPI::~BaiduAPI() {
    // Unload: the pictures sent for recognition are not kept.
    platform::IgnoreErrors([] {
        QDir folder(platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::OCR)));
        if (folder.exists())
            for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
                folder.remove(f);
    });
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"-1"_s);
}

void BaiduAPI::CreateControls() {
    // The left column takes all extra width. The account frame is added to the right of it last.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    auto* ocrRow = new QHBoxLayout;
    ocrRow->addWidget(new QLabel(u"语言选择："_s, this));
    QStringList languages;
    for (const Language& l : kLanguages)
        languages.append(QString::fromUtf16(l.text));
    ComboLAN = list(this, u"ComboLAN"_s, languages, 0);
    ocrRow->addWidget(ComboLAN);
    CheckPosition = named(new QCheckBox(u"带位置"_s, this), u"CheckPosition"_s);
    ocrRow->addWidget(CheckPosition);
    left->addLayout(ocrRow);
    auto* ocrButtons = new QHBoxLayout;
    // These two are connected directly with index 0 or 1 further down, not through runDoor.
    CommandOCR[0] = named(new QPushButton(u"截图OCR"_s, this), u"CommandOCR_0"_s);
    CommandOCR[1] = named(new QPushButton(u"剪贴板OCR"_s, this), u"CommandOCR_1"_s);
    ocrButtons->addWidget(CommandOCR[0]);
    ocrButtons->addWidget(CommandOCR[1]);
    left->addLayout(ocrButtons);

    FrameText = named(new QFrame(this), u"FrameText"_s);
    auto* frameLayout = new QVBoxLayout(FrameText);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    TextDisplay = named(new QPlainTextEdit(FrameText), u"TextDisplay"_s);
    frameLayout->addWidget(TextDisplay);
    left->addWidget(FrameText, 1);
    OCRPosToCDR = named(new QPushButton(this), u"OCRPosToCDR"_s);
    OCRPosToCDR->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    OCRPosToCDR->setIconSize(QSize(64, 64));
    OCRPosToCDR->setFlat(true);
    OCRPosToCDR->setToolTip(u"文本变形适应"_s);
    left->addWidget(OCRPosToCDR, 1);

    auto* cdrRow = new QHBoxLayout;
    loadtext = named(new QPushButton(u"从CDR加载↑"_s, this), u"loadtext"_s);
    OutputText = named(new QPushButton(u"创建CDR文本↓"_s, this), u"OutputText"_s);
    CommandClear = named(new QPushButton(u"○"_s, this), u"CommandClear"_s);
    cdrRow->addWidget(loadtext);
    cdrRow->addWidget(OutputText);
    cdrRow->addWidget(CommandClear);
    left->addLayout(cdrRow);
    CheckTextScale = named(new QCheckBox(u"文本变形适应"_s, this), u"CheckTextScale"_s);
    left->addWidget(CheckTextScale);

    auto* transRow = new QHBoxLayout;
    transRow->addWidget(new QLabel(u"接口选择:"_s, this));
    TransMethod = list(this, u"TransMethod"_s, {u"百度"_s, u"爱词霸"_s}, 0);
    // Editable, so the user can type a value outside the two listed items.
    TransMethod->setEditable(true);
    transRow->addWidget(TransMethod);
    TranslateCLK = named(new QPushButton(u"翻译"_s, this), u"TranslateCLK"_s);
    pinyin = named(new QPushButton(u"拼音"_s, this), u"pinyin"_s);
    transRow->addWidget(TranslateCLK);
    transRow->addWidget(pinyin);
    left->addLayout(transRow);

    FrameCls = named(new QFrame(this), u"FrameCls"_s);
    auto* cls = new QHBoxLayout(FrameCls);
    cls->setContentsMargins(0, 0, 0, 0);
    ToneType = list(FrameCls, u"ToneType"_s, {u"有声调"_s, u"无声调"_s, u"数字"_s}, 1);
    CheckFirstChar = named(new QCheckBox(u"只取拼音首字母"_s, FrameCls), u"CheckFirstChar"_s);
    cls->addWidget(ToneType);
    cls->addWidget(CheckFirstChar);
    const QString cases[3] = {u"全部大写"_s, u"首字母大写"_s, u"全部小写"_s};
    for (int i = 0; i < 3; ++i) {
        UCaseType[i] = named(new QRadioButton(cases[i], FrameCls), u"UCaseType_"_s + QString::number(i));
        cls->addWidget(UCaseType[i]);
    }
    // Starts with the third case option chosen. ToneType above starts at index 1.
    UCaseType[2]->setChecked(true);
    left->addWidget(FrameCls);

    FrameAPI = named(new QFrame(this), u"FrameAPI"_s);
    auto* api = new QHBoxLayout(FrameAPI);
    api->setContentsMargins(0, 0, 0, 0);
    APICaseType = list(FrameAPI, u"APICaseType"_s, {u"小写"_s, u"驼峰"_s, u"大写"_s}, 2);
    APIToneType = list(FrameAPI, u"APIToneType"_s, {u"有声调"_s, u"无声调"_s, u"数字"_s}, 1);
    APIvcharType = list(FrameAPI, u"APIvcharType"_s, {u"ü"_s, u"v"_s, u"u"_s}, 0);
    api->addWidget(APICaseType);
    api->addWidget(APIToneType);
    api->addWidget(APIvcharType);
    left->addWidget(FrameAPI);

    // Its text "》" or "《" is the only record of whether the account panel is open; Command1_Click
    // reads it.
    Command1 = named(new QPushButton(u"》"_s, this), u"Command1"_s);
    left->addWidget(Command1, 0, Qt::AlignRight);

    FrameAccount = named(new QFrame(this), u"FrameAccount"_s);
    auto* account = new QVBoxLayout(FrameAccount);
    account->addWidget(new QLabel(u"ApiKey"_s, FrameAccount));
    TextApiKey = named(new QLineEdit(FrameAccount), u"TextApiKey"_s);
    account->addWidget(TextApiKey);
    account->addWidget(new QLabel(u"SecretKey"_s, FrameAccount));
    SecretKey = named(new QLineEdit(FrameAccount), u"SecretKey"_s);
    // The secret is typed, never shown.
    SecretKey->setEchoMode(QLineEdit::Password);
    account->addWidget(SecretKey);
    CommandSave = named(new QPushButton(u"保存"_s, FrameAccount), u"CommandSave"_s);
    CommandApplyForAccount = named(new QPushButton(u"去百度官网申请OCR账号"_s, FrameAccount), u"CommandApplyForAccount"_s);
    account->addWidget(CommandSave);
    account->addWidget(CommandApplyForAccount);
    account->addStretch(1);
    outer->addWidget(FrameAccount);

    // Connects a button to runDoor, using the given door name (the object name) and calling the
    // member handler inside it.
    auto click = [this](QPushButton* b, const QString& door, void (BaiduAPI::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, door, handler] { runDoor(door, [this, handler] { (this->*handler)(); }); });
    };
    connect(CommandOCR[0], &QPushButton::clicked, this, [this] { CommandOCR_Click(0); });
    connect(CommandOCR[1], &QPushButton::clicked, this, [this] { CommandOCR_Click(1); });
    click(OCRPosToCDR, u"OCRPosToCDR"_s, &BaiduAPI::OCRPosToCDR_Click);
    click(loadtext, u"loadtext"_s, &BaiduAPI::loadtext_Click);
    click(OutputText, u"OutputText"_s, &BaiduAPI::OutputText_Click);
    click(CommandClear, u"CommandClear"_s, &BaiduAPI::CommandClear_Click);
    click(TranslateCLK, u"TranslateCLK"_s, &BaiduAPI::TranslateCLK_Click);
    click(pinyin, u"pinyin"_s, &BaiduAPI::pinyin_Click);
    click(Command1, u"Command1"_s, &BaiduAPI::Command1_Click);
    click(CommandSave, u"CommandSave"_s, &BaiduAPI::CommandSave_Click);
    click(CommandApplyForAccount, u"CommandApplyForAccount"_s, &BaiduAPI::CommandApplyForAccount_Click);
    connect(CheckPosition, &QCheckBox::clicked, this,
            [this] { runDoor(u"CheckPosition"_s, [this] { CheckPosition_Click(); }); });

    // Ctrl presses and releases reach eventFilter from the text box. Releases also arrive from the
    // three API combos, so the API mode can end while one of them has focus.
    TextDisplay->installEventFilter(this);
    for (QComboBox* c : {APICaseType, APIToneType, APIvcharType})
        c->installEventFilter(this);
}

void BaiduAPI::runDoor(const QString& name, const std::function<void()>& command) {
    platform::RunDoor(QString::fromUtf16(FormName) + u'.' + name, command);
}

// Returns the box text with each line break as CRLF.
QString BaiduAPI::BoxText() const {
    QString t = TextDisplay->toPlainText();
    t.replace(u'\n', u"\r\n"_s);
    return t;
}

// Turns CRLF and lone CR into LF before display. "a\r\nb\rc" is shown as three lines, and BoxText
// then gives "a\r\nb\r\nc".
void BaiduAPI::SetBoxText(const QString& Text) {
    QString t = Text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    TextDisplay->setPlainText(t);
}

QString BaiduAPI::LanguageCode() const {
    const QString text = ComboLAN->currentText();
    for (const Language& l : kLanguages)
        if (text == QString::fromUtf16(l.text))
            return QString::fromUtf16(l.code);
    // Falls back to the first language's code when the combo text matches no entry.
    return u"CHN_ENG"_s;
}

// Also brings back the text frame that CheckPosition may have hidden.
void BaiduAPI::CommandClear_Click() {
    FrameText->show();
    TextDisplay->clear();
    OCRPosToCDR->hide();
}

// When checked, hides the text frame and disables pinyin and translate; the arrow button is left
// as it is. When unchecked, everything is restored and the arrow button is hidden.
void BaiduAPI::CheckPosition_Click() {
    const bool on = CheckPosition->isChecked();
    FrameText->setVisible(!on);
    if (!on)
        OCRPosToCDR->hide();
    pinyin->setEnabled(!on);
    TranslateCLK->setEnabled(!on);
}

void BaiduAPI::Command1_Click() {
    // "》" means the panel is closed, so this click opens it and widens the window. The height is
    // kept.
    const bool widen = Command1->text() == u"》";
    FrameAccount->setVisible(widen);
    Command1->setText(widen ? u"《"_s : u"》"_s);
    const int width = platform::TwipsToPixels(widen ? WideTwips : NarrowTwips);
    resize(std::max(width, minimumSizeHint().width()), height());
}

// Leaves API pinyin mode: clears UseAPI and shows the pinyin option frame in place of the API one.
void BaiduAPI::EscAPIPinyinMode() {
    UseAPI = false;
    FrameAPI->hide();
    FrameCls->show();
}

// Only Ctrl matters. While it is held, UseAPI is true and the API options are shown.
void BaiduAPI::TextDisplay_KeyDown(int Key) {
    if (Key != Qt::Key_Control)
        return;
    UseAPI = true;
    FrameAPI->show();
    FrameCls->hide();
}

void BaiduAPI::TextDisplay_KeyUp(int Key) {
    if (Key == Qt::Key_Control)
        EscAPIPinyinMode();
}

void BaiduAPI::APIList_KeyUp(int Key) {
    if (Key == Qt::Key_Control)
        EscAPIPinyinMode();
}

bool BaiduAPI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat events are ignored, so holding Ctrl does not rerun the handlers.
        if (!key->isAutoRepeat()) {
            const bool press = event->type() == QEvent::KeyPress;
            runDoor(u"KeyEvent"_s, [&] {
                if (watched == TextDisplay)
                    press ? TextDisplay_KeyDown(key->key()) : TextDisplay_KeyUp(key->key());
                else if (!press)
                    APIList_KeyUp(key->key());
            });
        }
    }
    // Never consumes the event, so the watched widgets still get their keys.
    return QWidget::eventFilter(watched, event);
}

// Any click on the window itself drops its stay-on-top state set by the constructor.
void BaiduAPI::mousePressEvent(QMouseEvent* event) {
    SetFormTopMost(this, false);
    QWidget::mousePressEvent(event);
}

} // namespace qv
