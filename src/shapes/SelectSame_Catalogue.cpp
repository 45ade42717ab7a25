// The attribute catalogue of one shape (GetShpInfoList) and its two small helpers. The
// templates are query texts the host runs as they stand: every blank in them is kept as
// the select-same grid has always sent it.
#include "shapes/SelectSame.h"

#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Text.h"
#include "automation/draw/Units.h"
#include "colour/C_ColorReplacer.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"

#include <QStringList>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using Pairs = std::vector<std::pair<const char16_t*, const char16_t*>>;

// One enumerated row: its label and the pairs of query value and display label it offers.
struct Enumeration {
    const char16_t* label;
    Pairs values; // query value, display label
};

const std::vector<Enumeration>& enumerations() {
    // Built once, on first use. Pairs are searched in the order listed here, so the first pair
    // with a matching value or label wins.
    static const std::vector<Enumeration> all = {
        {u"CQL类型",
         {{u"bitmap", u"位图"},
          {u"text:artistic", u"美术字"},
          {u"text:paragraph", u"段落"},
          {u"plugin:Table", u"表格"},
          {u"extrude", u"立体化特效"},
          {u"blend", u"调和特效"},
          {u"extrude:bevel", u"斜角+立体化"},
          {u"contour", u"轮廓图特效"},
          {u"dropshadow", u"阴影特效"},
          {u"rectangle", u"矩形"},
          {u"polygon", u"多边形"},
          {u"ellipse", u"椭圆"},
          {u"curve", u"曲线"},
          {u"perfectshape", u"完美形状"},
          {u"brush", u"笔刷"},
          {u"dimension", u"标注"},
          {u"connector", u"连接器"},
          {u"symbol", u"符号"},
          {u"ole", u"ole对象"},
          {u"mesh", u"网状填充"},
          {u"guideline", u"参考线"},
          {u"effect:plugin:Bevel", u"斜角特效"},
          {u"eps", u"eps对象"},
          {u"group", u"群组"}}},
        {u"CDR类型",
         {{u"1", u"矩形"},       {u"2", u"椭圆"},         {u"3", u"曲线"},     {u"4", u"多边形"},
          {u"5", u"位图"},       {u"6", u"文本"},         {u"7", u"群组"},     {u"8", u"选区对象"},
          {u"9", u"参考线"},     {u"10", u"调和特效"},    {u"11", u"立体化特效"}, {u"12", u"ole对象"},
          {u"13", u"轮廓图特效"}, {u"14", u"标注"},        {u"15", u"斜角特效"}, {u"16", u"阴影特效"},
          {u"17", u"3D对象"},    {u"18", u"笔刷"},        {u"19", u"连接器"},   {u"20", u"网状填充"},
          {u"21", u"表格"},      {u"22", u"自定义群组"},   {u"23", u"符号"},     {u"24", u"HTML表单"},
          {u"25", u"HTML活动对象"}, {u"26", u"完美形状"},  {u"27", u"eps对象"}}},
        {u"立体化类型",
         {{u"0", u"小后立体"}, {u"1", u"小前立体"}, {u"2", u"大后立体"}, {u"3", u"大前立体"},
          {u"4", u"后平行立体"}, {u"5", u"前平行立体"}}},
        {u"轮廓图方向", {{u"0", u"向内轮廓"}, {u"1", u"向外轮廓"}, {u"2", u"到中心轮廓"}}},
        {u"阴影方向", {{u"0", u"四周阴影"}, {u"1", u"底阴影"}, {u"2", u"顶阴影"}, {u"3", u"左阴影"}, {u"4", u"右阴影"}}},
        {u"填充类型",
         {{u"0", u"无填充"}, {u"1", u"均匀填充"}, {u"2", u"渐变填充"}, {u"3", u"PostScript"}, {u"8", u"底纹填充"},
          {u"9", u"图样填充"}, {u"10", u"网状填充"}}},
        {u"轮廓类型", {{u"0", u"无轮廓"}, {u"1", u"轮廓"}, {u"2", u"增强轮廓"}}},
        {u"透明度类型",
         {{u"0", u"无透明度"}, {u"1", u"均匀透明"}, {u"2", u"渐变透明度"}, {u"3", u"图样透明度"}, {u"4", u"底纹透明度"}}},
        {u"色彩模式",
         {{u"0", u"黑白"}, {u"1", u"16色"}, {u"2", u"灰度"}, {u"3", u"调色板"}, {u"4", u"RGB"}, {u"5", u"CMYK"},
          {u"6", u"双色调"}, {u"7", u"LAB"}, {u"8", u"多通道CMYK"}, {u"9", u"多通道RGB"}, {u"10", u"多通道专色"}}},
        {u"垂直对齐", {{u"0", u"上对齐"}, {u"1", u"垂直居中"}, {u"2", u"下对齐"}, {u"3", u"上下对齐"}}},
        {u"水平对齐",
         {{u"0", u"无对齐"}, {u"1", u"左对齐"}, {u"2", u"右对齐"}, {u"3", u"中对齐"}, {u"4", u"两端对齐"},
          {u"5", u"强制对齐"}, {u"6", u"多种对齐"}}},
        {u"多边形类型", {{u"0", u"多边形"}, {u"1", u"星形"}, {u"2", u"复杂星形"}}},
        {u"椭圆类型", {{u"0", u"椭圆"}, {u"1", u"圆弧"}, {u"2", u"扇形"}}},
    };
    return all;
}

// A linear search by row label. A label not in the list gives null, which makes both lookups fall
// back.
const Enumeration* enumerationOf(const QString& label) {
    for (const Enumeration& e : enumerations())
        if (label == QStringView(e.label))
            return &e;
    return nullptr;
}

// The display label of a value; a value the list does not hold shows as it is, so an
// unknown kind still reads as something and builds its templates.
QString displayOf(const char16_t* label, const QString& value) {
    // displayOf(u"CDR类型", "5") gives 位图; an unknown "99" stays "99".
    if (const Enumeration* e = enumerationOf(QString::fromUtf16(label)))
        for (const auto& [v, shown] : e->values)
            if (value == QStringView(v))
                return QString::fromUtf16(shown);
    return value;
}

const QChar kTab(u'\t');

// A value goes into a TAB- and NUL-separated text: a TAB or NUL in a name or a story
// would shift the grid's columns.
QString shown(QString value) {
    // Both TAB and NUL become a blank, so a name "a<TAB>b" shows as "a b" and the row keeps its
    // six fields.
    value.replace(kTab, u' ');
    value.replace(QChar(0), u' ');
    return value;
}

// A text put between single quotes of a query: a quote inside is written twice.
QString quoted(QString text) {
    // A name O'Neil becomes O''Neil inside the quotes.
    return text.replace(u'\'', u"''"_s);
}

QString yesNo(bool v) {
    return v ? u"是"_s : u"否"_s;
}

// A non-negative value gets "0" before DoubleToText's text; a negative one gets "-0" before the
// text of its magnitude, so the sign stays in front.
QString signedForm(double v) {
    return v >= 0 ? u"0"_s + DoubleToText(v) : u"-0"_s + DoubleToText(-v);
}

// Collects the rows in the order they are added; text joins them with one NUL each.
class Rows {
public:
    void full(const QString& label, const QString& value, const QStringList& choices, const QStringList& templates) {
        // Condition and parameter start as "---". The i-th choice goes with the i-th template, so
        // the two lists must have equal length. Only the value goes through shown.
        m_rows << QStringList{label, shown(value), u"---"_s, u"---"_s, choices.join(u'|'), templates.join(u'|')}.join(kTab);
    }
    // An information row offers no conditions: it has only a label and a value.
    void info(const QString& label, const QString& value) { m_rows << label + kTab + shown(value); }
    void separator() { m_rows << QString::fromUtf16(ShpInfoSeparator); }

    // Choices "---|=|<>|>|>=|<|<=|容差" on A, the tolerance on T around v.
    void numeric(const QString& label, const QString& value, const QString& a, const QString& t, const QString& v) {
        // Seven comparison templates plus the tolerance template line up with the eight choices.
        // For a = t = "@width.value" and v = "012", the tolerance template is
        // "(@width.value-012).abs<=QuorvillaX".
        QStringList templates = comparisons(a);
        templates << u"("_s + t + u"-"_s + v + u").abs<=QuorvillaX"_s;
        full(label, value, {u"---"_s, u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s, u"容差"_s}, templates);
    }
    void numeric(const QString& label, const QString& value, const QString& a, const QString& v) {
        // The compared expression and the tolerance expression are the same.
        numeric(label, value, a, a, v);
    }
    void count(const QString& label, const QString& value, const QString& a) {
        // A count row has no 容差: seven choices and seven templates.
        full(label, value, {u"---"_s, u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s}, comparisons(a));
    }
    static QStringList comparisons(const QString& a) {
        // The first template, a blank, belongs to "---" and adds nothing to the query.
        return {u" "_s, a + u"=QuorvillaX"_s, a + u"<>QuorvillaX"_s, a + u">QuorvillaX"_s, a + u">=QuorvillaX"_s,
                a + u"<QuorvillaX"_s, a + u"<=QuorvillaX"_s};
    }
    // Choices "---|相同" with one template.
    void same(const QString& label, const QString& value, const QString& sameTemplate) {
        full(label, value, {u"---"_s, u"相同"_s}, {u" "_s, sameTemplate});
    }

    QString text() const { return m_rows.join(QChar(0)); }
    // Gives the rows themselves, so a caller can edit the last row after it is added.
    QStringList& list() { return m_rows; }

private:
    QStringList m_rows;
};

// Rows every shape gets, placed above the separator.
void generalRows(const draw::Shape& s, Rows& rows) {
    auto eval = [&](const char16_t* e) { return s.Evaluate(QString::fromUtf16(e)); };
    // Host answers are texts, so a condition holds only when Evaluate returns exactly "true".
    auto isTrue = [&](const char16_t* e) { return eval(e) == u"true"; };

    // The type name is quoted in its templates, while the CDR type below is a number and goes in
    // bare.
    const QString t = eval(u"@type");
    rows.full(u"CQL类型"_s, displayOf(u"CQL类型", t), {u"---"_s, u"相同"_s, u"不同"_s},
              {u" "_s, u"@type='"_s + quoted(t) + u"'"_s, u"@type<>'"_s + quoted(t) + u"'"_s});
    const QString cdrType = eval(u"@com.type");
    rows.full(u"CDR类型"_s, displayOf(u"CDR类型", cdrType), {u"---"_s, u"相同"_s, u"不同"_s},
              {u" "_s, u"@com.type="_s + cdrType, u"@com.type<>"_s + cdrType});

    // The six box measures: each value passes through signedForm for display and through
    // FixLeadingDecimalPoint for the tolerance template.
    const struct {
        const char16_t* label;
        double value;
        const char16_t* a;
    } box[] = {
        {u"宽", s.SizeWidth(), u"@width.value"}, {u"高", s.SizeHeight(), u"@height.value"},
        {u"左X", s.LeftX(), u"@Left.value"},     {u"右X", s.RightX(), u"@right.value"},
        {u"顶Y", s.TopY(), u"@top.value"},       {u"底Y", s.BottomY(), u"@bottom.value"},
    };
    for (const auto& b : box) {
        const QString v = signedForm(b.value);
        rows.numeric(QString::fromUtf16(b.label), v, QString::fromUtf16(b.a), FixLeadingDecimalPoint(v));
    }
    const QString angle = signedForm(s.RotationAngle());
    // The angle is compared against @com.RotationAngle, but its tolerance is measured on
    // @com.RotationAngle.value.
    rows.numeric(u"角度"_s, angle, u"@com.RotationAngle"_s, u"@com.RotationAngle.value"_s,
                 FixLeadingDecimalPoint(angle));

    const QString effects = eval(u"@com.effects.count");
    // The effect rows appear only when the effects count is not "0", and each effect's rows only
    // when that effect is present.
    if (effects != u"0") {
        rows.count(u"特效数量"_s, effects, u"@com.effects.count"_s);
        if (isTrue(u"!@com.Effects.ExtrudeEffect.IsNull")) {
            rows.info(u"立体化特效"_s, u"有"_s);
            const QString n = eval(u"@com.Effects.extrudeEffect.Extrude.Type");
            // "有" and "无" select by the presence of an extrusion, "相同" by its type,
            // so that each template is reachable under a label that says what it does.
            rows.full(u"立体化类型"_s, displayOf(u"立体化类型", n), {u"---"_s, u"有"_s, u"无"_s, u"相同"_s},
                      {u" "_s, u"!@com.Effects.ExtrudeEffect.IsNull"_s, u"@com.Effects.ExtrudeEffect.IsNull"_s,
                       u"!@com.Effects.ExtrudeEffect.IsNull and @com.Effects.extrudeEffect.Extrude.Type="_s + n});
        }
        if (isTrue(u"!@com.Effects.BlendEffects.IsNull"))
            rows.full(u"调和特效"_s, u"有"_s, {u"---"_s, u"有"_s, u"无"_s},
                      {u" "_s, u"!@com.Effects.BlendEffects.IsNull"_s, u"@com.Effects.BlendEffects.IsNull"_s});
        if (isTrue(u"!@com.Effects.ContourEffect.IsNull")) {
            rows.info(u"轮廓图特效"_s, u"有"_s);
            const QString n = eval(u"@com.Effects.ContourEffect.contour.direction");
            rows.same(u"轮廓图方向"_s, displayOf(u"轮廓图方向", n),
                      u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.contour.direction="_s + n);
        }
        if (isTrue(u"!@com.Effects.DropshadowEffect.IsNull")) {
            rows.info(u"阴影特效"_s, u"有"_s);
            const QString n = eval(u"@com.Effects.DropshadowEffect.dropshadow.Type");
            rows.same(u"阴影方向"_s, displayOf(u"阴影方向", n),
                      u"!@com.Effects.DropshadowEffect.IsNull and @com.Effects.DropshadowEffect.dropshadow.Type="_s + n);
        }
    }

    // Fill rows appear only for shapes that can have a fill. The colour rows depend on the fill
    // type: 1 uniform, 2 fountain, 9 pattern.
    if (isTrue(u"@com.CanHaveFill")) {
        const QString fillType = eval(u"@com.fill.type");
        rows.same(u"填充类型"_s, displayOf(u"填充类型", fillType), u"@com.fill.type="_s + fillType);
        if (fillType == u"1") {
            // The colour queries may convert what they are given: they get a copy, so
            // reading a spot-coloured sample leaves its fill as it is.
            const draw::Color colour = s.Fill().UniformColor().GetCopy();
            // The displayed text and the 相同 template use this copy's text; each of the two query
            // builders gets a further copy of its own.
            const QString c = colour.ToString();
            rows.full(u"均匀填充色"_s, c, {u"---"_s, u"相同"_s, u"包含该色的渐变"_s, u"色差"_s},
                      {u" "_s, u"@com.fill.type=1 and @fill.Color.tostring='"_s + quoted(c) + u"'"_s,
                       BuildColorQuery(colour.GetCopy(), u"Fountain"_s), BuildColorToleranceQuery(colour.GetCopy(), true)});
        } else if (fillType == u"2") {
            // The foreach builds one text of the fountain's colours, each after two blanks, which
            // is then trimmed. The 相同 template searches each shape's own such text for it.
            const QString v = eval(u"@Fill.fountain.Colors.foreach('',$lasteval + '  ' + $item.tostring)").trimmed();
            rows.same(u"渐变色"_s, v,
                      u"@com.fill.type=2 and @Fill.fountain.Colors.foreach('',$lasteval + '  ' + $item.tostring)"
                      u".Contains('"_s + quoted(v) + u"')"_s);
        } else if (fillType == u"9") {
            const QString f = eval(u"@com.fill.pattern.frontcolor.tostring").trimmed();
            // The back colour is read for the template only; the row shows the front colour.
            const QString b = eval(u"@com.fill.pattern.backcolor.tostring").trimmed();
            rows.same(u"图样色"_s, f,
                      u"@com.fill.type=9 and @com.Fill.pattern.frontColor.tostring='"_s + quoted(f) +
                          u"' and @com.Fill.pattern.backColor.tostring='"_s + quoted(b) + u"'"_s);
        }
    }

    // Outline rows appear only for shapes that can have an outline; colour, width and the two
    // switches appear only for outline types 1 and 2.
    if (isTrue(u"@com.CanHaveoutline")) {
        const QString outlineType = eval(u"@com.outline.type");
        rows.same(u"轮廓类型"_s, displayOf(u"轮廓类型", outlineType), u"@com.outline.type="_s + outlineType);
        if (outlineType == u"1" || outlineType == u"2") {
            const draw::Outline outline = s.Outline();
            const draw::Color colour = outline.Color().GetCopy();
            const QString c = colour.ToString();
            rows.full(u"轮廓色"_s, c, {u"---"_s, u"相同"_s, u"色差"_s},
                      {u" "_s, u"@com.outline.type=1 and @outline.Color.tostring='"_s + quoted(c) + u"'"_s,
                       BuildColorToleranceQuery(colour.GetCopy(), false)});
            // The expression itself converts the width to millimetres, and the same expression is
            // compared.
            const QString width = eval(u"@outline.width.convert('mm').value");
            rows.numeric(u"轮廓宽度"_s, width, u"@outline.width.convert('mm').value"_s, FixLeadingDecimalPoint(width));
            rows.full(u"随图缩放"_s, yesNo(outline.ScaleWithShape()), {u"---"_s, u"随图缩放"_s, u"轮廓恒宽"_s},
                      {u" "_s, u"@com.outline.ScaleWithShape= true"_s, u"@com.outline.ScaleWithShape= false"_s});
            rows.full(u"后台填充"_s, yesNo(outline.BehindFill()), {u"---"_s, u"后台填充"_s, u"轮廓在前"_s},
                      {u" "_s, u"@com.outline.BehindFill= true"_s, u"@com.outline.BehindFill= false"_s});
        }
    }

    // The parameter replaces QuorvillaX inside the quotes: 包含内容 matches names that contain it, and
    // = matches names equal to it.
    rows.full(u"名称"_s, s.Name(), {u"---"_s, u"包含内容"_s, u"="_s},
              {u" "_s, u"@com.name.tostring.contains('QuorvillaX')"_s, u"@com.name=('QuorvillaX')"_s});
    rows.info(u"所有颜色"_s, eval(u"@colors.foreach('',$lasteval + '  ' + $item.tostring)").trimmed());
    const QString transparency = eval(u"@com.Transparency.type");
    rows.same(u"透明度类型"_s, displayOf(u"透明度类型", transparency), u"@com.Transparency.type="_s + transparency);
    rows.full(u"精确裁剪框"_s, isTrue(u"@com.powerclip.IsNull") ? u"无"_s : u"有"_s, {u"---"_s, u"有"_s, u"无"_s},
              {u" "_s, u"!@com.powerclip.IsNull"_s, u"@com.powerclip.IsNull"_s});
}

// Rows for artistic and paragraph text; paragraph text adds the overflow and frame-count rows.
void textRows(const draw::Shape& s, bool paragraph, Rows& rows) {
    auto eval = [&](const char16_t* e) { return s.Evaluate(QString::fromUtf16(e)); };
    const draw::Text text = s.Text();
    const QString story = text.Story().Text();
    // The shown story is cut to 10 characters plus "…", so a 12-character story shows its first
    // 10. The 包含内容 template searches the full story.
    rows.full(u"内容"_s, story.length() > 10 ? story.left(10) + u"…"_s : story, {u"---"_s, u"包含内容"_s},
              {u" "_s, u"@com.Text.story.text.tostring.contains('QuorvillaX')"_s});
    const QString length = eval(u"@com.Text.story.text.tostring.length");
    // The length is an integer text and goes into the tolerance template unchanged.
    rows.numeric(u"文本长度"_s, length, u"@com.Text.story.text.tostring.length"_s, length);
    const QString font = eval(u"@com.Text.story.font");
    rows.full(u"字体"_s, font, {u"---"_s, u"相同"_s, u"不同"_s},
              {u" "_s, u"@com.Text.story.font='"_s + quoted(font) + u"'"_s,
               u"!@com.Text.story.font='"_s + quoted(font) + u"'"_s});
    const QString size = eval(u"@com.Text.story.size");
    rows.numeric(u"字号"_s, size, u"@com.Text.story.size"_s, FixLeadingDecimalPoint(size));
    const QString vertical = eval(u"@com.text.frame.VerticalAlignment");
    rows.same(u"垂直对齐"_s, displayOf(u"垂直对齐", vertical), u"@com.text.frame.VerticalAlignment="_s + vertical);
    const QString horizontal = eval(u"@com.text.story.Alignment");
    rows.same(u"水平对齐"_s, displayOf(u"水平对齐", horizontal), u"@com.text.story.Alignment="_s + horizontal);
    if (paragraph) {
        rows.full(u"溢出"_s, yesNo(text.Overflow()), {u"---"_s, u"文本溢出"_s}, {u" "_s, u"@com.Text.Overflow = true"_s});
        rows.info(u"文本框数"_s, eval(u"@com.text.frames.count"));
    }
    rows.info(u"路径文本"_s, yesNo(eval(u"@com.text.frame.IsFittedToPath") == u"true"));
    rows.info(u"容器文本"_s, yesNo(eval(u"@com.text.frame.IsInsideContainer") == u"true"));
}

// Rows below the separator, chosen by @type; types not listed here add none.
void typeRows(const draw::Shape& s, Rows& rows) {
    auto eval = [&](const char16_t* e) { return s.Evaluate(QString::fromUtf16(e)); };
    const QString type = eval(u"@type");
    if (type == u"bitmap") {
        const QString mode = eval(u"@com.Bitmap.Mode");
        rows.same(u"色彩模式"_s, displayOf(u"色彩模式", mode), u"@com.Bitmap.Mode="_s + mode);
        const QString x = eval(u"@com.Bitmap.ResolutionX");
        rows.numeric(u"横向分辨率"_s, x, u"@com.Bitmap.ResolutionX"_s, x);
        const QString y = eval(u"@com.Bitmap.ResolutionY");
        rows.numeric(u"纵向分辨率"_s, y, u"@com.Bitmap.ResolutionY"_s, y);
        rows.info(u"透明位图"_s, yesNo(eval(u"@com.Bitmap.Transparent") == u"true"));
        rows.info(u"包含水印"_s, yesNo(eval(u"@com.Bitmap.Watermarked") == u"true"));
        rows.info(u"可裁切"_s, yesNo(eval(u"@com.Bitmap.Cropped") == u"true"));
        rows.info(u"外链图"_s, yesNo(eval(u"@com.Bitmap.ExternallyLinked") == u"true"));
    } else if (type == u"text:artistic" || type == u"text:paragraph") {
        textRows(s, type == u"text:paragraph", rows);
    } else if (type == u"group") {
        const QString n = eval(u"@com.shapes.count");
        rows.numeric(u"成员个数"_s, n, u"@com.shapes.count"_s, n);
    } else if (type == u"rectangle") {
        // MaxRadius is a numeric row; only its "<>" template is changed afterwards, by replacing
        // its exact text between two bars.
        const QString r = eval(u"@com.Rectangle.MaxRadius");
        rows.numeric(u"角最大半径"_s, r, u"@com.Rectangle.MaxRadius"_s, FixLeadingDecimalPoint(r));
        // This row's "<>" template has always been sent with a leading blank.
        QString& row = rows.list().last();
        row.replace(u"|@com.Rectangle.MaxRadius<>QuorvillaX|"_s, u"| @com.Rectangle.MaxRadius<>QuorvillaX|"_s);
    } else if (type == u"polygon") {
        const QString n = eval(u"@com.Polygon.Type");
        rows.same(u"多边形类型"_s, displayOf(u"多边形类型", n), u"@com.Polygon.Type="_s + n);
        // 边数 has one condition, whose template takes the parameter as the number of sides.
        rows.full(u"边数"_s, eval(u"@com.Polygon.Sides"), {u"---"_s, u"指定边数"_s},
                  {u" "_s, u"@com.Polygon.Sides=QuorvillaX"_s});
    } else if (type == u"ellipse") {
        const QString n = eval(u"@com.Ellipse.Type");
        rows.same(u"椭圆类型"_s, displayOf(u"椭圆类型", n), u"@com.Ellipse.Type = "_s + n);
    } else if (type == u"curve") {
        const draw::Curve curve = s.Curve();
        rows.full(u"封闭曲线"_s, yesNo(curve.Closed()), {u"---"_s, u"封闭曲线"_s, u"非封闭曲线"_s},
                  {u" "_s, u"@com.curve.Closed = true"_s, u" @com.curve.Closed = false"_s});
        // The node count comes from the Curve object, while the query counts @com.curve.Nodes.
        const QString nodes = QString::number(curve.NodeCount());
        rows.numeric(u"节点个数"_s, nodes, u"@com.curve.Nodes.Count"_s, nodes);
    }
}

} // namespace

// The reverse of displayOf: the first pair whose display label equals Text gives its value, so
// ("填充类型", "渐变填充") gives "2". An unknown label or text gives "".
QString MapLabelToQueryValue(const QString& Label, const QString& Text) {
    if (const Enumeration* e = enumerationOf(Label))
        for (const auto& [value, shownLabel] : e->values)
            if (Text == QStringView(shownLabel))
                return QString::fromUtf16(value);
    return {};
}

// "-.25" becomes "-0.25" and ".5" becomes "0.5"; "0.5" and "5." stay as they are.
QString FixLeadingDecimalPoint(const QString& Text) {
    if (Text.startsWith(u"-."))
        return u"-0."_s + Text.mid(2);
    if (Text.startsWith(u'.'))
        return u"0."_s + Text.mid(1);
    return Text;
}

QString SelectSame::GetShpInfoList(const draw::Shape& Shape) {
    if (Shape.IsNull())
        return {};
    // The active document is preferred; the shape's own document is used only when no document is
    // active.
    const draw::Document doc = CDRActiveDoc.IsNull() ? Shape.Document() : CDRActiveDoc;
    // The unit is set before any size is read, so the box rows are in millimetres.
    doc.SetUnit(draw::UnitMillimeter);
    Rows rows;
    // General rows, then the separator, then the kind's rows: BuildSelectQuery tells the type rows
    // apart by their place below the separator.
    generalRows(Shape, rows);
    rows.separator();
    typeRows(Shape, rows);
    return rows.text();
}

} // namespace qv
