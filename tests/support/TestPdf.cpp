#include "support/TestPdf.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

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

QString PdfInfo(const QString& path, const QString& field) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(10000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

} // namespace qv::test
