#pragma once
// C_ConvertToCurves: every text of the active page, or of every page, converted to curves
// (PowerClip contents at any depth included; each page's shapes unlocked first), as the
// undo step "当前转曲" or "所有转曲", with the notice "共有" n " 个文本对象,并转曲" or
// "没有找到文本！". No command calls it: the text-to-curves command of the shell
// (B_CurveFunctions.h) does this work; the module stays for the text tools.
#include <QtGlobal>

namespace qv {

// AllPages false: the active page. Answers the number of texts converted (0 when
// CheckAppRun failed). A host failure ends the conversion; the group is closed and the
// count so far told.
qint32 ConvertTextsToCurves(bool AllPages);

} // namespace qv
