// TextWork: the parameter frame of the action "字体设置": the font fields the font window
// fills as a picker, and the colour label (a click in the drawing, or a colour dialog).
#include "text/TextWork.h"

#include "automation/draw/Application.h"
#include "automation/draw/Color.h"
#include "colour/C_ColorReplacer.h"
#include "common/B_CDRFucntions.h"
#include "common/B_ColorFunctions.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The label text of a drawing colour: no colour reads as CMYK 0,0,0,0.
QString ColorSpecTextOf(draw::Color c) {
    if (c.Type() == 0)
        c.CMYKAssign(0, 0, 0, 0);
    if (c.Type() == 5)
        return u"RGB:%1,%2,%3"_s.arg(c.RGBRed()).arg(c.RGBGreen()).arg(c.RGBBlue());
    if (c.Type() == 9)
        return u"Gray:%1"_s.arg(c.Gray());
    if (!c.IsCMYK())
        c.ConvertToCMYK();
    return u"CMYK:%1,%2,%3,%4"_s.arg(c.CMYKCyan()).arg(c.CMYKMagenta()).arg(c.CMYKYellow()).arg(c.CMYKBlack());
}

QColor WindowColorToQColor(qint32 rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

} // namespace

void TextWork::CreateFontFrame(QFrame* frame) {
    auto* font = new QGridLayout(frame);
    TextFont = new QLineEdit(QString::fromUtf16(UnsetFont), frame);
    TextFont->setReadOnly(true);
    TextFont->installEventFilter(this);
    auto* unsetFont = new QToolButton(frame);
    unsetFont->setText(u"×"_s);
    connect(unsetFont, &QToolButton::clicked, this, [this] { TextFont->setText(QString::fromUtf16(UnsetFont)); });
    CheckFontSize = new QCheckBox(u"字号"_s, frame);
    TextFontSize = new QLineEdit(u"10"_s, frame);
    LabelPt = new QLabel(u"pt"_s, frame);
    TextFontSize->hide();
    LabelPt->hide();
    connect(CheckFontSize, &QCheckBox::clicked, this, [this] { CheckFontSize_Click(); });
    SetBoxRule(TextFontSize, RewriteRule(TextFontSize, [](const QString& t) {
        bool ok = false;
        t.toDouble(&ok);
        return ok ? t : u"10"_s;
    }));
    CheckFontBold = new QCheckBox(u"加粗"_s, frame);
    CheckFontItalic = new QCheckBox(u"斜体"_s, frame);
    CheckFontUnderline = new QCheckBox(u"下划线"_s, frame);
    CommandPickColor = new QLabel(QString::fromUtf16(UnsetColor), frame);
    CommandPickColor->setAutoFillBackground(true);
    CommandPickColor->installEventFilter(this);
    auto* unsetColor = new QToolButton(frame);
    unsetColor->setText(u"×"_s);
    connect(unsetColor, &QToolButton::clicked, this, [this] { CommandUnSetCor_Click(); });
    font->addWidget(TextFont, 0, 0, 1, 3);
    font->addWidget(unsetFont, 0, 3);
    font->addWidget(CheckFontSize, 1, 0);
    font->addWidget(TextFontSize, 1, 1);
    font->addWidget(LabelPt, 1, 2);
    font->addWidget(CheckFontBold, 2, 0);
    font->addWidget(CheckFontItalic, 2, 1);
    font->addWidget(CheckFontUnderline, 2, 2);
    font->addWidget(CommandPickColor, 3, 0, 1, 3);
    font->addWidget(unsetColor, 3, 3);
}

QString TextWork::GetFontSpecText() const {
    const QString color = CommandPickColor->text();
    const QStringList fields = {
        TextFont->text(),
        CheckFontSize->isChecked() ? TextFontSize->text() : u"SN"_s,
        CheckFontBold->isChecked() ? u"BY"_s : u"BN"_s,
        CheckFontItalic->isChecked() ? u"IY"_s : u"IN"_s,
        CheckFontUnderline->isChecked() ? u"UY"_s : u"UN"_s,
        color.isEmpty() || color == QString::fromUtf16(UnsetColor) ? u"0"_s : color,
    };
    return fields.join(QChar(0));
}

void TextWork::SetPickedFont(const QString& FontName) {
    TextFont->setText(FontName);
    QFont f = TextFont->font();
    f.setFamily(FontName);
    TextFont->setFont(f);
}

void TextWork::SetPickedFontSize(bool SetSize, const QString& SizeText) {
    CheckFontSize->setChecked(SetSize);
    TextFontSize->setVisible(SetSize);
    LabelPt->setVisible(SetSize);
    TextFontSize->setText(SizeText);
}

void TextWork::SetPickedFontStyles(bool Bold, bool Italic, bool Underline) {
    CheckFontBold->setChecked(Bold);
    CheckFontItalic->setChecked(Italic);
    CheckFontUnderline->setChecked(Underline);
}

void TextWork::TextFont_MouseDown() { OpenFontPicker(QString::fromUtf16(FormName)); }

void TextWork::CheckFontSize_Click() {
    const bool on = CheckFontSize->isChecked();
    TextFontSize->setVisible(on);
    LabelPt->setVisible(on);
    if (!on || ChosenSource() != SrcCDR)
        return;
    QString font;
    platform::IgnoreErrors([&] { font = GetSelectedTextFont(); });
    const QStringList fields = font.split(QChar(0));
    if (fields.size() > 1 && !fields[1].isEmpty()) {
        double size = 0;
        if (TextToDouble(fields[1], size))
            TextFontSize->setText(DoubleToText(size));
    }
}

void TextWork::SetColorLabel(const QString& Caption, const QColor& Back) {
    CommandPickColor->setText(Caption);
    QPalette p = CommandPickColor->palette();
    p.setColor(QPalette::Window, Back);
    CommandPickColor->setPalette(p);
}

void TextWork::CommandPickColor_MouseDown(Qt::MouseButton Button) {
    if (!CheckAppRun(true))
        return;
    const int source = ChosenSource();
    if (source == SrcCDR) {
        hide();
        platform::IgnoreErrors([&] {
            draw::Color colour = CDRApp.CreateCMYKColor(0, 0, 0, 0);
            bool chosen = false;
            if (Button == Qt::LeftButton) {
                // A click where no colour is found changes nothing (it used to set the
                // label to no colour, which a run then wrote as white).
                bool clicked = false;
                const bool none = PickColorByClick(colour, clicked);
                chosen = clicked && !none;
            } else if (Button == Qt::RightButton) {
                // The host's colour dialog.
                if (const std::optional<QColor> c = platform::ui().ChooseColor(QColor(Qt::black))) {
                    colour.RGBAssign(c->red(), c->green(), c->blue());
                    chosen = true;
                }
            }
            if (!chosen)
                return;
            if (colour.Type() == 0)
                colour.CMYKAssign(0, 0, 0, 0);
            SetColorLabel(ColorSpecTextOf(colour), WindowColorToQColor(CdrColorToRgb(colour)));
        });
        show();
    } else if (source == SrcExcel || source == SrcWord || source == SrcWpsSheet || source == SrcWpsWriter) {
        const std::optional<QColor> c = platform::ui().ChooseColor(QColor(Qt::black));
        const qint32 ole = c ? c->red() + 256 * c->green() + 65536 * c->blue() : 0;
        SetColorLabel(QString::number(ole), WindowColorToQColor(ole));
    }
}

void TextWork::CommandUnSetCor_Click() {
    SetColorLabel(QString::fromUtf16(UnsetColor), palette().color(QPalette::Button));
}

} // namespace qv
