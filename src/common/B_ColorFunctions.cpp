#include "common/B_ColorFunctions.h"

#include "common/Rnd.h"
#include "host/A_CheckAppRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

namespace {

// A random number 0 <= r < 1 in single precision, as the derivations compute in it.
float nextRandom() {
    if (ColorRandomSource)
        return ColorRandomSource();
    const float r = float(Rnd());
    // The nearest float to a number just below 1 is 1 itself.
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

// A part of a colour text as a number; blanks around it are ignored.
double number(const QString& part) {
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw std::invalid_argument("颜色文本：有一部分不是数字");
    return value;
}

// A 32-bit whole number, a fraction rounded to the nearest, halves to even.
qint32 wholeNumber(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        throw std::invalid_argument("颜色文本：有一个值超出范围");
    return qint32(rounded);
}

qint32 wholeNumber(const QString& part) {
    return wholeNumber(number(part));
}

const QString& partAt(const QStringList& parts, qsizetype i) {
    if (i >= parts.size())
        throw std::invalid_argument("颜色文本：缺少一部分");
    return parts[i];
}

draw::Color newHostColor() {
    return CDRApp.CreateColor();
}

} // namespace

qint32 MakeArgb(quint8 Alpha, quint8 Red, quint8 Green, quint8 Blue) {
    return qint32((quint32(Alpha) << 24) | (quint32(Red) << 16) | (quint32(Green) << 8) | quint32(Blue));
}

void SplitArgb(qint32 Argb, qint32& Alpha, qint32& Red, qint32& Green, qint32& Blue) {
    const quint32 v = quint32(Argb);
    Alpha = qint32((v >> 24) & 0xFF);
    Red = qint32((v >> 16) & 0xFF);
    Green = qint32((v >> 8) & 0xFF);
    Blue = qint32(v & 0xFF);
}

qint32 RgbToArgb(qint32 Rgb, quint8 Alpha) {
    const quint32 v = quint32(Rgb);
    return MakeArgb(Alpha, quint8(v & 0xFF), quint8((v >> 8) & 0xFF), quint8((v >> 16) & 0xFF));
}

qint32 ArgbToRgb(qint32 Argb) {
    const quint32 v = quint32(Argb);
    const quint32 red = (v >> 16) & 0xFF, green = (v >> 8) & 0xFF, blue = v & 0xFF;
    return qint32(red | (green << 8) | (blue << 16));
}

void SplitRgb(qint32 Rgb, qint32& Red, qint32& Green, qint32& Blue) {
    const quint32 v = quint32(Rgb);
    Red = qint32(v & 0xFF);
    Green = qint32((v >> 8) & 0xFF);
    Blue = qint32((v >> 16) & 0xFF);
}

void ArgbOverWhite(qint32 Argb, qint32& Red, qint32& Green, qint32& Blue) {
    qint32 a, r, g, b;
    SplitArgb(Argb, a, r, g, b);
    auto over = [a](qint32 c) { return (a * c + 255 * (255 - a)) / 255; };
    Red = over(r);
    Green = over(g);
    Blue = over(b);
}

draw::Color RgbToCdrColor(qint32 Rgb) {
    qint32 r, g, b;
    SplitRgb(Rgb, r, g, b);
    draw::Color c = newHostColor();
    c.RGBAssign(r, g, b);
    return c;
}

qint32 CdrColorToRgb(const draw::Color& X) {
    draw::Color y = newHostColor();
    y.StringAssign(X.ToString());
    y.ConvertToRGB();
    return y.RGBRed() + 256 * y.RGBGreen() + 65536 * y.RGBBlue();
}

draw::Color TextToCdrColor(const QString& T) {
    draw::Color c = newHostColor();
    const qsizetype colon = T.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return c;
    const QString kind = T.left(colon);
    const QStringList parts = T.mid(colon + 1).split(QLatin1Char(','));
    auto part = [&parts](qsizetype i) { return wholeNumber(partAt(parts, i)); };
    if (kind.compare(QLatin1String("RGB"), Qt::CaseInsensitive) == 0)
        c.RGBAssign(part(0), part(1), part(2));
    else if (kind.compare(QLatin1String("CMYK"), Qt::CaseInsensitive) == 0)
        c.CMYKAssign(part(0), part(1), part(2), part(3));
    else if (kind.compare(QLatin1String("Gray"), Qt::CaseInsensitive) == 0)
        c.GrayAssign(part(0));
    return c;
}

qint32 RandomRgbColor() {
    const float r = nextRandom();
    const int leadIndex = int(std::floor(3.0f * r + 1.0f)); // 1 red, 2 green, 3 blue
    const int L = int(std::floor(256.0f * r));
    const int T = int(std::floor(127.0f * r + 129.0f));
    const int U = int(std::floor(129.0f * r));
    const int lead = L;
    const int second = lead >= 128 ? U : T;
    const int third = lead + second < 255 ? T : L;
    int red, green, blue;
    switch (leadIndex) {
    case 1: // then green, then blue
        red = lead, green = second, blue = third;
        break;
    case 2: // then blue, then red
        green = lead, blue = second, red = third;
        break;
    default: // blue, then green, then red
        blue = lead, green = second, red = third;
        break;
    }
    return red + 256 * green + 65536 * blue;
}

QString RandomRgbText() {
    const int leadIndex = int(std::floor(3.0f * nextRandom() + 1.0f));
    const int lead = int(std::floor(256.0f * nextRandom()));
    const int U = int(std::floor(129.0f * nextRandom()));
    const int T2 = int(std::floor(127.0f * nextRandom() + 129.0f));
    const int second = lead >= 128 ? U : T2;
    const int T3 = int(std::floor(127.0f * nextRandom() + 129.0f));
    const int L3 = int(std::floor(256.0f * nextRandom()));
    const int third = lead + second < 255 ? T3 : L3;
    int red, green, blue;
    switch (leadIndex) {
    case 1:
        red = lead, green = second, blue = third;
        break;
    case 2:
        green = lead, blue = second, red = third;
        break;
    default:
        blue = lead, green = second, red = third;
        break;
    }
    return QStringLiteral("%1,%2,%3").arg(red).arg(green).arg(blue);
}

draw::Color RandomCmykTint(qint32 Factor) {
    const float r = nextRandom();
    const int leadIndex = int(std::floor(3.0f * r + 1.0f)); // 1 cyan, 2 magenta, 3 yellow
    const int V = int(std::floor(10.0f * r)) * 10;
    const bool H = r > 0.5f;
    int C = 0, M = 0, Y = 0;
    switch (leadIndex) {
    case 1:
        C = V;
        M = H ? V : 0;
        Y = M == 0 ? V : 0;
        break;
    case 2:
        M = V;
        C = H ? V : 0;
        Y = C == 0 ? V : 0;
        break;
    default:
        Y = V;
        C = H ? V : 0;
        M = H ? 0 : V;
        break;
    }
    auto scaled = [Factor](int value) { return qint32(std::floor(double(value) * Factor / 255.0)); };
    draw::Color c = newHostColor();
    c.CMYKAssign(scaled(C), scaled(M), scaled(Y), 0);
    return c;
}

qint32 SetArgbAlpha(qint32 Value, quint8 Alpha) {
    return qint32((quint32(Value) & 0x00FFFFFFu) | (quint32(Alpha) << 24));
}

qint32 OpaqueArgbFromParts(qint32 Red, qint32 Green, qint32 Blue) {
    return qint32(0xFF000000u + quint32(Red) * 65536u + quint32(Green) * 256u + quint32(Blue));
}

qint32 RgbTextToColor(const QString& Text) {
    const QStringList parts = Text.split(QLatin1Char(','));
    return wholeNumber(number(partAt(parts, 0)) + 256.0 * number(partAt(parts, 1)) +
                       65536.0 * number(partAt(parts, 2)));
}

void RgbTextToParts(const QString& Text, qint32& Red, qint32& Green, qint32& Blue) {
    const qsizetype nul = Text.indexOf(QChar(0));
    const QStringList parts = (nul < 0 ? Text : Text.left(nul)).split(QLatin1Char(','));
    const qint32 r = wholeNumber(partAt(parts, 0)), g = wholeNumber(partAt(parts, 1)),
                 b = wholeNumber(partAt(parts, 2));
    Red = r, Green = g, Blue = b;
}

bool SplitColorSpecText(const QString& Text, QStringList& Parts) {
    const qsizetype colon = Text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    Parts = Text.mid(colon + 1).split(QLatin1Char(','));
    return true;
}

void SplitRgbByHex(qint32 Rgb, qint32& Red, qint32& Green, qint32& Blue) {
    const QString hex =
        QStringLiteral("%1").arg(quint32(Rgb), 6, 16, QLatin1Char('0')).right(6); // "BBGGRR"
    Red = hex.mid(4, 2).toInt(nullptr, 16);
    Green = hex.mid(2, 2).toInt(nullptr, 16);
    Blue = hex.mid(0, 2).toInt(nullptr, 16);
}

bool ColorSpecTextToRgb(const QString& Text, qint32& Red, qint32& Green, qint32& Blue) {
    if (!Text.contains(QLatin1Char(':')))
        return false;
    try {
        draw::Color c = TextToCdrColor(Text);
        c.ConvertToRGB();
        const qint32 r = c.RGBRed(), g = c.RGBGreen(), b = c.RGBBlue();
        Red = r, Green = g, Blue = b;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
bool rowHas32(const uchar* line, int w, quint32 searched) {
    const auto* p = reinterpret_cast<const quint32*>(line);
    return std::find_if(p, p + w, [searched](quint32 v) { return (v & 0x00FFFFFFu) == searched; }) != p + w;
}

bool rowHas24(const uchar* line, int w, uchar first, uchar second, uchar third) {
    for (const uchar* p = line; p != line + 3 * w; p += 3)
        if (p[0] == first && p[1] == second && p[2] == third)
            return true;
    return false;
}
} // namespace

bool BitmapHasColor(const QImage& Bitmap, int Width, int Height, qint32 Rgb) {
    if (Bitmap.isNull() || Width <= 0 || Height <= 0)
        return false;
    qint32 r, g, b;
    SplitRgb(Rgb, r, g, b);
    const quint32 searched = quint32(r) << 16 | quint32(g) << 8 | quint32(b);
    const int w = std::min(Width, Bitmap.width());
    const int rows = std::min(Height, Bitmap.height());
    const int bottom = Bitmap.height() - 1;
    switch (Bitmap.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        for (int i = 0; i < rows; ++i)
            if (rowHas32(Bitmap.constScanLine(bottom - i), w, searched))
                return true;
        return false;
    case QImage::Format_RGB888:
        for (int i = 0; i < rows; ++i)
            if (rowHas24(Bitmap.constScanLine(bottom - i), w, uchar(r), uchar(g), uchar(b)))
                return true;
        return false;
    case QImage::Format_BGR888:
        for (int i = 0; i < rows; ++i)
            if (rowHas24(Bitmap.constScanLine(bottom - i), w, uchar(b), uchar(g), uchar(r)))
                return true;
        return false;
    default: {
        // Other formats are converted a strip at a time, so a large picture is never
        // copied whole.
        constexpr int kStrip = 256;
        for (int i = 0; i < rows; i += kStrip) {
            const int n = std::min(kStrip, rows - i);
            const QImage strip =
                Bitmap.copy(0, bottom - i - n + 1, w, n).convertToFormat(QImage::Format_RGB32);
            for (int j = 0; j < n; ++j)
                if (rowHas32(strip.constScanLine(n - 1 - j), w, searched))
                    return true;
        }
        return false;
    }
    }
}

} // namespace qv
