#include "support/TestPdf.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace qv::test {

bool WriteTestPdf(const QString& path, int pages, QPageSize::PageSizeId size) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font = painter.font();
    font.setPixelSize(96);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(100, 300), QString::number(page));
    }
    return painter.end();
}

} // namespace qv::test
