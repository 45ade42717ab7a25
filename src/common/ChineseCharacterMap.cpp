#include "common/ChineseCharacterMap.h"

#include "common/Cp936.h"

#include <QString>

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>

#include <string>

namespace qv {

namespace {

char32_t singleCodePoint(const std::string& utf8) {
    const QList<uint> ucs4 = QString::fromStdString(utf8).toUcs4();
    return ucs4.size() == 1 ? char32_t(ucs4.front()) : 0;
}

bool sameUtf16Length(char32_t a, char32_t b) {
    return (a > 0xFFFF) == (b > 0xFFFF);
}

QHash<char32_t, char32_t> load(const char* dictionary) {
    QHash<char32_t, char32_t> map;
    // OpenCC looks a relative file name up in its own data folder.
    const std::string json = std::string(R"({"name":"characters","segmentation":{"type":"mmseg",)")
                             + R"("dict":{"type":"ocd2","file":")" + dictionary
                             + R"("}},"conversion_chain":[{"dict":{"type":"ocd2","file":")"
                             + dictionary + R"("}}]})";
    try {
        opencc::Config config;
        const opencc::ConverterPtr converter = config.NewFromString(json, "");
        for (const opencc::ConversionPtr& conversion : converter->GetConversionChain()->GetConversions()) {
            const opencc::LexiconPtr lexicon = conversion->GetDict()->GetLexicon();
            for (const auto& entry : *lexicon) {
                const char32_t from = singleCodePoint(entry->Key());
                const char32_t to = singleCodePoint(entry->GetDefault());
                if (!from || !to || from == to || !sameUtf16Length(from, to))
                    continue;
                // What code page 936 cannot hold was never converted; it stays as typed.
                if (Cp936ByteCount(from) != 2 || Cp936ByteCount(to) != 2)
                    continue;
                map.insert(from, to);
            }
        }
    } catch (const std::exception&) {
        map.clear();
    }
    return map;
}

} // namespace

const QHash<char32_t, char32_t>& ChineseCharacterMap(ChineseScript target) {
    static const QHash<char32_t, char32_t> toSimplified = load("TSCharacters.ocd2");
    static const QHash<char32_t, char32_t> toTraditional = load("STCharacters.ocd2");
    return target == ChineseScript::Simplified ? toSimplified : toTraditional;
}

} // namespace qv
