#include "output/OfficeToPdf.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"
#include "host/OfficeAttach.h"

#include <QFileInfo>

namespace qv {

bool OfficeFileToPdf(const QString& path, const QString& pdf) {
    office::OfficeSuite* suite = ToolsOfficeSuite();
    if (!suite || !QFileInfo(path).isFile())
        return false;
    try {
        return suite->ConvertToPdf(path, pdf) && QFileInfo(pdf).size() > 0;
    } catch (const AutomationError&) {
        return false;
    }
}

} // namespace qv
