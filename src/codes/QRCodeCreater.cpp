#include "codes/QRCodeCreater.h"

#include "codes/clsBarCode.h"
#include "codes/clsQRCode.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/WindowFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QString VCardValue(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u';', QStringLiteral("\\;"));
    value.replace(u',', QStringLiteral("\\,"));
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    value.replace(u'\r', QStringLiteral("\\n"));
    value.replace(u'\n', QStringLiteral("\\n"));
    return value;
}

// A percent box's rule: a text that is no number becomes `fallback`, a negative number
// its absolute value.
void PercentBoxRule(QLineEdit* box, const QString& fallback) {
    double v = 0;
    const QString text = box->text();
    if (!TextToDouble(text.trimmed(), v)) {
        box->setText(fallback);
        return;
    }
    if (v < 0)
        box->setText(DoubleToText(std::fabs(v)));
}

double PercentOf(const QLineEdit* box) {
    double v = 0;
    return TextToDouble(box->text().trimmed(), v) ? v : 0.0;
}

} // namespace

namespace {
// Takes the size of the frame now shown, then stays inside the screen.
void keepWholeOnScreen(QWidget* window) {
    if (QLayout* layout = window->layout())
        layout->activate();
    KeepInsideScreen(window);
}
} // namespace

QString BusinessCardText(const QString (&fields)[10]) {
    const struct {
        const char16_t* head;
        int field;
    } lines[] = {{u"FN:", 0},          {u"TEL;CELL;VOICE:", 4}, {u"TEL;WORK;VOICE:", 5}, {u"TEL;WORK;FAX:", 6},
                 {u"EMAIL;PREF;INTERNET:", 7}, {u"URL:", 8},   {u"ORG:", 1},            {u"ROLE:", 2},
                 {u"TITLE:", 3},       {u"ADR;WORK;POSTAL:", 9}};
    QStringList out{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0")};
    for (const auto& l : lines)
        out << QString::fromUtf16(l.head) + VCardValue(fields[l.field]);
    out << QStringLiteral("REV:2012-12-27T08:30:02Z") << QStringLiteral("END:VCARD");
    return out.join(QStringLiteral("\r\n"));
}

QRCodeCreater::QRCodeCreater(QWidget* parent) : QWidget(parent) {
    // A fixed window out of the task bar, without minimise and maximise boxes.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("二维码"));
    CreateControls();
    auto door = [this](QAbstractButton* b, void (QRCodeCreater::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, b, handler] { platform::RunDoor(b->text(), [this, handler] { (this->*handler)(); }); });
    };
    door(OptionQRNormal, &QRCodeCreater::OptionQRNormal_Click);
    door(OptionBCard, &QRCodeCreater::OptionBCard_Click);
    door(Command1, &QRCodeCreater::Command1_Click);
    SetBoxRule(BKAreaPercent, Quietly([this] { BKAreaPercent_Change(); }));
    SetBoxRule(WAreaPercent, Quietly([this] { WAreaPercent_Change(); }));

    QRSetCombo[0]->setCurrentIndex(0);
    QRSetCombo[1]->setCurrentIndex(0);
    QRSetCombo[2]->setCurrentIndex(0);
    QRSetCombo[3]->setCurrentIndex(1);
    BKAreaPercent->setText(QStringLiteral("100"));
    WAreaPercent->setText(QStringLiteral("0"));
    OptionQRNormal->setChecked(true);
    OptionQRNormal_Click();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

void QRCodeCreater::CreateControls() {
    auto* root = new QVBoxLayout(this);
    auto* options = new QHBoxLayout();
    OptionQRNormal = named(new QRadioButton(QStringLiteral("普通文本"), this), QStringLiteral("OptionQRNormal"));
    OptionBCard = named(new QRadioButton(QStringLiteral("名片信息"), this), QStringLiteral("OptionBCard"));
    OptionBarcode = named(new QRadioButton(QStringLiteral("条形码"), this), QStringLiteral("OptionBarcode"));
    for (QRadioButton* o : {OptionQRNormal, OptionBCard, OptionBarcode})
        options->addWidget(o);
    options->addStretch(1);
    root->addLayout(options);

    FrameNormal = named(new QGroupBox(QStringLiteral("普通文本"), this), QStringLiteral("FrameNormal"));
    auto* normal = new QVBoxLayout(FrameNormal);
    TextCommon = named(new QLineEdit(FrameNormal), QStringLiteral("TextCommon"));
    TextCommon->setMinimumWidth(260);
    normal->addWidget(TextCommon);
    root->addWidget(FrameNormal);

    FrameBCard = named(new QGroupBox(QStringLiteral("名片二维码信息"), this), QStringLiteral("FrameBCard"));
    auto* card = new QGridLayout(FrameBCard);
    const char16_t* captions[10] = {u"姓名：", u"公司：", u"部门：", u"职位：", u"手机：",
                                    u"座机：", u"传真：", u"邮箱：", u"网址：", u"地址："};
    for (int i = 0; i < 10; ++i) {
        BCardLabel[i] = named(new QLabel(QString::fromUtf16(captions[i]), FrameBCard), QStringLiteral("BCardLabel%1").arg(i));
        BusinessCard[i] = named(new QLineEdit(FrameBCard), QStringLiteral("BusinessCard%1").arg(i));
        card->addWidget(BCardLabel[i], i, 0);
        card->addWidget(BusinessCard[i], i, 1);
    }
    root->addWidget(FrameBCard);

    FrameQRSet = named(new QGroupBox(this), QStringLiteral("FrameQRSet"));
    auto* set = new QGridLayout(FrameQRSet);
    QStringList versions{QStringLiteral("Automatic")};
    for (int v = 1; v <= 40; ++v)
        versions << QString::number(v);
    QStringList masks{QStringLiteral("Automatic")};
    for (int m = 0; m <= 7; ++m)
        masks << QString::number(m);
    const QStringList lists[4] = {versions,
                                  {QStringLiteral("L - 7%"), QStringLiteral("M - 15%"), QStringLiteral("Q - 25%"),
                                   QStringLiteral("H - 30%")},
                                  masks,
                                  {QStringLiteral("ANSI"), QStringLiteral("UTF-8")}};
    const char16_t* heads[4] = {u"Version版本", u"ECLevel容错率", u"MaskType掩膜样式", u"编码方式"};
    for (int i = 0; i < 4; ++i) {
        QRSetCombo[i] = named(new QComboBox(FrameQRSet), QStringLiteral("QRSetCombo%1").arg(i));
        QRSetCombo[i]->addItems(lists[i]);
        set->addWidget(new QLabel(QString::fromUtf16(heads[i]), FrameQRSet), i, 0);
        set->addWidget(QRSetCombo[i], i, 1, 1, 2);
    }
    BKAreaPercent = named(new QLineEdit(FrameQRSet), QStringLiteral("BKAreaPercent"));
    WAreaPercent = named(new QLineEdit(FrameQRSet), QStringLiteral("WAreaPercent"));
    QLineEdit* boxes[2] = {BKAreaPercent, WAreaPercent};
    const char16_t* names[2] = {u"黑点", u"白点"};
    for (int i = 0; i < 2; ++i) {
        boxes[i]->setFixedWidth(boxes[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        set->addWidget(new QLabel(QString::fromUtf16(names[i]), FrameQRSet), 4 + i, 0);
        set->addWidget(boxes[i], 4 + i, 1);
        set->addWidget(new QLabel(QStringLiteral("%"), FrameQRSet), 4 + i, 2);
    }
    root->addWidget(FrameQRSet);
    Command1 = named(new QPushButton(QStringLiteral("生成"), this), QStringLiteral("Command1"));
    root->addWidget(Command1);
}

void QRCodeCreater::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    platform::SetFixedFrame(this, true);
}

void QRCodeCreater::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

void QRCodeCreater::Form_Click() {
    SetFormTopMost(this, false);
}

void QRCodeCreater::OptionQRNormal_Click() {
    FrameNormal->setVisible(true);
    FrameBCard->setVisible(false);
    keepWholeOnScreen(this);
}

void QRCodeCreater::OptionBCard_Click() {
    FrameNormal->setVisible(false);
    FrameBCard->setVisible(true);
    // The card's frame is taller than the text's: the window grows down from where it was
    // centred, and must not reach past the screen's bottom.
    keepWholeOnScreen(this);
}

void QRCodeCreater::BKAreaPercent_Change() {
    PercentBoxRule(BKAreaPercent, QStringLiteral("100"));
}

void QRCodeCreater::WAreaPercent_Change() {
    PercentBoxRule(WAreaPercent, QStringLiteral("0"));
}

bool QRCodeCreater::DrawQR(const QString& text) {
    const QString encoding = QRSetCombo[3]->currentText();
    const qint32 version = QRSetCombo[0]->currentIndex();
    const qint32 level = QRSetCombo[1]->currentIndex() + 1;
    const qint32 mask = QRMaskFromChoice(QRSetCombo[2]->currentIndex());
    clsQRCode qr;
    // A text the largest symbol cannot hold draws nothing; the user is told so.
    if (!qr.EncodeQRMatrix(clsQRCode::QRBytes(text, encoding), version, level, mask)) {
        ShowInfoMessage(QStringLiteral("文本过长，无法生成二维码！"), 2);
        return false;
    }
    const double none = 0;
    qr.GeneralQR(text, encoding, float(PercentOf(WAreaPercent)), float(PercentOf(BKAreaPercent)), version, level,
                 mask, QString(), none, none);
    return true;
}

void QRCodeCreater::Command1_Click() {
    if (!ApplyBoxRules({BKAreaPercent, WAreaPercent}))
        return;
    if (!CheckAppRun(true))
        return;
    // A failure skips the rest; the group closes and what was drawn stays.
    CDRCommandGroup group(QStringLiteral("GeneralQR"));
    platform::IgnoreErrors([&] {
        if (OptionBCard->isChecked()) {
            QString fields[10];
            for (int i = 0; i < 10; ++i)
                fields[i] = BusinessCard[i]->text();
            DrawQR(BusinessCardText(fields));
        } else if (OptionBarcode->isChecked()) {
            clsBarCode bc;
            bc.SetMyBarcode(TextCommon->text());
            bc.MakeBC();
        } else {
            DrawQR(TextCommon->text());
        }
    });
}

} // namespace qv
