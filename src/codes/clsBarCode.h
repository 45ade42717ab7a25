#pragma once
// Code 39 for the QR tool window: one rectangle per bar, grouped, 20 × 5 mm at the origin.
#include "automation/draw/Shape.h"

#include <QString>

namespace qv {

class clsBarCode {
public:
    QString MyBarcode() const { return m_text; }
    void SetMyBarcode(const QString& text) { m_text = text; }

    // Sets CDRActiveDoc's unit to millimetres and draws "*" + MyBarcode upper-cased + "*":
    // per element a bar 1 (narrow) or 3 (wide) mm wide between y 1 and 2, or a space of 2 or
    // 4, and 2 more after each character; bars filled CMYK 0,0,0,100 without outline. The
    // bars are grouped, sized 20 × 5, positioned at 0, 0 through the document's reference
    // point and named MyBarcode as given; the group is answered.
    // A character other than "0"–"9", "A"–"Z", "-", ".", space, "$", "/", "+", "%" shows
    // "字符无效" and answers a null shape with nothing drawn. Host failures pass to the
    // caller after the bars drawn so far are taken away.
    draw::Shape MakeBC() const;

private:
    QString m_text;
};

} // namespace qv
