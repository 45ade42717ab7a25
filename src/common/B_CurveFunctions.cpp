#include "common/B_CurveFunctions.h"

#include "automation/draw/Document.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Units.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

constexpr const char16_t* PowerClipHoldersQuery = u"!@com.powerclip.IsNull";

// Said instead of the success notice when the conversion stopped part-way.
constexpr const char16_t* StoppedNotice = u"转曲中途出错，已停止，部分文字未转曲。";

// Source lines stay below the length the old editors accepted.
constexpr qsizetype SourcePieceLength = 200;

// The whole number nearest to Value (halves to even) in upper-case hexadecimal, a negative
// one as its 32-bit two's complement, as the old runtime's Hex wrote numbers.
QString hex32(double Value) {
    const double whole = std::nearbyint(Value);
    if (!(whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max()))
        throw std::out_of_range("数字超出32位范围");
    return QString::number(quint32(qint32(whole)), 16).toUpper();
}

} // namespace

void ConvertPowerClipTexts(const draw::ShapeRange& Range, const QString& Query) {
    const draw::ShapeRange texts = Range.FindShapes({.Recursive = true, .Query = Query});
    if (texts.Count() > 0) texts.ConvertToCurves();
    const draw::ShapeRange holders =
        Range.FindShapes({.Recursive = true, .Query = QString::fromUtf16(PowerClipHoldersQuery)});
    for (const draw::Shape& holder : holders.items())
        ConvertPowerClipTexts(holder.PowerClip().Shapes().All(), Query);
}

void ConvertTextToCurves() {
    if (!CheckAppRun(true)) return;
    const QString query = QString::fromUtf16(TextShapesQuery);
    const draw::Document doc = CDRActiveDoc;
    int activeIndex = 0;
    bool failed = false;
    try {
        activeIndex = doc.ActivePage().Index();
        draw::ShapeRange range = CDRApp.ActiveSelectionRange();
        const bool noSelection = range.Count() == 0;
        const int first = noSelection ? 1 : activeIndex;
        const int last = noSelection ? doc.PageCount() : activeIndex;
        BeginCDRCommandGroup(u"转曲"_s);
        for (int i = first; i <= last; ++i) {
            doc.Pages(i).Activate();
            draw::ShapeRange texts = CDRApp.CreateShapeRange();
            if (noSelection) range = doc.ActivePage().Shapes().All();
            texts.AddRange(range.FindShapes({.Recursive = true, .Query = query}));
            if (texts.Count() > 0) texts.ConvertToCurves();
            ConvertPowerClipTexts(range, query);
        }
    } catch (const std::exception&) {
        failed = true;
    }
    // The closing steps run whatever happened above.
    try {
        if (activeIndex > 0) doc.Pages(activeIndex).Activate();
    } catch (const std::exception&) {
        failed = true;
    }
    try {
        EndCDRCommandGroup();
    } catch (const std::exception&) {
        failed = true;
    }
    ShowInfoMessage(failed ? QString::fromUtf16(StoppedNotice) : u"转曲完成！"_s, 1);
}

QString GetCurveNodeText(const draw::Curve& Curve) {
    const QList<draw::CurveElement> nodes = Curve.GetCurveInfo();
    // The host's internal unit keeps the text in whole numbers without losing detail; the
    // document's own unit (millimetres in a command) would round every node to whole units.
    const draw::Document doc = CDRActiveDoc;
    QStringList items;
    items.reserve(nodes.size());
    for (const draw::CurveElement& e : nodes)
        items << hex32(doc.ToUnits(e.PositionX, draw::UnitTenthMicron)) + u',' +
                     hex32(doc.ToUnits(e.PositionY, draw::UnitTenthMicron)) + u',' +
                     hex32(e.Flags + 1024 * e.NodeType + 256 * e.ElementType);
    return QString::number(nodes.size() - 1) + u':' + items.join(u'|');
}

QString CurveToSourceText(const QString& Name) {
    if (Name.isEmpty()) return {};
    const draw::Shape first = CDRActiveDoc.SelectionRange().FirstShape();
    if (first.IsNull()) return {};
    const draw::Curve curve = first.Curve();
    if (curve.IsNull()) return {};
    const QString text = GetCurveNodeText(curve);
    const QString head = Name + u'=';
    if (text.size() <= SourcePieceLength) return head + u'"' + text + u'"';
    QString out = head + u'"' + text.left(SourcePieceLength) + u"\"\r\n"_s;
    for (qsizetype at = SourcePieceLength; at < text.size(); at += SourcePieceLength)
        out += head + Name + u" & \""_s + text.mid(at, SourcePieceLength) + u"\"\r\n"_s;
    return out;
}

void MakeCurveSourceText() {
    if (!CheckAppRun(true)) return;
    CDRCommandGroup group(u"GetCurStr"_s);
    const draw::Shape shape = CDRActiveDoc.SelectionRange().FirstShape();
    // Sizing a shape whose text cannot be made would only spoil it.
    if (!shape.IsNull() && !shape.Curve().IsNull()) {
        double width = 0, height = 0;
        shape.GetSize(width, height);
        shape.SetSize(10, 10 * height / width);
        shape.SetLeftX(10);
        shape.SetBottomY(10);
        shape.Outline().SetNoOutline();
        CurveToSourceText(u"GetAllCMDBt"_s);
    }
    group.End();
}

qint32 HexTextToLong(const QString& Text) {
    bool ok = false;
    const quint64 v = Text.trimmed().toULongLong(&ok, 16);
    return ok ? qint32(quint32(v)) : 0;
}

} // namespace qv
