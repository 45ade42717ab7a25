/*
 * Fills the window registry by name. Two shell forms are entered as factories that make a new
 * window on each call, and door commands are entered as one-shot actions. Then each tool folder
 * enters its own windows through its registration function.
 */
#include "app/ProgramParts.h"

#include "codes/Registration.h"
#include "colour/Registration.h"
#include "common/B_CurveFunctions.h"
#include "common/B_GroupFunctions.h"
#include "host/CorelDrawVersionList.h"
#include "host/WindowRegistry.h"
#include "images/Registration.h"
#include "output/Registration.h"
#include "shapes/Registration.h"
#include "shell/EndWord.h"
#include "shell/HotKeyConfig.h"
#include "tables/Registration.h"
#include "text/Registration.h"
#include "vardata/Registration.h"

namespace qv {

void RegisterProgramParts() {
    RegisterFormFactory(QStringLiteral("HotKeyConfig"), [] { return new HotKeyConfig; });
    RegisterFormFactory(QStringLiteral("EndWord"), [] { return new EndWord; });
    RegisterDoorCommand(QStringLiteral("ConvertTextToCurves"), [] { ConvertTextToCurves(); });
    // The group command's argument follows the colon in the registered name, so each variant is a
    // command of its own that passes its fixed text to RunGroupCommand.
    RegisterDoorCommand(QStringLiteral("RunGroupCommand:相交群组"), [] { RunGroupCommand(QStringLiteral("相交群组")); });
    RegisterDoorCommand(QStringLiteral("RunGroupCommand:框选群组"), [] { RunGroupCommand(QStringLiteral("框选群组")); });

    RegisterDoorCommand(QStringLiteral("CorelDrawVersionList"), [] { ShowCorelDrawVersionList(false); });
    // The same version list under a second name; the ".Modal" entry passes true where the plain
    // one passes false.
    RegisterDoorCommand(QStringLiteral("CorelDrawVersionList.Modal"), [] { ShowCorelDrawVersionList(true); });

    // The tools of every folder, by name.
    RegisterColourTools();
    RegisterShapesTools();
    RegisterImagesTools();
    RegisterTextTools();
    RegisterTablesTools();
    RegisterCodesTools();
    RegisterVardataTools();
    RegisterOutputTools();
}

} // namespace qv
