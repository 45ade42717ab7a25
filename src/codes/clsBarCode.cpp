/*
 * Checks every character of the upper-cased text before drawing anything, then draws nine elements
 * per character as rectangles on the active layer and groups them; a host failure deletes what was
 * drawn and rethrows.
 */
#include "codes/clsBarCode.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Units.h"
#include "codes/BarCodeTables.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

draw::Shape clsBarCode::MakeBC() const {
    CDRActiveDoc.SetUnit(draw::UnitMillimeter);
    const QString text = m_text.toUpper();
    // "*" is refused because it is added as the start and stop character.
    for (QChar ch : text)
        if (ch == u'*' || !Code39Elements(ch.unicode())) {
            platform::ui().MsgBox(u"字符无效"_s, platform::vbOKOnly);
            return {};
        }

    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    draw::ShapeRange bars;
    try {
        double x = 0;
        for (QChar ch : u'*' + text + u'*') {
            const char* elements = Code39Elements(ch.unicode());
            for (int k = 0; k < 9; ++k) {
                // Even k are bars and odd k are spaces: a '1' widens a bar from 1 to 3 and a space
                // from 2 to 4.
                const double w = elements[k] == '1' ? (k % 2 ? 4 : 3) : (k % 2 ? 2 : 1);
                if (k % 2 == 0) {
                    const draw::Shape bar = layer.CreateRectangle(x, 2, x + w, 1);
                    // Added before filling, so a failing fill still has it deleted below.
                    bars.Add(bar);
                    bar.Fill().ApplyUniformFill(black);
                    bar.Outline().SetNoOutline();
                }
                x += w;
            }
            x += 2;
        }
        const draw::Shape group = bars.Group();
        try {
            group.SetSize(20, 5);
            group.SetPosition(0, 0);
            group.SetName(m_text);
        } catch (...) {
            group.Delete();
            throw;
        }
        return group;
    } catch (...) {
        try {
            // A failure while deleting is swallowed so that the original exception is the one
            // rethrown.
            bars.Delete();
        } catch (const draw::HostError&) {
        }
        throw;
    }
}

} // namespace qv
