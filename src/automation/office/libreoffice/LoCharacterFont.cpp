/*
 * Reads and writes the character properties of Writer and Calc text through a property set,
 * turning them into the office's Font values and back. Name, height, weight and posture go to both
 * the Western and the Asian property, so Chinese text follows too; underline and colour are one
 * property each. Colours cross between the office's red-in-low-byte order and the property's
 * 0xRRGGBB by the same byte swap in both directions. MoveRight walks a text cursor in steps no
 * longer than goRight's 16-bit count allows.
 */
#include "automation/office/libreoffice/LoCharacterFont.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>

#include <algorithm>

namespace qv::office::lo {

namespace {

using rtl::OUString;

// Red in the low byte (the office's colours) against Writer's and Calc's 0xRRGGBB.
int swapRedBlue(int c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Writes the Western property first; if that throws, the Asian one is left as it was.
void setBoth(const Reference<css::beans::XPropertySet>& props, const char* western, const char* asian,
             const css::uno::Any& value) {
    props->setPropertyValue(OUString::createFromAscii(western), value);
    props->setPropertyValue(OUString::createFromAscii(asian), value);
}

} // namespace

CharacterFont ReadCharacterFont(const Reference<css::beans::XPropertySet>& props, int singleCode, int noneCode) {
    CharacterFont f;
    OUString name;
    float height = 0, weight = 0;
    css::awt::FontSlant slant = css::awt::FontSlant_NONE;
    sal_Int16 underline = 0;
    sal_Int32 color = -1;
    // A value that does not convert leaves the default set above, since >>= does not touch its
    // target on failure.
    props->getPropertyValue(OUString("CharFontName")) >>= name;
    props->getPropertyValue(OUString("CharHeight")) >>= height;
    props->getPropertyValue(OUString("CharWeight")) >>= weight;
    props->getPropertyValue(OUString("CharPosture")) >>= slant;
    props->getPropertyValue(OUString("CharUnderline")) >>= underline;
    props->getPropertyValue(OUString("CharColor")) >>= color;
    f.name = toQ(name);
    f.size = double(height);
    // Bold means any weight above normal, so a semibold weight reads as bold too.
    f.bold = weight > css::awt::FontWeight::NORMAL;
    f.italic = slant == css::awt::FontSlant_ITALIC || slant == css::awt::FontSlant_OBLIQUE;
    // Every underline style other than none, double or wavy alike, reads as the single code.
    f.underline = underline == css::awt::FontUnderline::NONE ? noneCode : singleCode;
    // A negative colour, including the -1 kept when the property gives none, reads as 0; otherwise
    // only the low 24 bits count and are swapped, so 0xFF0000 comes out as 0x0000FF.
    f.color = color < 0 ? 0 : swapRedBlue(int(color & 0xFFFFFF));
    return f;
}

void SetCharacterFontName(const Reference<css::beans::XPropertySet>& props, const QString& name) {
    setBoth(props, "CharFontName", "CharFontNameAsian", css::uno::Any(toOU(name)));
}

void SetCharacterHeight(const Reference<css::beans::XPropertySet>& props, double points) {
    setBoth(props, "CharHeight", "CharHeightAsian", css::uno::Any(float(points)));
}

void SetCharacterBold(const Reference<css::beans::XPropertySet>& props, bool on) {
    setBoth(props, "CharWeight", "CharWeightAsian",
            css::uno::Any(on ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
}

void SetCharacterItalic(const Reference<css::beans::XPropertySet>& props, bool on) {
    setBoth(props, "CharPosture", "CharPostureAsian",
            css::uno::Any(on ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
}

void SetCharacterUnderline(const Reference<css::beans::XPropertySet>& props, bool single) {
    props->setPropertyValue(OUString("CharUnderline"),
                            css::uno::Any(single ? css::awt::FontUnderline::SINGLE : css::awt::FontUnderline::NONE));
}

void SetCharacterColor(const Reference<css::beans::XPropertySet>& props, int color) {
    props->setPropertyValue(OUString("CharColor"), css::uno::Any(sal_Int32(swapRedBlue(color))));
}

void MoveRight(const Reference<css::text::XTextCursor>& cursor, qsizetype count, bool expand) {
    while (count > 0) {
        // Example: a count of 70000 goes as 32767, 32767 and 4466; zero or a negative count moves
        // nothing.
        const sal_Int16 step = sal_Int16(std::min<qsizetype>(count, 0x7FFF));
        // A false answer means the text ends before the count; the steps already taken stay taken.
        if (!cursor->goRight(step, expand))
            throw OfficeError(QStringLiteral("文本位置超出范围"));
        count -= step;
    }
}

} // namespace qv::office::lo
