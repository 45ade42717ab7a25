#include "tables/Registration.h"

#include "host/WindowRegistry.h"
#include "tables/TableDeal.h"

namespace qv {

void RegisterTablesTools() {
    // Icon 7 and hot key 18 open it by name.
    RegisterFormFactory(QString::fromUtf16(TableDeal::FormName), [] { return new TableDeal; });
}

} // namespace qv
