// The zip reader on any bytes.
#include "FuzzSupport.h"
#include "automation/office/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::application();
    const QString path = qv::fuzz::scratchFile(qv::fuzz::bytes(data, size), QStringLiteral(".zip"));
    // Two entry names are asked for: a Word package's theme and an OpenDocument content part. The
    // results are ignored, since only the reading is exercised.
    qv::office::ReadZipEntry(path, QStringLiteral("word/theme/theme1.xml"));
    qv::office::ReadZipEntry(path, QStringLiteral("content.xml"));
    return 0;
}
