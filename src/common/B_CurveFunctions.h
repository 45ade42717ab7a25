#pragma once
// The one-shot command that turns every text into curves (the selection's, or every
// page's when nothing is selected, PowerClip contents at any depth included), and small
// developer operations around curve data.
#include "automation/draw/Curve.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// The search for texts the command converts.
inline constexpr const char16_t* TextShapesQuery = u"@type='text:artistic' or @type='text:paragraph'";

// The command: one undo step "转曲"; the active page is active again afterwards. The
// notice "转曲完成！" follows a complete run; a run that failed part-way says so instead.
void ConvertTextToCurves();
// Converts what Query finds in Range (into groups), then recurses into the contents of
// every PowerClip held in Range.
void ConvertPowerClipTexts(const draw::ShapeRange& Range, const QString& Query);

// Developer operations: no command calls them.
qint32 HexTextToLong(const QString& Text);

} // namespace qv
