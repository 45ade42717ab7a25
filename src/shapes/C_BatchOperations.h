#pragma once
// The batch operations of the select-same window that stand on their own: the list of
// operations, numbering, random sizes and colours, and the text-to-number rule the runner
// reads the dialog's boxes by. They work on CDRActiveDoc inside the caller's command
// group, in the document's unit; host failures go to the caller.
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qv {

// The 23 operations in list order (删除裁剪框内容 first).
const QStringList& BatchOperationNames();
// The 1-based number of an operation in that list; 0 for any other name.
int BatchOperationNumber(const QString& Name);

// A text as the runner converts it: an optional sign, digits, one point, blanks around;
// std::invalid_argument with the description "类型不匹配" for anything else ("" too).
double TextToNumber(const QString& Text);
// The same rounded to a whole number, ties to even; "类型不匹配" as above, and
// std::out_of_range ("溢出") beyond 32 bits.
qint32 TextToWhole(const QString& Text);

struct NumberingSettings {
    QString Prefix, Suffix;
    qint32 Length = 1; // at least this many digits, zeros in front (0 counts as 1)
    qint32 Start = 1;
    QString Position; // "左侧创建文本", "右侧创建文本", "中间创建文本"; any other: no texts
    bool ExcludeFour = false;
    bool ExcludeOther = false;
    QString OtherText;
    bool ExcludeLast = false;   // an item equal to the last digit excludes the number
    bool ExcludeMiddle = false; // an item found in the digits before the last excludes it
    bool Vertical = false;      // reading order 0 (columns) instead of 1 (rows)
    bool Letters = false;       // spreadsheet column letters instead of digits
};

// The exclusion items: "4", and the 其它 text when it is not empty.
QStringList NumberingExclusions(const NumberingSettings& Settings);
// Whether n is excluded by the items under the two rules.
bool IsExcludedNumber(qint64 n, const QStringList& Items, bool Last, bool Middle);
// Prefix + number + suffix.
QString NumberingText(qint64 n, const NumberingSettings& Settings);

// Numbers the shapes of Work (which ends empty) from Start in reading order: for each, an
// artistic text "黑体" 12 on Layer, its baseline at the shape's vertical centre, its right
// edge on the shape's left edge, its left edge on the shape's right edge or its centre on
// the shape's centre by Position. Answers the numbered shapes, selected.
draw::ShapeRange NumberShapes(draw::ShapeRange& Work, const NumberingSettings& Settings, const draw::Layer& Layer);

// floor(101 × Rnd() + 50) / 100: 0.50 to 1.50 in steps of 0.01.
double RandomSizeFactor();
// Every shape's size times its own random factor, about the document's reference point.
void RandomizeSizes(const draw::ShapeRange& Work);

struct RandomColorSettings {
    qint32 C = 20, M = 20, Y = 20, K = 5;
    qint32 Tolerance = 20;
    bool UseSeed = true;
};
// One channel: with the seed floor((2t + 1) × Rnd() + seed − t) kept within 0..100, without
// it floor(101 × Rnd()).
qint32 RandomChannel(qint32 Seed, const RandomColorSettings& Settings);
// A uniform CMYK fill of random channels (C, M, Y, K drawn in that order) for every shape
// that can have a fill.
void RandomizeColors(const draw::ShapeRange& Work, const RandomColorSettings& Settings);

// The image type of a 色彩模式 text: RGB 4, CMYK 5, 灰度 2, 黑白 0, 16色 1, 调色板 3, else 5.
int ImageTypeOfColorMode(const QString& Text);

} // namespace qv
