// Like-patterns: the first line is the pattern, the rest the text.
#include "FuzzSupport.h"
#include "common/LikePattern.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = qv::fuzz::text(data, size);
    const qsizetype cut = input.indexOf(u'\n');
    const QString pattern = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QString() : input.mid(cut + 1);
    qv::IsLike(text, pattern);
    // A pattern without wildcards or sets matches itself.
    if (!pattern.contains(u'*') && !pattern.contains(u'?') && !pattern.contains(u'#') && !pattern.contains(u'[') &&
        !qv::IsLike(pattern, pattern))
        std::abort();
    return 0;
}
