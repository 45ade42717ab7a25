#include "common/B_Internet.h"

#include <QStringList>

namespace qv {

QString GetPictureExtName(const QString& FileName) {
    static const QStringList kPictureExtensions = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("emf"),
        QStringLiteral("tif"), QStringLiteral("png"),  QStringLiteral("gif"),
    };
    const QString ext = FileName.mid(FileName.lastIndexOf(QLatin1Char('.')) + 1);
    return kPictureExtensions.contains(ext, Qt::CaseInsensitive) ? ext : QString();
}

} // namespace qv
