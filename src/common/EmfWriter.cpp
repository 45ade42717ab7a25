#include "common/EmfWriter.h"

#include <QtEndian>
#include <cmath>

namespace qv {

namespace {

// Record types of the enhanced metafile format.
enum : quint32 {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_PIE = 47,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};

// Object table slots: one brush and one font at a time.
constexpr quint32 kBrushSlot = 1;
constexpr quint32 kFontSlot = 2;
constexpr quint16 kHandles = 3; // slot 0 is the metafile's own
// Stock objects selected so that a brush or font can be deleted.
constexpr quint32 kStockWhiteBrush = 0x80000000;
constexpr quint32 kStockNullPen = 0x80000008;
constexpr quint32 kStockSystemFont = 0x8000000D;
constexpr qint32 kTransparent = 1;
constexpr qint32 kTaBaseline = 24;
constexpr qint32 kEtoClipped = 4;
constexpr qint32 kGmCompatible = 1;
// A pie's radial points lie this far out, so that their rounding to whole units turns
// their direction by under a millionth of a radian.
constexpr double kRadialLength = 1.0e6;
constexpr double kPi = 3.14159265358979323846;

void appendLE(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

EmfWriter::EmfWriter(int width, int height, const QString &description, int dpi)
    : m_width(width), m_height(height), m_dpi(dpi), m_description(description) {
    beginRecord(EMR_SELECTOBJECT, 12);
    appendLE(m_body, kStockNullPen);
}

void EmfWriter::beginRecord(quint32 type, quint32 size) {
    appendLE(m_body, type);
    appendLE(m_body, size);
    ++m_records;
}

void EmfWriter::putInt(qint32 v) {
    appendLE(m_body, quint32(v));
}

void EmfWriter::putRect(const QRect &r) {
    // RECTL: left, top, right, bottom.
    putInt(r.left());
    putInt(r.top());
    putInt(r.left() + r.width());
    putInt(r.top() + r.height());
}

void EmfWriter::SetSolidBrush(qint32 rgb) {
    if (m_brush) {
        beginRecord(EMR_SELECTOBJECT, 12);
        appendLE(m_body, kStockWhiteBrush);
        beginRecord(EMR_DELETEOBJECT, 12);
        appendLE(m_body, kBrushSlot);
    }
    beginRecord(EMR_CREATEBRUSHINDIRECT, 24);
    appendLE(m_body, kBrushSlot);
    putInt(0); // BS_SOLID
    putInt(rgb & 0x00FFFFFF);
    putInt(0);
    beginRecord(EMR_SELECTOBJECT, 12);
    appendLE(m_body, kBrushSlot);
    m_brush = true;
}

void EmfWriter::Ellipse(const QRect &box) {
    beginRecord(EMR_ELLIPSE, 24);
    putRect(box);
}

void EmfWriter::Pie(const QRect &box, double startAngle, double sweepAngle) {
    if (!(sweepAngle > 0))
        return;
    if (sweepAngle >= 360) {
        Ellipse(box);
        return;
    }
    // The pie runs counter-clockwise on screen from its first radial to its second, so the
    // clockwise sector start..start+sweep goes from the end radial back to the start one.
    const double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
    auto radial = [&](double degrees) {
        const double a = degrees * kPi / 180;
        return QPoint(qRound(cx + kRadialLength * std::cos(a)), qRound(cy + kRadialLength * std::sin(a)));
    };
    const QPoint from = radial(startAngle + sweepAngle), to = radial(startAngle);
    if (from == to)
        return;
    beginRecord(EMR_PIE, 40);
    putRect(box);
    putInt(from.x());
    putInt(from.y());
    putInt(to.x());
    putInt(to.y());
}

void EmfWriter::SetFont(const QString &faceName, int pixelHeight) {
    if (!m_textMode) {
        beginRecord(EMR_SETBKMODE, 12);
        putInt(kTransparent);
        beginRecord(EMR_SETTEXTALIGN, 12);
        putInt(kTaBaseline);
        m_textMode = true;
    }
    if (m_font) {
        beginRecord(EMR_SELECTOBJECT, 12);
        appendLE(m_body, kStockSystemFont);
        beginRecord(EMR_DELETEOBJECT, 12);
        appendLE(m_body, kFontSlot);
    }
    // LOGFONTW: 5 longs, 8 bytes of flags, a face name of 32 UTF-16 units.
    beginRecord(EMR_EXTCREATEFONTINDIRECTW, 8 + 4 + 92);
    appendLE(m_body, kFontSlot);
    putInt(-pixelHeight); // a negative height is the em height
    putInt(0);            // width
    putInt(0);            // escapement
    putInt(0);            // orientation
    putInt(400);          // regular weight
    // italic, underline, strike-out, character set (DEFAULT_CHARSET), output precision,
    // clip precision, quality (ANTIALIASED_QUALITY), pitch and family.
    const char flags[8] = {0, 0, 0, 1, 0, 0, 4, 0};
    m_body.append(flags, 8);
    QString face = faceName.left(31);
    for (int i = 0; i < 32; ++i) {
        const quint16 unit = i < face.size() ? face.at(i).unicode() : 0;
        char b[2];
        qToLittleEndian(unit, b);
        m_body.append(b, 2);
    }
    beginRecord(EMR_SELECTOBJECT, 12);
    appendLE(m_body, kFontSlot);
    m_font = true;
}

void EmfWriter::SetTextColor(qint32 rgb) {
    beginRecord(EMR_SETTEXTCOLOR, 12);
    putInt(rgb & 0x00FFFFFF);
}

void EmfWriter::Text(const QPoint &origin, const QString &text, const QList<qint32> &advances,
                     const QRect &clip) {
    Q_ASSERT(advances.size() == text.size());
    const quint32 chars = quint32(text.size());
    const quint32 fixed = 76;
    const quint32 stringBytes = (chars * 2 + 3) & ~3u;
    beginRecord(EMR_EXTTEXTOUTW, fixed + stringBytes + chars * 4);
    putRect(clip); // bounds
    putInt(kGmCompatible);
    putInt(0); // exScale, eyScale: unused in the compatible mode
    putInt(0);
    putInt(origin.x());
    putInt(origin.y());
    appendLE(m_body, chars);
    appendLE(m_body, fixed); // offString
    putInt(kEtoClipped);
    putRect(clip);
    appendLE(m_body, fixed + stringBytes); // offDx
    for (QChar c : text) {
        char b[2];
        qToLittleEndian(c.unicode(), b);
        m_body.append(b, 2);
    }
    m_body.append(QByteArray(int(stringBytes - chars * 2), '\0'));
    for (qint32 a : advances)
        putInt(a);
}

QByteArray EmfWriter::Finish() const {
    // The description: the text, a NUL, and the closing second NUL.
    QByteArray description;
    for (QChar c : m_description) {
        char b[2];
        qToLittleEndian(c.unicode(), b);
        description.append(b, 2);
    }
    description.append(QByteArray(4, '\0'));
    const quint32 descriptionUnits = quint32(m_description.size() + 2);
    while (description.size() % 4)
        description.append('\0');

    const quint32 headerBase = 108;
    const quint32 headerSize = headerBase + quint32(description.size());
    const quint32 eofSize = 20;
    const quint32 total = headerSize + quint32(m_body.size()) + eofSize;
    // 0.01 mm a pixel at the resolution, and a reference screen of whole millimetres.
    auto hundredths = [&](int pixels) { return qint32(std::lround(pixels * 2540.0 / m_dpi)); };
    const qint32 deviceWidth = m_dpi * 20, deviceHeight = m_dpi * 10; // 508 × 254 mm

    QByteArray out;
    out.reserve(int(total));
    appendLE(out, EMR_HEADER);
    appendLE(out, headerSize);
    for (qint32 v : {0, 0, m_width - 1, m_height - 1}) // bounds, inclusive
        appendLE(out, quint32(v));
    for (qint32 v : {0, 0, hundredths(m_width) - 1, hundredths(m_height) - 1}) // frame, inclusive
        appendLE(out, quint32(v));
    appendLE(out, 0x464D4520); // " EMF"
    appendLE(out, 0x00010000);
    appendLE(out, total);
    appendLE(out, quint32(m_records + 2));
    appendLE(out, kHandles); // handles (16 bits) and the reserved 16 bits
    appendLE(out, descriptionUnits);
    appendLE(out, headerBase);
    appendLE(out, 0); // palette entries
    appendLE(out, quint32(deviceWidth));
    appendLE(out, quint32(deviceHeight));
    appendLE(out, 508);
    appendLE(out, 254);
    appendLE(out, 0); // pixel format size, offset
    appendLE(out, 0);
    appendLE(out, 0); // not OpenGL
    appendLE(out, 508000);
    appendLE(out, 254000);
    out.append(description);
    out.append(m_body);
    appendLE(out, EMR_EOF);
    appendLE(out, eofSize);
    appendLE(out, 0);  // palette entries
    appendLE(out, 16); // their offset
    appendLE(out, eofSize);
    return out;
}

} // namespace qv
