/*
 * Converts every text shape on the active page, or on all pages, to curves, including texts nested
 * in PowerClips at any depth, and returns and shows how many there were. ConvertTextsToCurves
 * walks the chosen page indexes and unlocks each page's shapes. It then passes all of them to
 * ConvertCounting, which converts the found texts in one call and recurses into the contents of
 * each PowerClip holder. Everything runs inside one command group, which is ended even after a
 * host failure.
 */
#include "text/C_ConvertToCurves.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "common/B_CurveFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The texts of Range and, at any depth, of the PowerClips it holds, converted; answers
// their number.
qint32 ConvertCounting(const draw::ShapeRange& Range) {
    const draw::ShapeRange texts =
        Range.FindShapes({.Recursive = true, .Query = QString::fromUtf16(TextShapesQuery)});
    // The count is taken before the conversion, because converted texts are no longer texts.
    qint32 n = texts.Count();
    if (n > 0) texts.ConvertToCurves();
    // Holders are the shapes whose PowerClip is not null; each one's contents are searched again,
    // so a page with 2 texts and one PowerClip holding 3 texts answers 5.
    const draw::ShapeRange holders = Range.FindShapes({.Recursive = true, .Query = u"!@com.powerclip.IsNull"_s});
    for (const draw::Shape& holder : holders.items()) n += ConvertCounting(holder.PowerClip().Shapes().All());
    return n;
}

} // namespace

qint32 ConvertTextsToCurves(bool AllPages) {
    if (!CheckAppRun(true)) return 0;
    const draw::Document doc = CDRActiveDoc;
    qint32 count = 0;
    {
        CDRCommandGroup group(AllPages ? u"所有转曲"_s : u"当前转曲"_s);
        try {
            const int active = doc.ActivePage().Index();
            // Pages are 1-based: AllPages runs from 1 to PageCount, otherwise the loop runs once,
            // over the active page.
            const int first = AllPages ? 1 : active, last = AllPages ? doc.PageCount() : active;
            for (int i = first; i <= last; ++i) {
                const draw::Page page = doc.Pages(i);
                page.UnlockAllShapes();
                count += ConvertCounting(page.Shapes().All());
            }
        } catch (const std::exception&) {
            // The texts converted so far are told.
        }
        // Ending the group has its own try, so the undo step is closed after a failed conversion
        // and a failing End still lets the message appear.
        try {
            group.End();
        } catch (const std::exception&) {
        }
    }
    ShowInfoMessage(count > 0 ? u"共有"_s + QString::number(count) + u" 个文本对象,并转曲"_s : u"没有找到文本！"_s, 2);
    return count;
}

} // namespace qv
