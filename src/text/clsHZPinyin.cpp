/*
 * Turns Chinese text into pinyin one character at a time, through ICU's Han-Latin transliterator
 * unless a CreateInterface factory supplies another interface, and rewrites tone marks. GetPinYin
 * splits the text into characters, looks each one up through a cache of earlier answers, and joins
 * the syllables with the separator, optionally cut to initials or first letters.
 * AdjustPhoneticNotation then turns marked vowels into plain letters or letters with tone digits.
 * GetPinYinByIME runs these steps in that order for a single call.
 */
#include "text/clsHZPinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

class IcuPinyin : public PinyinLanguageInterface {
public:
    explicit IcuPinyin(std::unique_ptr<icu::Transliterator> t) : m_t(std::move(t)) {}
    QString Syllable(const QString& Character) override {
        // ICU's UChar and QChar are both UTF-16 code units, so the text passes between them
        // without conversion.
        icu::UnicodeString s(reinterpret_cast<const UChar*>(Character.utf16()), int32_t(Character.size()));
        m_t->transliterate(s);
        return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
    }

private:
    std::unique_ptr<icu::Transliterator> m_t;
};

struct Marked {
    char16_t mark;
    const char16_t* plain;
    const char16_t* digit;
};

// The marked vowels, ü and the script g, with their forms without marks and with digits.
constexpr Marked kMarks[] = {
    {u'ā', u"a", u"a1"}, {u'á', u"a", u"a2"}, {u'ǎ', u"a", u"a3"}, {u'à', u"a", u"a4"},
    {u'ē', u"e", u"e1"}, {u'é', u"e", u"e2"}, {u'ě', u"e", u"e3"}, {u'è', u"e", u"e4"},
    {u'ī', u"i", u"i1"}, {u'í', u"i", u"i2"}, {u'ǐ', u"i", u"i3"}, {u'ì', u"i", u"i4"},
    {u'ō', u"o", u"o1"}, {u'ó', u"o", u"o2"}, {u'ǒ', u"o", u"o3"}, {u'ò', u"o", u"o4"},
    {u'ū', u"u", u"u1"}, {u'ú', u"u", u"u2"}, {u'ǔ', u"u", u"u3"}, {u'ù', u"u", u"u4"},
    {u'ǖ', u"u", u"u1"}, {u'ǘ', u"u", u"u2"}, {u'ǚ', u"u", u"u3"}, {u'ǜ', u"u", u"u4"},
    {u'ü', u"u", u"u"},  {u'ɡ', u"g", u"g"},
};

const Marked* markOf(QChar c) {
    for (const Marked& m : kMarks)
        if (m.mark == c.unicode())
            return &m;
    return nullptr;
}

} // namespace

std::unique_ptr<PinyinLanguageInterface> CreateIcuPinyinInterface() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString("Han-Latin"), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !t)
        return nullptr;
    return std::make_unique<IcuPinyin>(std::move(t));
}

clsHZPinyin::clsHZPinyin() {
    // When ICU cannot create the transliterator, m_interface stays null and GetPinYin answers
    // NoInterfaceMessage.
    m_interface = CreateInterface ? CreateInterface() : CreateIcuPinyinInterface();
}

clsHZPinyin::~clsHZPinyin() = default;

QString clsHZPinyin::syllableOf(const QString& character) {
    // Repeated characters reuse their syllable instead of calling the transliterator again.
    auto it = m_cache.constFind(character);
    if (it != m_cache.constEnd())
        return *it;
    const QString s = m_interface->Syllable(character);
    m_cache.insert(character, s);
    return s;
}

QString clsHZPinyin::GetPinYin(const QString& Text) {
    m_chars.clear();
    m_syllables.clear();
    if (!m_interface)
        return NoInterfaceMessage;
    if (Text.isEmpty())
        return {};
    bool any = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // A high surrogate followed by another unit is kept with it as one character; a high
        // surrogate at the very end is taken alone.
        const qsizetype len = Text[i].isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
        const QString ch = Text.mid(i, len);
        i += len - 1;
        m_chars.append(ch);
        m_syllables.append(syllableOf(ch));
        any = any || !m_syllables.last().isEmpty();
    }
    // When no character yields a syllable, the answer is empty rather than a copy of the text.
    if (!any)
        return {};
    QString result;
    result.reserve(Text.size() * 6);
    for (qsizetype k = 0; k < m_chars.size(); ++k) {
        // A character without a syllable is copied through as it stands.
        QString s = m_syllables[k].isEmpty() ? m_chars[k] : m_syllables[k];
        if (m_initialOnly)
            s = InitialOf(s);
        if (m_onlyOneChar)
            s = s.left(1);
        result += s;
        result += m_separator;
    }
    if (!m_separator.isEmpty())
        result.chop(1);
    return result;
}

QString clsHZPinyin::AdjustPhoneticNotation(const QString& Text, int Mode) {
    if (Mode == -1)
        return Text;
    QString out;
    out.reserve(Text.size() + Text.size() / 4);
    for (const QChar c : Text) {
        const Marked* m = markOf(c);
        if (!m)
            out += c;
        else
            out += QString::fromUtf16(Mode == 1 ? m->digit : m->plain);
    }
    return out;
}

QString clsHZPinyin::InitialOf(const QString& Syllable) {
    static const QStringList twoLetter{u"ch"_s, u"sh"_s, u"zh"_s, u"ao"_s, u"ai"_s, u"ei"_s, u"ou"_s, u"er"_s};
    const QString head = Syllable.left(2);
    // The head is compared with its marks removed but returned with them, so "zhōng" gives "zh",
    // "ǎo" keeps "ǎo" and "bā" gives "b".
    return twoLetter.contains(AdjustPhoneticNotation(head, 0)) ? head : Syllable.left(1);
}

QString GetPinYinByIME(const QString& Text, const QString& Separator, int ToneMode, bool InitialOnly,
                       bool OnlyOneChar) {
    clsHZPinyin pinyin;
    pinyin.SetSeperator(Separator);
    pinyin.SetInitialOnly(InitialOnly);
    pinyin.SetOnlyOneChar(OnlyOneChar);
    return clsHZPinyin::AdjustPhoneticNotation(pinyin.GetPinYin(Text), ToneMode);
}

} // namespace qv
