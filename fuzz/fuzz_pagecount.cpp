// Page counts of the files dropped on the print list: the same bytes as a Word package,
// a PDF, an XPS package and a drawing; the page-range filter on the bytes as text.
#include "FuzzSupport.h"
#include "output/PageCounts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = qv::fuzz::bytes(data, size);
    for (qint16 pages : {qv::GetDocPageCount(qv::fuzz::scratchFile(input, QStringLiteral(".docx"))),
                         qv::GetPdfPageCount(qv::fuzz::scratchFile(input, QStringLiteral(".pdf"))),
                         qv::GetXpsPageCount(qv::fuzz::scratchFile(input, QStringLiteral(".xps"))),
                         qv::GetDrawingPageCount(qv::fuzz::scratchFile(input, QStringLiteral(".qvd")))})
        if (pages < 0)
            std::abort();
    bool accepted = false;
    qv::FilterPageRanges(QString::fromUtf8(input), accepted);
    return 0;
}
