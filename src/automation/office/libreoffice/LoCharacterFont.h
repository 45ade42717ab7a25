#pragma once
// Character properties of Writer and Calc text as the office's Font: name, height,
// weight, posture, underline and colour, set for Western and Asian script alike (a Chinese
// character takes the Asian ones). Internal to the backend.
#include "automation/office/CharacterRange.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

namespace qv::office::lo {

// Underline: `singleCode` and `noneCode` are the office's codes for a single line and none.
CharacterFont ReadCharacterFont(const Reference<css::beans::XPropertySet>& props, int singleCode, int noneCode);
void SetCharacterFontName(const Reference<css::beans::XPropertySet>& props, const QString& name);
void SetCharacterHeight(const Reference<css::beans::XPropertySet>& props, double points);
void SetCharacterBold(const Reference<css::beans::XPropertySet>& props, bool on);
void SetCharacterItalic(const Reference<css::beans::XPropertySet>& props, bool on);
void SetCharacterUnderline(const Reference<css::beans::XPropertySet>& props, bool single);
// Red in the low byte, as the office counts.
void SetCharacterColor(const Reference<css::beans::XPropertySet>& props, int color);

// Writer's and Calc's character properties, as FontSetters changes them.
template <const FontLimits& L>
struct LoFontTraits {
    using Format = const Reference<css::beans::XPropertySet>&;
    static constexpr const FontLimits& Limits = L;
    static void Name(Format p, const QString& v) { SetCharacterFontName(p, v); }
    static void Size(Format p, double v) { SetCharacterHeight(p, v); }
    static void Bold(Format p, bool v) { SetCharacterBold(p, v); }
    static void Italic(Format p, bool v) { SetCharacterItalic(p, v); }
    static void Underline(Format p, bool single) { SetCharacterUnderline(p, single); }
    static void Color(Format p, int v) { SetCharacterColor(p, v); }
};

// XTextCursor::goRight takes a 16-bit count: longer moves go in steps.
void MoveRight(const Reference<css::text::XTextCursor>& cursor, qsizetype count, bool expand);

} // namespace qv::office::lo
