#pragma once
// The font window as a font picker for another window.
//
// The text window ("TextWork") and the table window ("TableDeal") open the font window
// with OpenFontPicker(their name). While the font window serves them, a double-click on a
// font hands it over instead of changing the document: the font window finds the caller
// by that name in the window registry and calls the FontPickerTarget the caller's window
// implements (the caller's class derives from QWidget and FontPickerTarget), so that
// neither window includes the other's header.
//
// What is handed over, in this order:
//   "TextWork":  SetPickedFont, SetPickedFontSize, SetPickedFontStyles;
//   "TableDeal": SetPickedFont, SetPickedFontSize (the table window has no style boxes).
// The document is not touched and the font window stays open. Closing or hiding the font
// window ends the picking: a double-click then applies the font to the document again.
#include <QString>

class QWidget;

namespace qv {

class FontPickerTarget {
public:
    virtual ~FontPickerTarget() = default;
    // The picked family: the caller's font field shows the name, drawn in that face.
    virtual void SetPickedFont(const QString& FontName) = 0;
    // The font window's "字号" tick and its size text, as they stand (the text may be
    // any number text the size box lets through).
    virtual void SetPickedFontSize(bool SetSize, const QString& SizeText) = 0;
    // The font window's "加粗", "斜体" and "下划线" ticks. A window without style boxes
    // keeps this default, which takes nothing.
    virtual void SetPickedFontStyles(bool Bold, bool Italic, bool Underline) {
        (void)Bold;
        (void)Italic;
        (void)Underline;
    }
};

// The font window's name in the registry.
inline constexpr const char16_t* FontWindowName = u"FontManagement";

// Shows the font window (not modal, on top) and makes it serve the window named
// CallerName ("TextWork" or "TableDeal"): its ParentForm becomes that name. Null when
// the font window is not registered.
QWidget* OpenFontPicker(const QString& CallerName);

} // namespace qv
