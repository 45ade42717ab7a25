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
// Brings the first selected curve to 10 mm wide (proportions kept), its left and bottom
// edges to 10 mm, without outline, and builds its source text; one undo step "GetCurStr".
// A first selected shape that is not a curve is left as it is.
void MakeCurveSourceText();
// `Name` = the node text of the first selected curve as source lines: one line while the
// text fits in 200 characters, otherwise one line per 200 characters, each ending in CR LF,
// the later ones appending to `Name`. "" for an empty name, an empty selection or a first
// selected shape that is not a curve.
QString CurveToSourceText(const QString& Name);
// "<last node index>:" then per element of GetCurveInfo "X,Y,Code" joined by "|": X and Y in
// the host's internal unit (tenth microns), Code = Flags + 1024 × NodeType + 256 ×
// ElementType, each a whole number in upper-case hexadecimal (negative ones as 32-bit two's
// complement). Throws std::out_of_range for a position beyond 32 bits.
QString GetCurveNodeText(const draw::Curve& Curve);

} // namespace qv
