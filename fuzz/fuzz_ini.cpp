// The INI reader and writer on any file: read a key, write one, read it back.
#include "FuzzSupport.h"
#include "common/B_INI.h"

#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::application();
    static QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Quorvilla.ini")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(qv::fuzz::bytes(data, size));
    f.close();
    QString folder = dir.path();
    qv::ReadIniValue(QStringLiteral("订单"), QStringLiteral("Server"), QString(), folder);
    if (qv::WriteIniValue(QStringLiteral("订单"), QStringLiteral("Key"), QStringLiteral("值=1"), folder,
                          QStringLiteral("Quorvilla.ini")) != 0 &&
        qv::ReadIniValue(QStringLiteral("订单"), QStringLiteral("Key"), QString(), folder) !=
            QStringLiteral("值=1"))
        std::abort(); // a written value must read back
    return 0;
}
