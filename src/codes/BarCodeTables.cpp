#include "codes/BarCodeTables.h"

namespace qv {

namespace {

// Widths of bar, space, bar, space, bar, space (and the stop's final bar) in modules.
constexpr const char* Code128Widths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

struct Code39Entry {
    char16_t ch;
    const char* elements;
};
constexpr Code39Entry Code39Table[44] = {
    {u'0', "000110100"}, {u'1', "100100001"}, {u'2', "001100001"}, {u'3', "101100000"}, {u'4', "000110001"},
    {u'5', "100110000"}, {u'6', "001110000"}, {u'7', "000100101"}, {u'8', "100100100"}, {u'9', "001100100"},
    {u'A', "100001001"}, {u'B', "001001001"}, {u'C', "101001000"}, {u'D', "000011001"}, {u'E', "100011000"},
    {u'F', "001011000"}, {u'G', "000001101"}, {u'H', "100001100"}, {u'I', "001001100"}, {u'J', "000011100"},
    {u'K', "100000011"}, {u'L', "001000011"}, {u'M', "101000010"}, {u'N', "000010011"}, {u'O', "100010010"},
    {u'P', "001010010"}, {u'Q', "000000111"}, {u'R', "100000110"}, {u'S', "001000110"}, {u'T', "000010110"},
    {u'U', "110000001"}, {u'V', "011000001"}, {u'W', "111000000"}, {u'X', "010010001"}, {u'Y', "110010000"},
    {u'Z', "011010000"}, {u'-', "010000101"}, {u'.', "110000100"}, {u' ', "011000100"}, {u'$', "010101000"},
    {u'/', "010100010"}, {u'+', "010001010"}, {u'%', "000101010"}, {u'*', "010010100"}};

struct CodabarEntry {
    char16_t ch;
    const char* flags;
};
constexpr CodabarEntry CodabarTable[20] = {
    {u'0', "0000011"}, {u'1', "0000110"}, {u'2', "0001001"}, {u'3', "1100000"}, {u'4', "0010010"},
    {u'5', "1000010"}, {u'6', "0100001"}, {u'7', "0100100"}, {u'8', "0110000"}, {u'9', "1001000"},
    {u'-', "0001100"}, {u'$', "0011000"}, {u':', "1000101"}, {u'/', "1010001"}, {u'.', "1010100"},
    {u'+', "0010101"}, {u'A', "0011010"}, {u'B', "0101001"}, {u'C', "0001011"}, {u'D', "0001110"}};

// Index 0 … 127 of a table entry by character, −1 where there is none.
template <class Entry, size_t N> std::array<qint8, 128> indexOf(const Entry (&table)[N]) {
    std::array<qint8, 128> idx;
    idx.fill(-1);
    for (size_t i = 0; i < N; ++i) idx[table[i].ch] = qint8(i);
    return idx;
}

} // namespace

const std::array<QString, 107>& Code128Modules() {
    static const std::array<QString, 107> table = [] {
        std::array<QString, 107> t;
        for (size_t v = 0; v < 107; ++v)
            for (size_t k = 0; Code128Widths[v][k]; ++k) t[v] += QString(Code128Widths[v][k] - '0', k % 2 ? u'0' : u'1');
        return t;
    }();
    return table;
}

const char* Code39Elements(char16_t ch) {
    static const std::array<qint8, 128> idx = indexOf(Code39Table);
    return (ch < 128 && idx[ch] >= 0) ? Code39Table[idx[ch]].elements : nullptr;
}

const char* Code39BarsFirst(char16_t ch) {
    // The same patterns read bars first: elements 1, 3, 5, 7, 9, then 2, 4, 6, 8.
    static const std::array<std::array<char, 10>, 44> barsFirst = [] {
        std::array<std::array<char, 10>, 44> t{};
        for (size_t i = 0; i < 44; ++i) {
            for (int k = 0; k < 5; ++k) t[i][size_t(k)] = Code39Table[i].elements[2 * k];
            for (int k = 0; k < 4; ++k) t[i][size_t(5 + k)] = Code39Table[i].elements[2 * k + 1];
        }
        return t;
    }();
    if (ch == u'$' || ch == u'/' || ch == u'+' || ch == u'%') return nullptr;
    static const std::array<qint8, 128> idx = indexOf(Code39Table);
    return (ch < 128 && idx[ch] >= 0) ? barsFirst[size_t(idx[ch])].data() : nullptr;
}

const char* CodabarFlags(char16_t ch) {
    static const std::array<qint8, 128> idx = indexOf(CodabarTable);
    return (ch < 128 && idx[ch] >= 0) ? CodabarTable[idx[ch]].flags : nullptr;
}

} // namespace qv
