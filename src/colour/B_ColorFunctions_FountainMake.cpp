// Fountain texts made from shapes and colours: a fountain through several flat-coloured
// shapes by their places, and the six variants of a fountain around one colour.
#include "colour/B_ColorFunctions_Fountain.h"

#include "automation/draw/Fill.h"
#include "common/B_SortShapeRange.h"
#include "platform/Door.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::IgnoreErrors;

constexpr int kMostShapes = 100;
constexpr double kDegreesPerRadian = 57.29577951308238;

// Fields 4 to 11 of a made fountain: no steps, no edge pad, the mid point in the middle,
// a custom blend exactly when there are mid colours, no centre offset.
QString madeFountain(const QString& start, const QString& end, const QString& mids, qint32 type, double angle) {
    return QStringList{start,
                       end,
                       mids,
                       QString::number(type),
                       FountainNumberText(angle),
                       u"0"_s,
                       u"0"_s,
                       u"50"_s,
                       mids.isEmpty() ? u"0"_s : u"3"_s,
                       u"0"_s,
                       u"0"_s}
        .join(u'*');
}

QString uniformText(const draw::Shape& s) {
    QString t;
    IgnoreErrors([&] { t = s.Fill().UniformColor().ToString(); });
    return t;
}

// The range in reading order 1 (rows from the top, each from the left), taken out of
// `range` shape by shape. A shape the ordering cannot place is taken as it comes, so the
// loop always ends.
draw::ShapeRange inReadingOrder(draw::ShapeRange& range) {
    draw::ShapeRange ordered;
    while (range.Count() > 0) {
        draw::Shape next;
        IgnoreErrors([&] { next = GetFirstShapeInOrder(range, 1, 0); });
        if (next.IsNull()) next = range.Item(1);
        ordered.Add(next);
        const int at = range.IndexOf(next);
        if (at > 0) range.Remove(at);
        else range.RemoveRange(ordered);
    }
    return ordered;
}

// The direction from the first centre to the last in degrees: straight up 90, straight
// down -90, to the right the arctangent, to the left 180 plus it.
double directionAngle(double dx, double dy) {
    if (dx == 0) return dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    const double a = std::atan(dy / dx) * kDegreesPerRadian;
    if (dx < 0) return 180.0 + a;
    return a == 0 ? 0.0 : a;
}

// The six adjustments on a working copy, in whole-number arithmetic (C++ division
// truncates toward zero, as the rules ask).
enum class Model { RGB, CMYK, Gray };

void lighten(draw::Color& c, Model m, int a) {
    switch (m) {
    case Model::RGB:
        IgnoreErrors([&] { c.SetRGBRed(c.RGBRed() + ((255 - c.RGBRed()) * a) / 100); });
        IgnoreErrors([&] { c.SetRGBGreen(c.RGBGreen() + ((255 - c.RGBGreen()) * a) / 100); });
        IgnoreErrors([&] { c.SetRGBBlue(c.RGBBlue() + ((255 - c.RGBBlue()) * a) / 100); });
        break;
    case Model::CMYK:
        IgnoreErrors([&] { c.SetCMYKCyan(c.CMYKCyan() - (c.CMYKCyan() * a) / 100); });
        IgnoreErrors([&] { c.SetCMYKMagenta(c.CMYKMagenta() - (c.CMYKMagenta() * a) / 100); });
        IgnoreErrors([&] { c.SetCMYKYellow(c.CMYKYellow() - (c.CMYKYellow() * a) / 100); });
        IgnoreErrors([&] { c.SetCMYKBlack(c.CMYKBlack() - (c.CMYKBlack() * a) / 100); });
        break;
    case Model::Gray: IgnoreErrors([&] { c.SetGray(c.Gray() - (c.Gray() * a) / 100); }); break;
    }
}

// Mode 0 adds the amount to the three colour inks (at most 100); mode 1 moves every ink
// toward 100 by the amount's share of what is left.
void darken(draw::Color& c, Model m, int a, bool inksByAmount) {
    const auto toward100 = [a](int v) { return v + ((100 - v) * a) / 100; };
    const auto ink = [&](int v) { return inksByAmount ? std::min(v + a, 100) : toward100(v); };
    switch (m) {
    case Model::RGB:
        IgnoreErrors([&] { c.SetRGBRed(c.RGBRed() - (c.RGBRed() * a) / 100); });
        IgnoreErrors([&] { c.SetRGBGreen(c.RGBGreen() - (c.RGBGreen() * a) / 100); });
        IgnoreErrors([&] { c.SetRGBBlue(c.RGBBlue() - (c.RGBBlue() * a) / 100); });
        break;
    case Model::CMYK:
        IgnoreErrors([&] { c.SetCMYKBlack(toward100(c.CMYKBlack())); });
        IgnoreErrors([&] { c.SetCMYKCyan(ink(c.CMYKCyan())); });
        IgnoreErrors([&] { c.SetCMYKMagenta(ink(c.CMYKMagenta())); });
        IgnoreErrors([&] { c.SetCMYKYellow(ink(c.CMYKYellow())); });
        break;
    case Model::Gray: IgnoreErrors([&] { c.SetGray(toward100(c.Gray())); }); break;
    }
}

// The hue turned down (negative shift) or up through HSB, then back to CMYK for a CMYK
// colour and to RGB otherwise. Up keeps 360 itself and wraps from 361.
void shiftHue(draw::Color& c, int shift, bool backToCmyk) {
    IgnoreErrors([&] { c.ConvertToHSB(); });
    IgnoreErrors([&] {
        int h = c.HSBHue() + shift;
        if (h < 0) h += 360;
        if (h >= 361) h %= 360;
        c.SetHSBHue(h);
    });
    IgnoreErrors([&] {
        if (backToCmyk) c.ConvertToCMYK();
        else c.ConvertToRGB();
    });
}

} // namespace

QString ShapesToFountainText(draw::ShapeRange& Range) {
    int count = 0;
    IgnoreErrors([&] { count = Range.Count(); });
    if (count < 2) {
        QApplication::beep();
        return {};
    }
    IgnoreErrors([&] {
        while (Range.Count() > kMostShapes) Range.Remove(Range.Count());
    });
    const draw::ShapeRange R = inReadingOrder(Range);

    const int n = R.Count();
    const draw::Shape first = R.Item(1);
    const draw::Shape last = R.Item(n);
    const double spacing = 100.0 / (n - 1);
    double cx = 0, cy = 0, lx = 0, ly = 0, D = 0;
    IgnoreErrors([&] { cx = first.CenterX(), cy = first.CenterY(); });
    const bool lastKnown = IgnoreErrors([&] { lx = last.CenterX(), ly = last.CenterY(); });
    if (lastKnown) D = std::hypot(lx - cx, ly - cy);

    QStringList mids;
    for (int i = 2; i <= n - 1; ++i) {
        IgnoreErrors([&] {
            const draw::Shape s = R.Item(i);
            double position = (i - 1) * spacing;
            if (D > 0) position = std::hypot(s.CenterX() - cx, s.CenterY() - cy) / D * 100.0;
            mids << s.Fill().UniformColor().ToString() + u'|' + QString::number(qint64(std::nearbyint(position)));
        });
    }
    const double angle = lastKnown ? directionAngle(lx - cx, ly - cy) : 0.0;
    return madeFountain(uniformText(first), uniformText(last), mids.join(u"||"_s), 1, angle);
}

QString ColorToFountainText(const draw::Color& C, qint32 Mode, qint32 Amount, double Angle, qint32 Type) {
    draw::Color A, B;
    IgnoreErrors([&] { A.CopyAssign(C); });
    IgnoreErrors([&] { B.CopyAssign(C); });
    Model model = Model::CMYK;
    IgnoreErrors([&] {
        switch (A.Type()) {
        case 5: model = Model::RGB; break;
        case 2: model = Model::CMYK; break;
        case 9: model = Model::Gray; break;
        default:
            IgnoreErrors([&] { A.ConvertToCMYK(); });
            IgnoreErrors([&] { B.ConvertToCMYK(); });
            break;
        }
    });
    bool K = true;
    IgnoreErrors([&] { K = A.IsCMYK(); });
    QString own;
    IgnoreErrors([&] { own = C.ToString(); });
    const int hueShift = (Amount * 360) / 100;
    const auto text = [](const draw::Color& c) {
        QString t;
        IgnoreErrors([&] { t = c.ToString(); });
        return t;
    };

    QString mid;
    int position = 0;
    switch (Mode) {
    case 0: darken(B, model, Amount, true), mid = own, position = 10; break;
    case 1: lighten(A, model, Amount), darken(B, model, Amount, false), mid = own, position = 50; break;
    case 2: lighten(A, model, Amount), mid = own, position = 90; break;
    case 3: shiftHue(A, -hueShift, K), mid = own, position = 90; break;
    case 4:
        mid = text(B), position = 50;
        shiftHue(A, -hueShift, K);
        shiftHue(B, hueShift, K);
        break;
    case 5: shiftHue(B, hueShift, K), mid = own, position = 10; break;
    default:
        return madeFountain({}, {}, {}, Type, Angle);
    }
    return madeFountain(text(A), text(B), mid + u'|' + QString::number(position), Type, Angle);
}

} // namespace qv
