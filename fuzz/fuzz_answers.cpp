// The web services' answers as the text tools read them: the translation answer, the
// pinyin service's answer and the pinyin page's first div. Each reader's time grows with
// its answer's length alone (libFuzzer's time-out catches one that does not).
#include "FuzzSupport.h"
#include "text/TranslationClients.h"
#include "text/WebPinyin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString answer = qv::fuzz::text(data, size);
    qv::ReadBaiduTransAnswer(answer);
    qv::ReadPinyinApiAnswer(answer);
    qv::FirstDivText(answer);
    return 0;
}
