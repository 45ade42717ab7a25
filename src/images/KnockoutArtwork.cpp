/*
 * Paints the editor's own pictures with QPainter onto pixmaps built at run time: a help page,
 * 24-pixel tool and zoom pictures, and 32-pixel pointer pictures that KnockoutPointerCursor turns
 * into cursors with hot spots. The small pictures start from a transparent square made by Blank,
 * so only their strokes show. Each function stands alone and keeps no state between calls. An
 * unknown index or name falls to a default drawing rather than giving an empty picture.
 */
#include "images/KnockoutArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace qv {

namespace {

// A QPixmap's pixels are undefined until filled, so the square is made fully transparent before
// anything is drawn on it.
QPixmap Blank(int side) {
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    return p;
}

// A magnifier: lens and handle, with an optional sign in the lens.
void DrawMagnifier(QPainter& p, QChar sign) {
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    // Both signs share the horizontal bar and only '+' adds the vertical one; any other character,
    // such as the null QChar, leaves the lens empty.
    if (sign == u'+' || sign == u'-')
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (sign == u'+')
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

} // namespace

QPixmap KnockoutHelpSheet(QSize size) {
    // expandedTo keeps each side at least 50 pixels, so a zero or negative size still gives a page
    // to draw on.
    QPixmap sheet(size.expandedTo(QSize(50, 50)));
    sheet.fill(QColor(250, 250, 240));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QStringList lines = {
        QStringLiteral("抠图帮助"),
        QString(),
        QStringLiteral("1. 在“文件列表”中载入图片：剪贴板载入、CDR载入，或把图片文件、图片网址拖入。"),
        QStringLiteral("2. 调节四边裁切线，点击“裁剪图片”或双击预览。"),
        QStringLiteral("3. “全保留区(A)”“全删除区(D)”：单击加角点，拖动加曲线点，双击结束；Alt 为减去。"),
        QStringLiteral("4. 在计算区内用复原笔(R)、橡皮擦(E)、仿制图章(F)、魔术擦(W)、色差运算(T)、蒙版取值（M）处理，"),
        QStringLiteral("   或点击“一键抠原图”处理整张图片。"),
        QStringLiteral("5. 点击“保存PNG”保存结果，保存后可把预览拖拽至其它程序。"),
        QString(),
        QStringLiteral("快捷键"),
        QStringLiteral("空格（按住）抓手移动    F2 框选放大    F3 缩小    F4 / Ctrl+0 适合窗口"),
        QStringLiteral("Ctrl+= 放大    Ctrl+- 缩小    [ ] 笔刷变小、变大    ← ↓ - / → ↑ = 羽化或容差"),
        QStringLiteral("C 取参考色、白场    Alt 仿制图章取样    Shift 直线擦除或复原"),
        QStringLiteral("Ctrl+Z 撤销    Ctrl+S 保存PNG    Esc 取消"),
    };
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    // Baselines start at 30 and step 24 pixels, so the fourteen lines end at 342; a smaller page
    // clips the lower lines rather than shrinking the text.
    int y = 30;
    for (const QString& line : lines) {
        QFont f = font;
        f.setBold(line == u"抠图帮助" || line == u"快捷键");
        p.setFont(f);
        p.drawText(QPoint(24, y), line);
        y += 24;
    }
    return sheet;
}

QPixmap KnockoutToolPicture(int index) {
    QPixmap pic = Blank(24);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen outline(QColor(40, 40, 40), 1.5);
    p.setPen(outline);
    // Index 7 and any index outside 0..6 fall to the default branch, so a ramp is drawn for them
    // too.
    switch (index) {
    case 0: // restore: a brush with a green tip
        p.setBrush(QColor(60, 180, 60));
        p.drawEllipse(QRectF(4, 12, 8, 8));
        p.drawLine(QPointF(10, 14), QPointF(20, 4));
        break;
    case 1: // eraser
        p.setBrush(QColor(240, 150, 160));
        p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(13, 5), QPointF(21, 13), QPointF(11, 21)}));
        break;
    case 2: // stamp
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(QRectF(9, 3, 6, 10));
        p.drawRect(QRectF(4, 13, 16, 5));
        break;
    case 3: { // magic eraser: a wand with a star
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        p.setBrush(QColor(250, 210, 40));
        QPainterPath star;
        star.moveTo(18, 2);
        star.lineTo(19.5, 6.5);
        star.lineTo(23, 6.5);
        star.lineTo(20, 9);
        star.lineTo(21, 13);
        star.lineTo(18, 10.5);
        star.lineTo(15, 13);
        star.lineTo(16, 9);
        star.lineTo(13, 6.5);
        star.lineTo(16.5, 6.5);
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    case 4: // colour difference: two overlapping swatches
        p.setBrush(QColor(220, 60, 60));
        p.drawRect(QRectF(3, 3, 11, 11));
        p.setBrush(QColor(60, 90, 220));
        p.drawRect(QRectF(10, 10, 11, 11));
        break;
    case 5: // keep area
    case 6: // delete area
        p.setBrush(QColor::fromRgba(index == 5 ? 0xC000C000u : 0xC0E00000u));
        p.drawEllipse(QRectF(3, 5, 18, 14));
        break;
    case 7: // mask value: a black-to-white ramp
    default: {
        QLinearGradient ramp(3, 0, 21, 0);
        ramp.setColorAt(0, Qt::white);
        ramp.setColorAt(1, Qt::black);
        p.setBrush(ramp);
        p.drawRect(QRectF(3, 6, 18, 12));
        break;
    }
    }
    return pic;
}

QPixmap KnockoutZoomPicture(const QString& name) {
    QPixmap pic = Blank(24);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Names are compared exactly; any name other than the three tested, including an empty one,
    // gets the four-corner drawing of the else branch.
    if (name == u"ScaleLarge") {
        DrawMagnifier(p, u'+');
    } else if (name == u"ScaleSmall") {
        DrawMagnifier(p, u'-');
    } else if (name == u"ScaleRectCLK") {
        DrawMagnifier(p, QChar());
        QPen dots(QColor(40, 40, 40), 1, Qt::DotLine);
        p.setPen(dots);
        p.drawRect(QRectF(6.5, 6.5, 6, 6));
    } else { // ScaleFit: four corners pointing out
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawRect(QRectF(7, 7, 10, 10));
        for (const QPointF& c : {QPointF(2, 2), QPointF(22, 2), QPointF(2, 22), QPointF(22, 22)}) {
            // Each corner steps 4 pixels towards the centre on both axes, e.g. (22, 2) gives (18,
            // 6), so the four short lines point out from the square.
            const QPointF in(c.x() < 12 ? c.x() + 4 : c.x() - 4, c.y() < 12 ? c.y() + 4 : c.y() - 4);
            p.drawLine(c, in);
        }
    }
    return pic;
}

QPixmap KnockoutPointerPicture(int index) {
    QPixmap pic = Blank(32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, true);
    // White under black, so the pointer shows on dark and light pictures alike.
    const auto both = [&p](const auto& draw) {
        // The white pen is 3.5 wide and the black 1.5, so about a 1-pixel white rim stays on each
        // side of every black stroke; round caps and joins carry the rim around line ends too.
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw();
        p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw();
    };
    switch (index) {
    case 1: // picking: a pipette whose tip is the hot spot (1, 30)
        both([&p] {
            p.drawLine(QPointF(1.5, 30.5), QPointF(6, 26));
            p.drawLine(QPointF(6, 26), QPointF(20, 12));
            p.drawRoundedRect(QRectF(18, 4, 9, 9), 3, 3);
        });
        break;
    case 2: // zoom box: a cross with a small dotted box; hot spot in the middle
        both([&p] {
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
        });
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(QRectF(19.5, 19.5, 9, 9));
        break;
    case 3: // hand: an open palm; hot spot in the middle
    default:
        both([&p] {
            p.drawRoundedRect(QRectF(9, 14, 15, 14), 4, 4);
            // Fingers sit 3.6 apart at x 11, 14.6, 18.2 and 21.8; the outer two (f 0 and 3) stop
            // at y 8 instead of 5, so they are shorter than the middle two.
            for (int f = 0; f < 4; ++f)
                p.drawLine(QPointF(11 + f * 3.6, 15), QPointF(11 + f * 3.6, 5 + (f == 0 || f == 3 ? 3 : 0)));
            p.drawLine(QPointF(9, 20), QPointF(4, 15));
        });
        break;
    }
    return pic;
}

QCursor KnockoutPointerCursor(int index) {
    // The hot spot matches where each picture acts: the pipette's tip at (1, 30), and the centre
    // (16, 16) for the others, including any index that draws the hand.
    if (index == 1)
        return QCursor(KnockoutPointerPicture(1), 1, 30);
    return QCursor(KnockoutPointerPicture(index), 16, 16);
}

} // namespace qv
