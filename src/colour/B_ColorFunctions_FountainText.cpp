// Fountain texts read and written: the fields, a shape's fountain as text, a text applied
// to a shape or a range, and the readable description.
#include "colour/B_ColorFunctions_Fountain.h"

#include "automation/draw/Fill.h"
#include "platform/Door.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::IgnoreErrors;

constexpr qsizetype kFieldCount = 11;

// An index past the last field gives an empty text, which the number readers turn into 0.
QString field(const QStringList& f, qsizetype i) { return i < f.size() ? f[i] : QString(); }

double realField(const QStringList& f, qsizetype i) {
    bool ok = false;
    const double v = field(f, i).trimmed().toDouble(&ok);
    // A text that is no number, or that reads as infinite or NaN, gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

// Whole-number fields take a fraction rounded half to even, as the old conversion did; a
// value beyond 32 bits is no number for the field.
qint32 wholeField(const QStringList& f, qsizetype i) {
    // Rounds half to even, so "2.5" gives 2 and "3.5" gives 4. A magnitude above 2147483647, such
    // as 3e9, gives 0.
    const double v = std::nearbyint(realField(f, i));
    return std::fabs(v) <= 2147483647.0 ? qint32(v) : 0;
}

// The host's colour from its text; the colour stays as made when the text is refused.
draw::Color colourOf(const QString& text) {
    draw::Color c;
    // When StringAssign is refused, c stays the colour just constructed.
    IgnoreErrors([&] { c.StringAssign(text); });
    return c;
}

// Steps 3 to 5 of applying a text: the fill made from S and E, the mids, the settings.
// Each step the host refuses is skipped; without a fill nothing later can run.
void applyFountain(const FountainInfo& info, const draw::Color& S, const draw::Color& E, const draw::Shape& shape) {
    draw::FountainFill F;
    // A refused or null fill ends the apply, since every later step works on F.
    if (!IgnoreErrors([&] { F = shape.Fill().ApplyFountainFill(S, E); }) || F.IsNull()) return;
    if (!info.Mids.isEmpty()) {
        draw::Color mid;
        for (const QString& item : info.Mids.split(u"||"_s)) {
            IgnoreErrors([&] {
                const qsizetype bar = item.indexOf(u'|');
                mid.StringAssign(bar < 0 ? item : item.left(bar));
                // The position text is wrapped in a one-field list so wholeField reads it like any
                // other field: "50.5" gives 50, and an item with no bar gives 0.
                const QStringList position{bar < 0 ? QString() : item.mid(bar + 1)};
                // A mid item the host refuses is dropped on its own; the other items are still
                // added.
                F.Colors().Add(mid, wholeField(position, 0));
            });
        }
    }
    IgnoreErrors([&] { F.SetType(info.Type); });
    // The angle is set only for type 1.
    if (info.Type == 1) IgnoreErrors([&] { F.SetAngle(info.Angle); });
    IgnoreErrors([&] { F.SetSteps(info.Steps); });
    IgnoreErrors([&] { F.SetEdgePad(info.EdgePad); });
    // The mid point is set only when there are no mid colours.
    if (info.Mids.isEmpty()) IgnoreErrors([&] { F.SetMidPoint(info.MidPoint); });
    IgnoreErrors([&] { F.SetBlendType(info.BlendType); });
    IgnoreErrors([&] { F.SetCenterOffsetX(info.CenterOffsetX); });
    IgnoreErrors([&] { F.SetCenterOffsetY(info.CenterOffsetY); });
}

} // namespace

FountainInfo ParseFountainText(const QString& Text) {
    // Fields are taken by position. A text with too few fields leaves the later ones 0 or empty,
    // and extra fields are ignored.
    const QStringList f = Text.split(u'*');
    FountainInfo info;
    info.StartColor = field(f, 0);
    info.EndColor = field(f, 1);
    info.Mids = field(f, 2);
    info.Type = wholeField(f, 3);
    info.Angle = realField(f, 4);
    info.Steps = wholeField(f, 5);
    info.EdgePad = wholeField(f, 6);
    info.MidPoint = wholeField(f, 7);
    info.BlendType = wholeField(f, 8);
    info.CenterOffsetX = realField(f, 9);
    info.CenterOffsetY = realField(f, 10);
    return info;
}

QString FountainNumberText(double Value) {
    // This also catches -0.0, which compares equal to 0.
    if (Value == 0) return u"0"_s; // no "-0"
    QString t = QString::number(Value, 'g', 15);
    t.replace(u"-."_s, u"-0."_s);
    return t;
}

QString GetFountainText(const draw::Shape& S) {
    const draw::Fill fill = S.Fill();
    if (fill.Type() != 2) return {};
    const draw::FountainFill F = fill.Fountain();
    QStringList mids;
    const draw::FountainColors colours = F.Colors();
    const int n = colours.Count();
    // Mid items are read in the host's one-based order and written in that order, which is also
    // the order applyFountain adds them back.
    for (int i = 1; i <= n; ++i) {
        const draw::FountainColor item = colours.Item(i);
        mids << item.Color().ToString() + u'|' + QString::number(item.Position());
    }
    // The field order matches what ParseFountainText reads.
    return QStringList{F.StartColor().ToString(),
                       F.EndColor().ToString(),
                       mids.join(u"||"_s),
                       QString::number(F.Type()),
                       FountainNumberText(F.Angle()),
                       QString::number(F.Steps()),
                       QString::number(F.EdgePad()),
                       QString::number(F.MidPoint()),
                       QString::number(F.BlendType()),
                       FountainNumberText(F.CenterOffsetX()),
                       FountainNumberText(F.CenterOffsetY())}
        .join(u'*');
}

void ApplyFountainText(const QString& Text, const draw::Shape& S) {
    const FountainInfo info = ParseFountainText(Text);
    applyFountain(info, colourOf(info.StartColor), colourOf(info.EndColor), S);
}

void ApplyFountainTextToRange(const QString& Text, const draw::ShapeRange& Range) {
    const FountainInfo info = ParseFountainText(Text);
    const draw::Color S = colourOf(info.StartColor);
    const draw::Color E = colourOf(info.EndColor);
    draw::ShapeRange others;
    draw::Shape first;
    // The shapes of Range go into others, so the first shape can be split off without changing
    // Range itself.
    IgnoreErrors([&] {
        others.AddRange(Range);
        first = others.Item(1);
        others.Remove(1);
    });
    // An empty range, or a refused step before the first shape is taken, leaves first null, and
    // then nothing is applied.
    if (first.IsNull()) return;
    applyFountain(info, S, E, first);
    // Each other shape copies from the first with CopyPropertiesFrom's argument 4; a refusal skips
    // only that shape.
    for (const draw::Shape& s : others.items()) IgnoreErrors([&] { s.CopyPropertiesFrom(first, 4); });
}

QString FountainTextToCaption(const QString& Text) {
    // An empty text gives an empty caption before the field count is checked.
    if (Text.isEmpty()) return {};
    const QStringList f = Text.split(u'*');
    if (f.size() < kFieldCount)
        throw std::out_of_range("渐变文本应有十一个字段");
    static const QString kTypes[] = {u"线性"_s, u"射线"_s, u"圆锥"_s, u"方角"_s};
    const qint32 type = wholeField(f, 3);
    // Types 1 to 4 get a name; any other type gets an empty name.
    const QString typeName = type >= 1 && type <= 4 ? kTypes[type - 1] : QString();
    const qint32 blend = wholeField(f, 8);
    // Blend 0 and positive blends get their names; a negative blend gets none.
    const QString blendName = blend == 0 ? u"双色"_s : blend > 0 ? u"自定义"_s : QString();
    const QString crlf = u"\r\n"_s;
    // Type and blend are shown by name, and the other fields as their raw texts. Some labels share
    // a line with no separator between them.
    return u"起始色:"_s + f[0] + crlf + u"结束色:"_s + f[1] + crlf + u"中间色:"_s + f[2] + crlf + u"类型:"_s + typeName +
           u"角度:"_s + f[4] + crlf + u"步进:"_s + f[5] + u"边界:"_s + f[6] + u"中点:"_s + f[7] + u"调和:"_s + blendName +
           crlf + u"X-Y偏移:"_s + f[9] + u"-"_s + f[10];
}

} // namespace qv
