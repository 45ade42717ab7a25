// The table window's colour pickers: the five border swatches, the cell and text colour
// swatches and the entries of the two colour lists. A left press picks from the document
// by a click, a right press opens the host's colour dialog.
#include "tables/TableDeal.h"

#include "automation/draw/ColorValue.h"
#include "colour/C_ColorReplacer.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"
#include "tables/PressFilter.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

QColor screenOf(const draw::Color& c) {
    const qint32 rgb = CdrColorToRgb(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void paint(QLabel* swatch, const QColor& colour) {
    swatch->setStyleSheet(u"background: %1; border: 1px solid black;"_s.arg(colour.name()));
}

} // namespace

QString TableDeal::PickedColourText(draw::Color& Colour) {
    switch (Colour.Type()) {
    case draw::ColorNone:
        // Stored as the white it reads, so that the object, its text and its swatch agree.
        Colour.CMYKAssign(0, 0, 0, 0);
        return u"CMYK:0,0,0,0"_s;
    case draw::ColorRGB:
        return u"RGB:%1,%2,%3"_s.arg(Colour.RGBRed()).arg(Colour.RGBGreen()).arg(Colour.RGBBlue());
    case draw::ColorGray:
        return u"Gray:%1"_s.arg(Colour.Gray());
    default:
        Colour.ConvertToCMYK();
        return u"CMYK:%1,%2,%3,%4"_s.arg(Colour.CMYKCyan())
            .arg(Colour.CMYKMagenta())
            .arg(Colour.CMYKYellow())
            .arg(Colour.CMYKBlack());
    }
}

bool TableDeal::PickColorAtClick(draw::Color& Colour, bool* Clicked) {
    draw::Color found;
    bool clicked = false;
    const bool none = PickColorByClick(found, clicked);
    if (Clicked)
        *Clicked = clicked;
    // A copy: the found colour is the clicked shape's own.
    if (clicked && !none)
        Colour.CopyAssign(found);
    return none;
}

bool TableDeal::PickNewColour(Qt::MouseButton Button, draw::Color& Picked, QString& Text) {
    if (!CheckAppRun(true))
        return false;
    hide();
    bool picked = false;
    draw::Color c;
    try {
        if (Button == Qt::LeftButton) {
            bool clicked = false;
            const bool none = PickColorAtClick(c, &clicked);
            picked = clicked && !none;
        } else if (Button == Qt::RightButton) {
            picked = c.UserAssignEx();
        }
    } catch (...) {
        show();
        throw;
    }
    show();
    if (!picked)
        return false;
    Text = PickedColourText(c);
    Picked = c;
    return true;
}

void TableDeal::PickLineColor(int Index, Qt::MouseButton Button) {
    draw::Color c;
    QString text;
    if (!PickNewColour(Button, c, text))
        return;
    LineColorTexts[size_t(Index)] = text;
    paint(LineSwatches()[size_t(Index)], screenOf(c));
}

void TableDeal::Picture3_MouseDown(Qt::MouseButton Button) {
    draw::Color c;
    QString text;
    if (!PickNewColour(Button, c, text))
        return;
    CellFillColor = c;
    SelCor->setText(text);
    paint(Picture3, screenOf(c));
}

void TableDeal::Picture2_MouseDown(Qt::MouseButton Button) {
    draw::Color c;
    QString text;
    if (!PickNewColour(Button, c, text))
        return;
    TextFillColor = c;
    LabelTextCor->setText(text);
    paint(Picture2, screenOf(c));
}

void TableDeal::ColourList_MouseDown(FlexGrid* List, Qt::MouseButton Button, const QPoint& Point) {
    const FlexGrid::Hit hit = List->HitTest(Point);
    if (!hit.valid() || hit.row < 1 || hit.col < 1)
        return;
    draw::Color c;
    QString text;
    if (!PickNewColour(Button, c, text))
        return;
    List->SetCellText(hit.row, hit.col, text);
    List->SetCellBackColor(hit.row, hit.col, screenOf(c));
}

void TableDeal::ConnectPickers() {
    const auto onPress = [this](QWidget* w, const QString& door, std::function<void(Qt::MouseButton, QPoint)> f) {
        w->installEventFilter(new PressFilter(this, QEvent::MouseButtonPress, [door, f](Qt::MouseButton b, QPoint p) {
            platform::RunDoor(door, [&] { f(b, p); });
        }));
    };
    const std::array<QLabel*, 5> swatches = LineSwatches();
    for (int i = 0; i < 5; ++i)
        onPress(swatches[size_t(i)], u"PickLineColor"_s, [this, i](Qt::MouseButton b, QPoint) { PickLineColor(i, b); });
    onPress(Picture3, Label13->text(), [this](Qt::MouseButton b, QPoint) { Picture3_MouseDown(b); });
    onPress(Picture2, LabelTextCor->text(), [this](Qt::MouseButton b, QPoint) { Picture2_MouseDown(b); });
    for (FlexGrid* list : {GridHead, GridBody})
        onPress(list->viewport(), u"表格"_s,
                [this, list](Qt::MouseButton b, QPoint p) { ColourList_MouseDown(list, b, p); });
    // The add and remove pictures show a border while pressed.
    for (QToolButton* button : TableAddReduce) {
        button->installEventFilter(new PressFilter(this, QEvent::MouseButtonPress, [button](Qt::MouseButton, QPoint) {
            button->setStyleSheet(u"border: 1px solid black;"_s);
        }));
        button->installEventFilter(new PressFilter(this, QEvent::MouseButtonRelease,
                                                   [button](Qt::MouseButton, QPoint) { button->setStyleSheet({}); }));
    }
}

} // namespace qv
