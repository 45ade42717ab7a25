// B_RegExp: the builder's four pick lists (description, pattern), as the users know them.
#include "text/B_RegExp.h"

namespace qv::B_RegExp {

namespace {

// Joins the texts into one string with a NUL between neighbours and none at either end. For
// example {"a", "^", "b", "$"} gives "a\0^\0b\0$". Splitting the result on NUL gives the texts
// back in order.
QString joinPairs(std::initializer_list<const char16_t*> texts) {
    QString out;
    bool first = true;
    for (const char16_t* t : texts) {
        if (!first)
            out += QChar(u'\0');
        first = false;
        out += QString::fromUtf16(t);
    }
    // Each text is preceded by a NUL except the first, so n texts give n - 1 separators. An empty
    // list gives an empty string.
    return out;
}

} // namespace

// Overwrites all four out-parameters. Each becomes a NUL-joined list that alternates a description
// and its pattern. After splitting on NUL, even indexes hold descriptions and odd indexes hold
// patterns, so every list must keep an even number of texts.
void GetRegExpReferenceLists(QString& BasicCodes, QString& Quantifiers, QString& SpecialChars,
                             QString& CommonPatterns) {
    BasicCodes = joinPairs({
        u"句首检测", u"^",
        u"句末检测", u"$",
        u"单词边界", u"\\b",
        u"非单词边界", u"\\B",
        u"不可见字符\\n\\r\\t\\v\\f", u"\\s",
        u"非不可见字符", u"\\S",
        u"字母\\数字\\下划线", u"\\w",
        u"非字母\\数字\\下划线", u"\\W",
        u"0-9", u"\\d",
        u"非0-9数字", u"\\D",
        u"任意字符（换行符除外）", u".",
        u"有且仅有下列字符组中任一个", u"[]",
        u"某个其它字符,非下列字符", u"[^]",
        u"分组（可引用）", u"()",
        u"分组（不可引用）", u"(?:)",
        u"满足特征校验", u"(?=)",
        u"不满足特征校验", u"(?!)",
    });
    // Lazy forms appear as separate pairs ("*?", "+?") after the greedy ones.
    Quantifiers = joinPairs({
        u"尽量出现多次,没有也可以", u"*",
        u"尽量出现多次,但至少一次", u"+",
        u"出现一次,没有也可", u"?",
        u"严格出现n次", u"{n}",
        u"尽量多次出现,但至少n次", u"{n,}",
        u"可出现n到m次", u"{n,m}",
        u"尽量只出现一次或实在没有", u"*?",
        u"尽肯能的少出现,但至少一次", u"+?",
    });
    // Each pattern here is the escaped single character, so pasting it matches that character
    // literally.
    SpecialChars = joinPairs({
        u"换页符", u"\\f",
        u"换行符", u"\\n",
        u"回车符", u"\\r",
        u"垂直制表符", u"\\v",
        u"Tab", u"\\t",
        u"英左括号(", u"\\(",
        u"英右括号)", u"\\)",
        u"星号*", u"\\*",
        u"加号+", u"\\+",
        u"英问号?", u"\\?",
        u"大括号{", u"\\{",
        u"大括号}", u"\\}",
        u"垂线|", u"\\|",
        u"斜杠\\", u"\\\\",
        u"托字符^", u"\\^",
        u"点.", u"\\.",
        u"英逗号,", u"\\,",
        u"美元$", u"\\$",
        u"中括号[", u"\\[",
        u"中括号]", u"\\]",
        u"连接符-", u"\\-",
    });
    // Only the order of texts matters, so a pattern written on its own source line still pairs
    // with the description before it. The X and Y in two entries are left in the pattern text as
    // written.
    CommonPatterns = joinPairs({
        u"数字(含小数点)", u"\\d+(?:\\.\\d*)?",
        u"正负数字(含小数点)", u"(?:\\-|\\+)?\\d+(?:\\.\\d*)?",
        u"中文字符", u"[\\u4e00-\\u9fa5]",
        u"空白行", u"\\n\\s*\\r",
        u"CDR段首", u"\\S+",
        u"首尾空白字符", u"^\\s*|\\s*$",
        u"行尾所有空格", u"\\s+$",
        u"取第一段", u"^.*?(?:\\r?\\n|\\r)",
        u"电子邮件", u"\\w+@\\w+\\.\\w+",
        u"文件路径和扩展名", u"([a-zA-Z]:|\\\\)\\\\([^\\\\]+\\\\)*[^/:*?\"<>|]+\\.[a-z]+?",
        u"英文字母", u"[A-Za-z]+",
        u"同时包含单词X和Y的文本行", u"^(?=.*?\\bX\\b)(?=.*?\\bY\\b).+$",
        u"不包含某个单词X的整行", u"^((?!\\bX\\b).)*$",
        u"菜单一个价格", u" *?([A-Za-z\\u4e00-\\u9fa5]{1,})[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元?",
        u"菜单两个价格",
        u" *?([A-Za-z\\u4e00-\\u9fa5]{1,})[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元",
        u"菜单三个价格",
        u" *?([A-Za-z\\u4e00-\\u9fa5]{1,})[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元[ \\t\\n\\r\\f\\v]*[￥$]?(\\d+(?:\\.\\d*)?)元",
    });
}

} // namespace qv::B_RegExp
