#include "common/A_GDI32.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace qv {

void DrawLine(QPainter& surface, int X1, int Y1, int X2, int Y2) {
    const int dx = X2 - X1;
    const int dy = Y2 - Y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    // Stop one pixel short along the longer axis: the last pixel a full line would paint.
    const double back = double(steps - 1) / steps;
    surface.drawLine(QPointF(X1, Y1), QPointF(X1 + dx * back, Y1 + dy * back));
}

void GetPictureSize(const QString& Path, int& Width, int& Height) {
    QImageReader reader(Path);
    QSize size = reader.size();
    if (!size.isValid()) {
        // Some readers only know the size once they have decoded the picture.
        const QImage image = reader.read();
        size = image.size();
    }
    if (size.isValid() && !size.isEmpty()) {
        Width = size.width();
        Height = size.height();
        return;
    }
    const QString suffix = QFileInfo(Path).suffix().toLower();
    if (QFileInfo(Path).isFile() && (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf"))) {
        Width = 0;
        Height = 0;
        return;
    }
    throw std::runtime_error("GetPictureSize：文件不是可读取的图片");
}

} // namespace qv
