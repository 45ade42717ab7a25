#pragma once
// Pinyin from the web: the pinyin service (credentials in Config rows, sent with every
// request) and the public pinyin page (a token read from the page, then the show
// request). Hosts are Config rows; paths are fixed here. The page's HTML is read without
// running anything: the first div element's text, tags removed, entities decoded.
#include <QByteArray>
#include <QString>

namespace qv {

// The service's pinyin of Text with its option list indexes as decimal texts (case 0
// "小写", 1 "驼峰", 2 "大写"; tone 0 "有声调", 1 "无声调", 2 "数字"; ü 0 "ü", 1 "v",
// 2 "u"). "" without an answer, without a "pinyin" value, or when the credential rows
// are empty (nothing is sent then).
QString GetPinYinByAPI(const QString& Text, const QString& CaseType, const QString& ToneType,
                       const QString& VcharType);

// The value the service's answer gives after its last "pinyin" marker that ends in a
// quote and a closing brace; "" when none does.
QString ReadPinyinApiAnswer(const QString& Answer);

// The pinyin page's answer for Text; "" for an empty Text and on any failure.
QString GetPinYinFromWebPage(const QString& Text);

// The text of the first div element of an HTML text: inner tags removed, entities
// decoded; "" when there is none.
QString FirstDivText(const QString& Html);

// Bytes decoded as the named character set ("utf-8", "gbk", ...); "" for a name the
// platform does not know.
QString BytesToCharsetText(const QByteArray& Bytes, const QString& Charset);

} // namespace qv
