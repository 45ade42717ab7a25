#include "shapes/C_BatchOperations.h"

#include "automation/draw/ArtisticTextMaker.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "common/B_Excel.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Bands.h"
#include "common/DoubleText.h"
#include "common/Rnd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

const QStringList& BatchOperationNames() {
    static const QStringList names = {
        u"删除裁剪框内容"_s, u"提取裁剪框内容"_s, u"图片置入裁剪框"_s, u"转换裁剪框内部位图"_s, u"转换位图"_s,
        u"替换对象"_s,       u"统一尺寸"_s,       u"设置角度"_s,       u"打散特效"_s,           u"清除特效"_s,
        u"设置矩形角半径"_s, u"圆角/扇形角/倒角"_s, u"符号转对象"_s,   u"转CMYK"_s,             u"转RGB"_s,
        u"转灰度"_s,         u"随机大小"_s,       u"随机颜色"_s,       u"顺序编号"_s,           u"取消群组"_s,
        u"删除辅助线"_s,     u"解锁页面对象"_s,   u"解锁辅助线"_s};
    return names;
}

int BatchOperationNumber(const QString& Name) { return int(BatchOperationNames().indexOf(Name)) + 1; }

double TextToNumber(const QString& Text) {
    double value = 0;
    if (!TextToDouble(Text.trimmed(), value))
        throw std::invalid_argument("类型不匹配");
    return value;
}

qint32 TextToWhole(const QString& Text) {
    const double v = std::nearbyint(TextToNumber(Text));
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw std::out_of_range("溢出");
    return qint32(v);
}

QStringList NumberingExclusions(const NumberingSettings& Settings) {
    QStringList items;
    if (Settings.ExcludeFour)
        items << u"4"_s;
    // An empty item would "occur" in every number of two digits or more, and the numbering
    // would never find a number it may use.
    if (Settings.ExcludeOther && !Settings.OtherText.isEmpty())
        items << Settings.OtherText;
    return items;
}

bool IsExcludedNumber(qint64 n, const QStringList& Items, bool Last, bool Middle) {
    const QString digits = QString::number(n);
    const QString last = digits.right(1), before = digits.left(digits.size() - 1);
    for (const QString& item : Items) {
        if (Last && item == last)
            return true;
        if (Middle && before.contains(item))
            return true;
    }
    return false;
}

QString NumberingText(qint64 n, const NumberingSettings& Settings) {
    if (Settings.Letters)
        return Settings.Prefix +
               ColumnNumToLetter(qint32(std::clamp<qint64>(n, std::numeric_limits<qint32>::min(),
                                                           std::numeric_limits<qint32>::max()))) +
               Settings.Suffix;
    // Written into one string: a numbering makes thousands of them.
    char16_t digits[24];
    qsizetype count = 0;
    const bool negative = n < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(n) : quint64(n);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const qsizetype width = std::max<qsizetype>(std::max(1, Settings.Length), count + (negative ? 1 : 0));
    QString out(Settings.Prefix.size() + width + Settings.Suffix.size(), Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    at = std::copy_n(reinterpret_cast<const char16_t*>(Settings.Prefix.constData()), Settings.Prefix.size(), at);
    // Zeros in front of the sign, as padding the number's text on the left gives.
    at = std::fill_n(at, width - count - (negative ? 1 : 0), u'0');
    if (negative)
        *at++ = u'-';
    while (count > 0)
        *at++ = digits[--count];
    std::copy_n(reinterpret_cast<const char16_t*>(Settings.Suffix.constData()), Settings.Suffix.size(), at);
    return out;
}

namespace {

// The reading order of shapes in clear rows or columns (a grid to number) as one sort; null
// for any other layout, and for shapes of several documents (the queries read each shape
// in its own document's unit), which are read by asking for each answer.
std::optional<BandReadingOrder> bandOrder(const QList<draw::Shape>& shapes, qint32 order) {
    std::vector<double> box;
    box.reserve(size_t(shapes.size()) * 4);
    const draw::Document doc = shapes.isEmpty() ? draw::Document() : shapes.front().Document();
    for (const draw::Shape& s : shapes) {
        if (s.Document() != doc)
            return std::nullopt;
        box.insert(box.end(), {s.LeftX(), s.TopY(), s.RightX(), s.BottomY()});
    }
    BandReadingOrder bands(box, order, 0);
    if (!bands.usable())
        return std::nullopt;
    return bands;
}

} // namespace

draw::ShapeRange NumberShapes(draw::ShapeRange& Work, const NumberingSettings& Settings, const draw::Layer& Layer) {
    const QStringList items = NumberingExclusions(Settings);
    const qint32 order = Settings.Vertical ? 0 : 1;
    const bool left = Settings.Position == u"左侧创建文本", right = Settings.Position == u"右侧创建文本",
               centre = Settings.Position == u"中间创建文本";
    using Side = draw::ArtisticTextMaker::Side;
    // The text's right edge on the shape's left edge, its left edge on the shape's right
    // edge, or centre on centre.
    const Side side = left ? Side::Right : right ? Side::Left : Side::Centre;
    std::optional<draw::ArtisticTextMaker> maker;
    if (left || right || centre)
        maker.emplace(Layer, 0, -1, u"黑体"_s, 12, -2, -2, 0, 1);
    // Each shape leaves Work as GetFirstShapeInOrder answers it; read in bands, the order is
    // the same, and Work loses the numbered shapes at the end (or on a failure).
    const QList<draw::Shape> shapes = Work.items();
    std::optional<BandReadingOrder> bands = bandOrder(shapes, order);
    QList<draw::Shape> numbered;
    numbered.reserve(shapes.size());
    qint64 n = qint64(Settings.Start) - 1;
    try {
        for (;;) {
            draw::Shape s;
            if (bands) {
                const int place = bands->first();
                if (place < 0)
                    break;
                bands->release(place);
                s = shapes[place];
            } else {
                if (Work.Count() == 0)
                    break;
                s = GetFirstShapeInOrder(Work, order, 0);
                Work.Remove(Work.IndexOf(s));
            }
            numbered << s;
            ++n;
            while (!items.isEmpty() && IsExcludedNumber(n, items, Settings.ExcludeLast, Settings.ExcludeMiddle))
                ++n;
            if (!maker)
                continue;
            const double x = left ? s.LeftX() : right ? s.RightX() : s.CenterX();
            maker->Make(NumberingText(n, Settings), x, side, s.CenterY());
        }
    } catch (...) {
        if (bands)
            Work.RemoveRange(draw::ShapeRange(numbered));
        throw;
    }
    if (bands)
        Work.RemoveAll();
    const draw::ShapeRange out(numbered);
    out.CreateSelection();
    return out;
}

double RandomSizeFactor() { return std::floor(101 * Rnd() + 50) / 100; }

void RandomizeSizes(const draw::ShapeRange& Work) {
    for (const draw::Shape& s : Work.items()) {
        const double f = RandomSizeFactor();
        s.SetSize(s.SizeWidth() * f, s.SizeHeight() * f);
    }
}

qint32 RandomChannel(qint32 Seed, const RandomColorSettings& Settings) {
    if (!Settings.UseSeed)
        return qint32(std::floor(101 * Rnd()));
    const double t = Settings.Tolerance;
    const double v = std::floor((2 * t + 1) * Rnd() + Seed - t);
    return qint32(std::clamp(v, 0.0, 100.0));
}

void RandomizeColors(const draw::ShapeRange& Work, const RandomColorSettings& Settings) {
    for (const draw::Shape& s : Work.items()) {
        if (!s.CanHaveFill())
            continue;
        const qint32 c = RandomChannel(Settings.C, Settings), m = RandomChannel(Settings.M, Settings);
        const qint32 y = RandomChannel(Settings.Y, Settings), k = RandomChannel(Settings.K, Settings);
        draw::Color colour;
        colour.CMYKAssign(c, m, y, k);
        s.ApplyUniformFill(colour);
    }
}

int ImageTypeOfColorMode(const QString& Text) {
    if (Text == u"RGB")
        return 4;
    if (Text == u"CMYK")
        return 5;
    if (Text == u"灰度")
        return 2;
    if (Text == u"黑白")
        return 0;
    if (Text == u"16色")
        return 1;
    if (Text == u"调色板")
        return 3;
    return 5;
}

} // namespace qv
