/*
 * Renders shapes onto a white image with a quiet margin and reads the image with the zbarimg
 * command-line tool. RenderCode produces the QImage, and Zbar saves it as a PNG, runs zbarimg, and
 * returns its raw output.
 */
#include "CodeDecoding.h"

#include "automation/draw/Shape.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv::test {

QImage RenderCode(const draw::ShapeRange& shapes, double quiet, double pixelsPerUnit) {
    double x = 0, y = 0, w = 0, h = 0;
    shapes.GetBoundingBox(x, y, w, h);
    // Document y grows upward, so the image's top row maps to the highest y plus the quiet margin.
    const double left = x - quiet, top = y + h + quiet;
    const QSize size(int(std::ceil((w + 2 * quiet) * pixelsPerUnit)), int(std::ceil((h + 2 * quiet) * pixelsPerUnit)));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const draw::ShapeRenderer renderer(
        QTransform(pixelsPerUnit, 0, 0, -pixelsPerUnit, -left * pixelsPerUnit, top * pixelsPerUnit));
    renderer.paintShapes(p, shapes, true);
    p.end();
    return img;
}

QByteArray Zbar(const QImage& picture, const QStringList& options) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    EXPECT_TRUE(picture.save(file));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + options + QStringList{file});
    EXPECT_TRUE(zbar.waitForFinished(60000));
    QByteArray out = zbar.readAllStandardOutput();
    // zbarimg ends its output with a newline, which is dropped before comparison.
    if (out.endsWith('\n')) out.chop(1);
    return out;
}

} // namespace qv::test
