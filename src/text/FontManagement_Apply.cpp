// The font list's double-click: the font handed to the window that asked for it, or
// applied to the selected texts of the document as one undo step.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "text/FontManagement.h"
#include "text/FontPicker.h"

#include <QCheckBox>
#include <QLineEdit>

namespace qv {

namespace {
using platform::IgnoreErrors;

// The size box's number; a text that is no number counts as 0.
double sizeOf(const QString& text) {
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    return ok ? size : 0;
}
} // namespace

void FontManagement::Grid1_DblClick(const QPoint& ViewportPos) {
    const FlexGrid::Hit hit = Grid1->HitTest(ViewportPos);
    if (!hit.valid() || !ApplyBoxRules({TextFontSize}))
        return;
    CurSelectFont = Grid1->CellText(hit.row, ColName);
    if (!ParentForm.isEmpty()) {
        // The header row's caption is no font to hand over.
        if (hit.row > 0)
            HandFontToPicker();
        return;
    }
    if (hit.row > 0 && hit.col == ColName && !FontListBusy && CheckAppRun(true))
        ApplyFontToDocument();
}

void FontManagement::HandFontToPicker() {
    const bool textWindow = ParentForm == u"TextWork";
    if (!textWindow && ParentForm != u"TableDeal")
        return;
    auto* target = dynamic_cast<FontPickerTarget*>(LoadedForm(ParentForm));
    if (!target)
        return;
    target->SetPickedFont(CurSelectFont);
    target->SetPickedFontSize(CheckSetFontSize->isChecked(), TextFontSize->text());
    if (textWindow)
        target->SetPickedFontStyles(CheckFontBold->isChecked(), CheckFontItalic->isChecked(),
                                    CheckFontUnderline->isChecked());
}

void FontManagement::ApplyFontToDocument() {
    IgnoreErrors([] { BeginCDRCommandGroup(QStringLiteral("更改文本")); });
    draw::ShapeRange texts;
    IgnoreErrors([&] {
        texts = CDRActiveDoc.SelectionRange().FindShapes(
            {.Recursive = true, .Query = QStringLiteral("@type='text:artistic' or @type='text:paragraph'")});
    });
    const int count = texts.Count();
    if (count == 1 && texts.Item(1).TypeName().startsWith(u"text:")) {
        IgnoreErrors([&] {
            const draw::Text text = texts.Item(1).Text();
            draw::TextRange range = text.Story();
            if (text.IsEditing()) {
                const draw::TextRange chosen = text.Selection();
                if (chosen.Length() > 0)
                    range = chosen;
            }
            ApplyFontSettings(range);
        });
    } else {
        IgnoreErrors([&] { texts.CreateSelection(); });
        for (int i = 1; i <= count; ++i)
            IgnoreErrors([&] {
                draw::TextRange story = texts.Item(i).Text().Story();
                ApplyFontSettings(story);
            });
    }
    IgnoreErrors([] { EndCDRCommandGroup(); });
}

void FontManagement::ApplyFontSettings(draw::TextRange& Range) {
    IgnoreErrors([&] { Range.SetCharSet(136); });
    IgnoreErrors([&] { Range.SetFont(CurSelectFont); });
    if (CheckSetFontSize->isChecked()) {
        const double size = sizeOf(TextFontSize->text());
        if (size > 0 && size < 3000)
            IgnoreErrors([&] { Range.SetSize(size); });
    }
    IgnoreErrors([&] { Range.SetUnderline(CheckFontUnderline->isChecked() ? 1 : 0); });
    if (CheckFontBold->isChecked()) {
        // Inverted first, then set: the end is bold either way.
        IgnoreErrors([&] { Range.SetBold(!Range.Bold()); });
        IgnoreErrors([&] { Range.SetBold(true); });
    }
    IgnoreErrors([&] { Range.SetItalic(CheckFontItalic->isChecked()); });
}

} // namespace qv
