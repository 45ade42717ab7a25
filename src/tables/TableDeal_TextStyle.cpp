// The table window's text style ("字体", "字号pt", "颜色", "修改文本") and the filters of
// its number boxes (the four gaps, the line limit and the font size).
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "tables/PressFilter.h"
#include "text/FontPicker.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QString kTables = u"@type='plugin:table'"_s;
const QString kTexts =
    u"(@type='text:artistic' or @type='text:paragraph') and  !@com.Text.Story.Text.Trim.empty"_s;
const QString kChooseFont = u"选择字体"_s;

} // namespace

void TableDeal::ConnectTextStyle() {
    connect(CheckFontName, &QCheckBox::toggled, this, [this] { CheckFontName_Click(); });
    connect(CheckFontColor, &QCheckBox::toggled, this, [this] { CheckFontColor_Click(); });
    connect(CheckFontSize, &QCheckBox::toggled, this,
            [this] { platform::RunDoor(CheckFontSize->text(), [this] { CheckFontSize_Click(); }); });
    connect(CommandTextColor, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandTextColor->text(), [this] { CommandTextColor_Click(); }); });
    CommandFont->installEventFilter(new PressFilter(this, QEvent::MouseButtonRelease, [this](Qt::MouseButton, QPoint) {
        platform::RunDoor(CheckFontName->text(), [this] { CommandFont_Click(); });
    }));
    const std::array<QLineEdit*, 4> gaps{LParaMargin, TParaMargin, RParaMargin, BParaMargin};
    for (int i = 0; i < 4; ++i) {
        connect(gaps[i], &QLineEdit::textChanged, this, [this, i] { ParaMargin_Change(i); });
        SetBoxRule(gaps[i], Quietly([this, box = gaps[i]] { FilterNumberBox(box); }));
    }
    for (QLineEdit* box :
         {TableLineW, TextFontSize, LineWidth2DInside, LineWidth2DBorder, LineWidth3DTL, LineWidth3DBR, XSpace, YSpace})
        SetBoxRule(box, Quietly([this, box] { FilterNumberBox(box); }));
    // A width that is no number when the box is left falls back to the thinnest line.
    connect(LineWidth3DTL, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        LineWidth3DTL->text().toDouble(&ok);
        if (!ok)
            LineWidth3DTL->setText(u"0.2"_s);
    });
    // The previews of the 2D frame show exactly what is ticked.
    connect(Check2DInside, &QCheckBox::toggled, this, [this](bool on) {
        for (QLabel* preview : Show2DInside)
            preview->setVisible(on);
    });
    connect(Check2DBorder, &QCheckBox::toggled, Show2DBorder, &QLabel::setVisible);
}

void TableDeal::FilterNumberBox(QLineEdit* Box) {
    if (Busy)
        return;
    // Not busy while the filtered text is written: a margin's filtered text goes to the
    // other margins too.
    const QString filtered = FilterNumberText(Box->text(), false, true);
    if (filtered != Box->text())
        Box->setText(filtered);
}

void TableDeal::ParaMargin_Change(int Index) {
    if (Busy)
        return;
    // The other boxes follow what is typed; the number rule comes when the box is left, and
    // its result follows too.
    const std::array<QLineEdit*, 4> gaps{LParaMargin, TParaMargin, RParaMargin, BParaMargin};
    if (!MarginChangeSame->isChecked())
        return;
    Busy = true;
    for (QLineEdit* other : gaps)
        if (other != gaps[Index])
            other->setText(gaps[Index]->text());
    Busy = false;
}

void TableDeal::CheckFontName_Click() {
    CommandFont->setVisible(CheckFontName->isChecked());
}

void TableDeal::CheckFontColor_Click() {
    Picture2->setVisible(CheckFontColor->isChecked());
    LabelTextCor->setVisible(CheckFontColor->isChecked());
}

void TableDeal::CheckFontSize_Click() {
    TextFontSize->setVisible(CheckFontSize->isChecked());
    if (!CheckFontSize->isChecked() || !CheckAppRun(false))
        return;
    const QString fontText = GetSelectedTextFont();
    if (fontText.isEmpty())
        return;
    const QStringList parts = fontText.split(QChar(0));
    if (CommandFont->text() == kChooseFont && !parts.value(0).isEmpty())
        SetPickedFont(parts.value(0));
    bool ok = false;
    const double size = parts.value(1).toDouble(&ok);
    if (ok)
        TextFontSize->setText(QString::number(size));
}

void TableDeal::CommandFont_Click() {
    OpenFontPicker(QString::fromUtf16(FormName));
}

void TableDeal::SetPickedFont(const QString& FontName) {
    CommandFont->setText(FontName);
    QFont f = CommandFont->font();
    f.setFamily(FontName);
    CommandFont->setFont(f);
}

void TableDeal::SetPickedFontSize(bool SetSize, const QString& SizeText) {
    TextFontSize->setText(SizeText);
    CheckFontSize->setChecked(SetSize);
}

void TableDeal::CommandTextColor_Click() {
    if (!ApplyBoxRules({TextFontSize}))
        return;
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"TableTextColorChange"_s);
    draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何对象"_s);
        return;
    }
    const bool colour = CheckFontColor->isChecked();
    const bool font = CheckFontName->isChecked();
    const bool sized = CheckFontSize->isChecked();
    const QString fontName = CommandFont->text();
    const QString sizeText = TextFontSize->text();
    // False when the text colour is asked for but was never set.
    const auto restyle = [&](const draw::Shape& text) {
        if (colour) {
            if (TextFillColor.Type() == 0)
                return false;
            text.Fill().ApplyUniformFill(TextFillColor);
        }
        draw::TextRange story = text.Text().Story();
        if (font && sized) {
            story.SetCharSet(136);
            story.SetLanguageID(2052);
        }
        if (font && !fontName.isEmpty() && fontName != kChooseFont)
            story.SetFont(fontName);
        if (sized && !sizeText.isEmpty() && sizeText != u"0"_s) {
            const float v = sizeText.toFloat();
            if (v > 0 && v < 3000)
                story.SetSize(v);
        }
        return true;
    };
    const draw::ShapeRange tables = selection.FindShapes({.Recursive = true, .Query = kTables});
    for (const draw::Shape& t : tables.items()) {
        const draw::Table table = t.Custom();
        const draw::CellRange selected = table.Selection();
        const QList<draw::Cell> cells = selected.Count() > 0 ? selected.items() : table.Cells().items();
        for (const draw::Cell& c : cells)
            if (!restyle(c.TextShape()))
                return;
    }
    selection.RemoveRange(tables);
    const draw::ShapeRange texts = selection.FindShapes({.Recursive = true, .Query = kTexts});
    for (const draw::Shape& t : texts.items())
        if (!restyle(t))
            break;
}

} // namespace qv
