#include "common/B_CurveFunctions.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"

namespace qv {

using namespace Qt::StringLiterals;

namespace {

constexpr const char16_t* PowerClipHoldersQuery = u"!@com.powerclip.IsNull";

// Said instead of the success notice when the conversion stopped part-way.
constexpr const char16_t* StoppedNotice = u"转曲中途出错，已停止，部分文字未转曲。";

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

qint32 HexTextToLong(const QString& Text) {
    bool ok = false;
    const quint64 v = Text.trimmed().toULongLong(&ok, 16);
    return ok ? qint32(quint32(v)) : 0;
}

} // namespace qv
