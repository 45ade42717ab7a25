#pragma once
// Pinyin of Chinese text through the platform's language interface, one syllable per
// character. On Linux the interface is ICU's "Han-Latin" transliterator, asked one
// character at a time so that each character keeps its own syllable; polyphones get
// ICU's single reading. A class whose interface could not be made answers the install
// message instead of pinyin (docs/ocr-translation-pinyin.md).
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

// The language interface: the syllable of one character (tone marks included), "" when
// it has none.
class PinyinLanguageInterface {
public:
    virtual ~PinyinLanguageInterface() = default;
    virtual QString Syllable(const QString& Character) = 0;
};

// The interface on ICU's transliterator; null when ICU cannot make it.
std::unique_ptr<PinyinLanguageInterface> CreateIcuPinyinInterface();

class clsHZPinyin {
public:
    // What GetPinYin answers when the class has no interface.
    static inline const QString NoInterfaceMessage = QString::fromUtf16(u"未发现运行环境，请安装微软拼音2.0以上版本！");
    // Makes the interface of every new class; null restores ICU. Tests put stand-ins here.
    static inline std::function<std::unique_ptr<PinyinLanguageInterface>()> CreateInterface;

    clsHZPinyin();
    ~clsHZPinyin();
    clsHZPinyin(const clsHZPinyin&) = delete;
    clsHZPinyin& operator=(const clsHZPinyin&) = delete;

    // Put after every syllable; at most one character (longer texts are cut).
    QString Seperator() const { return m_separator; }
    void SetSeperator(const QString& Value) { m_separator = Value.left(1); }
    bool InitialOnly() const { return m_initialOnly; }
    void SetInitialOnly(bool Value) { m_initialOnly = Value; }
    bool OnlyOneChar() const { return m_onlyOneChar; }
    void SetOnlyOneChar(bool Value) { m_onlyOneChar = Value; }
    bool HasInterface() const { return m_interface != nullptr; }

    // The syllable of each character (the character itself when it has none), cut to its
    // initial or first letter as set, each followed by the separator, the last separator
    // removed. "" for an empty text or when no character has a syllable.
    QString GetPinYin(const QString& Text);

    // The characters of the last text and their syllables, index 0 for the first.
    const QStringList& Characters() const { return m_chars; }
    const QStringList& Syllables() const { return m_syllables; }

    // Mode -1 keeps tone marks; 0 removes them; 1 writes the tone digit after the vowel.
    // "ü" becomes "u" and the script "ɡ" becomes "g" in modes 0 and 1.
    static QString AdjustPhoneticNotation(const QString& Text, int Mode);

    // The initial of a syllable: its first two characters when, without tone marks, they
    // are "ch", "sh", "zh", "ao", "ai", "ei", "ou" or "er"; else its first character.
    static QString InitialOf(const QString& Syllable);

private:
    QString syllableOf(const QString& character);

    std::unique_ptr<PinyinLanguageInterface> m_interface;
    QHash<QString, QString> m_cache; // one interface call per distinct character
    QString m_separator;
    bool m_initialOnly = false;
    bool m_onlyOneChar = false;
    QStringList m_chars;
    QStringList m_syllables;
};

// A new clsHZPinyin with the three settings, GetPinYin, then AdjustPhoneticNotation.
QString GetPinYinByIME(const QString& Text, const QString& Separator, int ToneMode, bool InitialOnly,
                       bool OnlyOneChar);

} // namespace qv
