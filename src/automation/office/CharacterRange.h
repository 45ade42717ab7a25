#pragma once
// A run of characters inside a cell or a document whose text and font the system sets:
// Excel's Range.Characters(start, length) and Word's Range with their Font members. The
// same actions (replace, insert, font) reach both, so both share this face.
#include <QString>
#include <functional>
#include <memory>

namespace qv::office {

// The font of a character, as the office's Font object answers it.
struct CharacterFont {
    QString name;
    double size = 0; // points
    bool bold = false;
    bool italic = false;
    // The office's own code: Word 1 single, 0 none; the spreadsheet 2 single, -4142 none.
    int underline = 0;
    // Red in the low byte; the automatic colour answers 0, black.
    int color = 0;
};

class CharacterRange {
public:
    virtual ~CharacterRange() = default;

    virtual QString Text() const = 0;
    // Replaces the characters; the new ones take the font of the first replaced one (of
    // the character before, when the range is empty). An empty text deletes them. The
    // range then covers the new text.
    virtual void SetText(const QString& text) = 0;

    // The font of the first character (of the one before, when the range is empty).
    virtual CharacterFont Font() const = 0;
    // Each setter formats every character of the range.
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetBold(bool on) = 0;
    virtual void SetItalic(bool on) = 0;
    // The office's code (see CharacterFont::underline); another code is OfficeError.
    virtual void SetUnderline(int code) = 0;
    // 0 .. 16777215, red in the low byte; another value is OfficeError.
    virtual void SetFontColor(int color) = 0;
};
using CharacterRangePtr = std::shared_ptr<CharacterRange>;

// The spreadsheet's underline codes (xlUnderlineStyle) and Word's.
inline constexpr int SheetUnderlineSingle = 2;
inline constexpr int SheetUnderlineNone = -4142;
inline constexpr int WordUnderlineSingle = 1;
inline constexpr int WordUnderlineNone = 0;

// The checks each backend makes before it formats characters; OfficeError when they fail:
// a size outside [lowest, highest], an underline that is neither `single` nor `none`, a
// colour outside 0 .. 16777215.
void CheckFontSize(double points, double lowest, double highest);
void CheckUnderlineCode(int code, int single, int none);
void CheckFontColor(int color);
// The style words of a sheet's FontStyle: "加粗" bold, "倾斜" italic, "常规" neither,
// separated by blanks; OfficeError for any other word.
void ParseFontStyleWords(const QString& style, bool& bold, bool& italic);

// What the two offices accept: font sizes in points and the underline codes.
struct FontLimits {
    double lowestSize, highestSize;
    int underlineSingle, underlineNone;
};
inline constexpr FontLimits SheetFontLimits{1, 409, SheetUnderlineSingle, SheetUnderlineNone};
inline constexpr FontLimits WordFontLimits{0.5, 1638, WordUnderlineSingle, WordUnderlineNone};

// The six font setters of a CharacterRange (or a class derived from it) made from one
// member that formats every character of the range: format(set), where set changes one
// format of the backend's own kind. Traits holds that kind (Format), the office's limits
// (Limits) and the changes: Name, Size, Bold, Italic, Underline (single or not), Color.
// The checks above come first.
template <class Base, class Traits>
class FontSetters : public Base {
public:
    using Format = typename Traits::Format;
    void SetFontName(const QString& name) override {
        format([&](Format f) { Traits::Name(f, name); });
    }
    void SetFontSize(double points) override {
        CheckFontSize(points, Traits::Limits.lowestSize, Traits::Limits.highestSize);
        format([&](Format f) { Traits::Size(f, points); });
    }
    void SetBold(bool on) override {
        format([&](Format f) { Traits::Bold(f, on); });
    }
    void SetItalic(bool on) override {
        format([&](Format f) { Traits::Italic(f, on); });
    }
    void SetUnderline(int code) override {
        CheckUnderlineCode(code, Traits::Limits.underlineSingle, Traits::Limits.underlineNone);
        format([&](Format f) { Traits::Underline(f, code == Traits::Limits.underlineSingle); });
    }
    void SetFontColor(int color) override {
        CheckFontColor(color);
        format([&](Format f) { Traits::Color(f, color); });
    }

protected:
    virtual void format(const std::function<void(Format)>& set) = 0;
};


} // namespace qv::office
