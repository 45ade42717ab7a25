#include "output/OfficeToPdf.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"

#include <QFileInfo>

namespace qv {

bool OfficeFileToPdf(const QString& path, const QString& pdf) {
    office::OfficeSuite* suite = office::CurrentSuite();
    if (!suite || !QFileInfo(path).isFile())
        return false;
    try {
        return suite->ConvertToPdf(path, pdf) && QFileInfo(pdf).size() > 0;
    } catch (const AutomationError&) {
        return false;
    }
}

} // namespace qv
