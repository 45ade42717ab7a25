#include "shell/B_SkinBitmaps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

QImage Blank(int w, int h, QRgb fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// ---- Command buttons: four cells of 7 x 21 ----

struct ButtonCell {
    QRgb outline;
    QRgb cornerLight; // what the rounded corners fade towards
    QRgb highlight1, highlight2;
    QRgb mid3, mid10, mid11, mid17;
    QRgb side3, side17;
};

constexpr std::array<ButtonCell, 4> kButtonCells{{
    {qRgb(27, 143, 213), qRgb(215, 236, 252), qRgb(255, 255, 255), qRgb(248, 251, 253), qRgb(241, 248, 252),
     qRgb(215, 234, 249), qRgb(204, 226, 245), qRgb(177, 208, 234), qRgb(245, 250, 253), qRgb(201, 222, 240)},
    {qRgb(27, 143, 213), qRgb(215, 236, 252), qRgb(76, 195, 251), qRgb(198, 237, 255), qRgb(210, 238, 252),
     qRgb(217, 237, 251), qRgb(203, 228, 247), qRgb(167, 212, 242), qRgb(70, 193, 251), qRgb(57, 186, 248)},
    {qRgb(27, 143, 213), qRgb(215, 236, 252), qRgb(57, 188, 251), qRgb(134, 204, 243), qRgb(159, 212, 243),
     qRgb(197, 228, 249), qRgb(207, 235, 251), qRgb(195, 234, 253), qRgb(49, 183, 249), qRgb(62, 191, 252)},
    {qRgb(135, 195, 232), qRgb(236, 243, 250), qRgb(255, 255, 255), qRgb(248, 251, 253), qRgb(242, 247, 251),
     qRgb(229, 241, 250), qRgb(223, 237, 248), qRgb(210, 227, 243), qRgb(246, 250, 253), qRgb(220, 233, 246)},
}};

// Colour of an inner pixel (x 1-5, y 1-19) before the corners are rounded.
QRgb ButtonInner(const ButtonCell& c, int x, int y) {
    const bool side = x == 1 || x == 5;
    if (y == 1)
        return c.highlight1;
    if (y == 2)
        return c.highlight2;
    if (y >= 3 && y <= 17) {
        if (side)
            return Mix(c.side3, c.side17, (y - 3) / 14.0);
        // The gloss line: a step between rows 10 and 11.
        return y <= 10 ? Mix(c.mid3, c.mid10, (y - 3) / 7.0) : Mix(c.mid11, c.mid17, (y - 11) / 6.0);
    }
    // Rows 18 and 19 bend the gradient into the lower corners.
    const QRgb base = side ? c.side17 : c.mid17;
    const double towardsOutline = (y == 18 ? 0.15 : 0.45) + (side ? 0.15 : 0.0);
    return Mix(base, c.outline, towardsOutline);
}

void DrawButtonCell(QImage& image, int top, const ButtonCell& c) {
    for (int y = 0; y <= 20; ++y) {
        for (int x = 0; x <= 6; ++x) {
            QRgb colour;
            if (x == 0 || x == 6 || y == 0 || y == 20)
                colour = c.outline;
            else
                colour = ButtonInner(c, x, y);
            image.setPixel(x, top + y, colour);
        }
    }
    // Rounded 3 x 3 corners: the ring fades from the outline towards the light outside.
    struct Ring {
        int x, y;
        double weight;
    };
    constexpr std::array<Ring, 5> topLeft{{{0, 0, 0.12}, {1, 0, 0.6}, {2, 0, 0.91}, {0, 1, 0.6}, {0, 2, 0.91}}};
    constexpr std::array<Ring, 5> bottomLeft{
        {{0, 20, 0.05}, {1, 20, 0.55}, {2, 20, 0.9}, {0, 19, 0.55}, {0, 18, 0.9}}};
    for (const auto* ring : {&topLeft, &bottomLeft}) {
        for (const Ring& r : *ring) {
            const QRgb colour = Mix(c.cornerLight, c.outline, r.weight);
            image.setPixel(r.x, top + r.y, colour);
            image.setPixel(6 - r.x, top + r.y, colour);
        }
    }
    for (int y : {1, 19}) {
        const QRgb colour = Mix(ButtonInner(c, 1, y), c.outline, 0.4);
        image.setPixel(1, top + y, colour);
        image.setPixel(5, top + y, colour);
    }
}

QImage MakeButtonFaces() {
    QImage image = Blank(7, 84, qRgb(255, 255, 255));
    for (int i = 0; i < 4; ++i)
        DrawButtonCell(image, 21 * i, kButtonCells[i]);
    return image;
}

// ---- Combo-box drop-down button: hot and pressed faces and the arrows ----

QImage MakeComboButtonFaces() {
    QImage image = Blank(15, 18, SkinKeyColour);
    const QRgb line = qRgb(78, 160, 209);
    for (int y = 0; y < 18; ++y) {
        const double down = y / 17.0;
        const double middle = std::clamp((y - 1) / 15.0, 0.0, 1.0);
        image.setPixel(0, y, line);
        image.setPixel(4, y, line);
        const QRgb hotSide = Mix(qRgb(232, 249, 255), qRgb(192, 225, 243), down);
        image.setPixel(1, y, hotSide);
        image.setPixel(3, y, hotSide);
        image.setPixel(2, y, Mix(qRgb(193, 238, 253), qRgb(101, 184, 227), middle));
        const QRgb pressedSide = Mix(qRgb(190, 225, 243), qRgb(230, 248, 254), down);
        image.setPixel(5, y, pressedSide);
        image.setPixel(7, y, pressedSide);
        image.setPixel(6, y, Mix(qRgb(97, 181, 226), qRgb(188, 235, 252), middle));
    }
    // Downward triangles 7, 5, 3 and 1 pixels wide.
    for (int r = 0; r < 4; ++r) {
        for (int x = 8 + r; x <= 14 - r; ++x) {
            image.setPixel(x, r, qRgb(25, 85, 95));
            image.setPixel(x, 4 + r, qRgb(132, 165, 172));
        }
    }
    return image;
}

// ---- Check-box and option-button glyphs ----

void DrawTick(QImage& image, int left, QRgb top, QRgb bottom) {
    // Drawn pixels of each row as [first, last] runs.
    struct Run {
        int from, to;
    };
    const std::array<std::array<Run, 2>, 8> rows{{
        {{{8, 8}, {1, 0}}},
        {{{7, 8}, {1, 0}}},
        {{{6, 8}, {1, 0}}},
        {{{0, 1}, {5, 7}}},
        {{{0, 2}, {4, 6}}},
        {{{1, 5}, {1, 0}}},
        {{{2, 4}, {1, 0}}},
        {{{3, 3}, {1, 0}}},
    }};
    for (int y = 0; y < 8; ++y) {
        const QRgb colour = Mix(top, bottom, y / 7.0);
        for (const Run& run : rows[y])
            for (int x = run.from; x <= run.to; ++x)
                image.setPixel(left + x, y, colour);
    }
}

void DrawSquare(QImage& image, int left, int top, QRgb from, QRgb to) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(left + x, top + y, Mix(from, to, y / 6.0));
}

void DrawDot(QImage& image, int left, int top, QRgb from, QRgb to) {
    for (int y = 0; y < 5; ++y) {
        const bool narrow = y == 0 || y == 4;
        const QRgb base = Mix(from, to, y / 4.0);
        for (int x = narrow ? 1 : 0; x <= (narrow ? 3 : 4); ++x) {
            const bool rim = narrow || x == 0 || x == 4;
            image.setPixel(left + x, top + y, rim ? Mix(base, qRgb(255, 255, 255), 0.26) : base);
        }
    }
}

QImage MakeCheckGlyphs() {
    QImage image = Blank(18, 24, SkinKeyColour);
    DrawTick(image, 0, qRgb(84, 183, 29), qRgb(53, 145, 2));
    DrawTick(image, 9, qRgb(168, 218, 140), qRgb(152, 199, 126));
    DrawSquare(image, 1, 9, qRgb(81, 180, 27), qRgb(57, 150, 6));
    DrawSquare(image, 10, 9, qRgb(166, 217, 139), qRgb(154, 201, 128));
    DrawDot(image, 2, 18, qRgb(92, 186, 40), qRgb(64, 153, 16));
    DrawDot(image, 11, 18, qRgb(173, 220, 147), qRgb(158, 204, 134));
    return image;
}

// Key pixels at each end of a circle row of diameter 13.
int CircleInset(int y) {
    constexpr std::array<int, 13> inset{3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    return inset[y];
}

bool InCircle(int x, int y) {
    return y >= 0 && y < 13 && x >= CircleInset(y) && x <= 12 - CircleInset(y);
}

QRgb OptionInside(int k, int x, int y) {
    switch (k) {
    case 1:
        return Mix(qRgb(196, 234, 248), qRgb(219, 244, 252), (x + y) / 24.0);
    case 2:
        return Mix(qRgb(213, 241, 253), qRgb(173, 225, 245), ((12 - x) + y) / 24.0);
    default: {
        const QRgb shade = k == 3 ? qRgb(243, 246, 249) : qRgb(231, 238, 244);
        const double depth = y <= 2 ? 1.0 : std::max(0.0, (6 - y) / 4.0);
        return Mix(qRgb(255, 255, 255), shade, depth);
    }
    }
}

QImage MakeOptionFrames() {
    QImage image = Blank(13, 52, SkinKeyColour);
    constexpr std::array<QRgb, 4> rims{qRgb(131, 166, 210), qRgb(131, 166, 210), qRgb(100, 137, 193),
                                       qRgb(193, 210, 232)};
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                if (!InCircle(x, y))
                    continue;
                const int outside = !InCircle(x - 1, y) + !InCircle(x + 1, y) + !InCircle(x, y - 1) +
                                    !InCircle(x, y + 1);
                QRgb colour = OptionInside(k, x, y);
                if (outside == 1)
                    colour = rims[k];
                else if (outside >= 2) // the steps of the rim, softened
                    colour = Mix(rims[k], colour, 0.45);
                image.setPixel(x, 13 * k + y, colour);
            }
        }
    }
    return image;
}

// ---- Header cells: three of 3 x 20 ----

QImage MakeHeaderFaces() {
    QImage image = Blank(9, 20, qRgb(192, 218, 242));
    for (int y = 0; y < 19; ++y) {
        const double down = y / 18.0;
        const double peak = 1.0 - std::abs(y - 9) / 9.0; // 1 at mid-height, 0 at the ends
        const QRgb normal = Mix(qRgb(234, 245, 254), qRgb(211, 229, 246), down);
        image.setPixel(0, y, normal);
        image.setPixel(1, y, normal);
        image.setPixel(2, y, Mix(normal, qRgb(122, 176, 217), peak));
        const QRgb hot = Mix(qRgb(214, 239, 255), qRgb(168, 221, 252), down);
        image.setPixel(3, y, Mix(hot, qRgb(94, 194, 250), peak));
        image.setPixel(4, y, hot);
        image.setPixel(5, y, Mix(hot, qRgb(75, 162, 219), peak));
        const QRgb pressed = Mix(qRgb(159, 220, 255), qRgb(200, 242, 255), down);
        image.setPixel(6, y, Mix(pressed, qRgb(94, 194, 250), peak));
        image.setPixel(7, y, pressed);
        image.setPixel(8, y, Mix(pressed, qRgb(75, 162, 219), peak));
    }
    return image;
}

} // namespace

void BuildSkinBitmaps() {
    ButtonFaces = MakeButtonFaces();
    ComboButtonFaces = MakeComboButtonFaces();
    CheckGlyphs = MakeCheckGlyphs();
    OptionFrames = MakeOptionFrames();
    HeaderFaces = MakeHeaderFaces();
}

void FreeSkinBitmaps() {
    ButtonFaces = QImage();
    ComboButtonFaces = QImage();
    CheckGlyphs = QImage();
    OptionFrames = QImage();
    HeaderFaces = QImage();
}

} // namespace qv
