#pragma once
// A writer of plain enhanced metafiles (EMF): the records a flat vector picture of filled
// ellipses, pies and one-line texts needs, in the order they are drawn, then the header
// and the end record around them. Drawing programs and office suites read these records
// (the newer EMF+ records, which they fall back from, are not written).
//
// Coordinates are logical units that are device pixels (mapping mode MM_TEXT): x to the
// right, y downwards, the picture's top-left corner at (0, 0). The header's frame gives
// the picture's size in 0.01 mm from its pixels at `dpi` dots per inch, and its reference
// device is a screen of that resolution.
//
// Nothing here touches a file: Finish() answers the file's bytes.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

namespace qv {

class EmfWriter {
  public:
    // REQUIRES: width, height > 0, dpi > 0.
    EmfWriter(int width, int height, const QString &description, int dpi = 96);

    // Fills that follow use a solid brush of the window colour (0x00BBGGRR) and no pen,
    // so shapes have no outline. The brush before it is deleted.
    void SetSolidBrush(qint32 rgb);

    // The ellipse inscribed in box, filled with the brush.
    void Ellipse(const QRect &box);

    // The part of the ellipse inscribed in box from startAngle over sweepAngle degrees,
    // both measured clockwise on screen from the 3 o'clock direction (y down), filled with
    // the brush. A sweep of 360 or more draws the whole ellipse; a sweep too small to give
    // the pie two different radii (or none) draws nothing and writes no record.
    void Pie(const QRect &box, double startAngle, double sweepAngle);

    // Texts that follow use this font (face name, em height in pixels, regular weight),
    // in the text colour (window colour), left-aligned on their baseline, over a
    // transparent background. The font before it is deleted.
    void SetFont(const QString &faceName, int pixelHeight);
    void SetTextColor(qint32 rgb);

    // One line of text whose baseline starts at `origin`; `advances` holds one advance in
    // pixels per UTF-16 unit of `text` (the second unit of a pair advances 0), so readers
    // place each character where the writer measured it. Nothing outside `clip` shows.
    // REQUIRES: advances.size() == text.size().
    void Text(const QPoint &origin, const QString &text, const QList<qint32> &advances, const QRect &clip);

    // The whole file: header, the records written, end of file.
    QByteArray Finish() const;

    qint32 RecordCount() const { return m_records + 2; }

  private:
    void beginRecord(quint32 type, quint32 size);
    void putInt(qint32 v);
    void putRect(const QRect &r);

    int m_width;
    int m_height;
    int m_dpi;
    QString m_description;
    QByteArray m_body;
    qint32 m_records = 0;
    bool m_brush = false;
    bool m_font = false;
    bool m_textMode = false;
};

} // namespace qv
