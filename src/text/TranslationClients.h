#pragma once
// The translation and dictionary clients of the OCR window: the signed Baidu form
// request, the iciba dictionary's example sentences, and the signed Youdao request whose
// answer is not used. Hosts and credentials are Config rows (data/db/080-translation.sql,
// docs/ocr-translation-pinyin.md): a route whose credential rows are empty sends nothing
// and answers "". Every value goes percent-encoded whole; the signatures are computed
// over the raw text. No credential is logged or shown.
//
// When no answer came, a client answers "" and TextWebFailure (text/TextWebService.h)
// says why. REQUIRES: a QCoreApplication.
#include <QString>

namespace qv {

// The translation of Text from FromLang to ToLang ("zh", "en", "auto"): the "dst" values
// of the answer joined by CR LF, or "错误代码:<code>,说明:<message>" for an error answer.
QString BaiduTrans(const QString& Text, const QString& FromLang, const QString& ToLang);

// The "dst" values of a translation answer, unescaped (quotes and \uXXXX escapes); the
// error text for an answer holding "error_code".
QString ReadBaiduTransAnswer(const QString& Answer);

// "参考结果：" CR, then CR, sentence, CR, translation for each example sentence.
QString AicibaTrans(const QString& Text);

// Sends the signed request; always "".
QString YoudaoTrans(const QString& Text, const QString& FromLang, const QString& ToLang);

// The text the Youdao signature is taken over for Text: Text itself up to 20
// characters, else its first 10, its length and its last 10.
QString YoudaoSignInput(const QString& Text);

} // namespace qv
