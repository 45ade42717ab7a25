/*
 * Registers one factory for each of five output forms under that form's FormName, so the host can
 * create any of them by that name; each call of a factory constructs a new instance.
 */
#include "output/Registration.h"

#include "host/WindowRegistry.h"
#include "output/CalendarPlan.h"
#include "output/CalendarPlanInfo.h"
#include "output/OutputWork.h"
#include "output/PrintManagement.h"
#include "output/SQLMain.h"

namespace qv {

void RegisterOutputTools() {
    RegisterFormFactory(QString::fromUtf16(PrintManagement::FormName), [] { return new PrintManagement; });
    RegisterFormFactory(QString::fromUtf16(OutputWork::FormName), [] { return new OutputWork; });
    // No door opens the order-database browser yet; by name, one can.
    RegisterFormFactory(QString::fromUtf16(SQLMain::FormName), [] { return new SQLMain; });
    RegisterFormFactory(QString::fromUtf16(CalendarPlanInfo::FormName), [] { return new CalendarPlanInfo; });
    RegisterFormFactory(QString::fromUtf16(CalendarPlan::FormName), [] { return new CalendarPlan; });
}

} // namespace qv
