/*
 * Walks every page of the active document, finds the artistic and paragraph texts on it (including
 * those inside groups), and rewrites each text run by run with its simplified Chinese form.
 */
#include "common/B_StrFunctions_Document.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"

namespace qv {

void ConvertDocumentToSimplified() {
    // Nothing is changed unless CheckAppRun(true) answers true.
    if (!CheckAppRun(true))
        return;
    const draw::Document doc = CDRActiveDoc;
    const QString query = QStringLiteral("@Type='text:artistic' or @type='text:paragraph'");
    // Pages are numbered from 1 through PageCount.
    for (int p = 1; p <= doc.PageCount(); ++p) {
        const draw::ShapeRange texts =
            doc.Pages(p).Shapes().All().FindShapes({.Recursive = true, .Query = query});
        for (const draw::Shape& shape : texts.items()) {
            const draw::TextRange story = shape.Text().Story();
            // The conversion keeps every text's length, so the runs keep their places.
            for (draw::TextRange run : story.Range(0, story.Length()).EnumRanges())
                run.SetText(ToSimplifiedChinese(run.Text()));
        }
    }
}

} // namespace qv
