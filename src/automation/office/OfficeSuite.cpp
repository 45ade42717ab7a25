#include "automation/office/OfficeSuite.h"

#include "automation/office/OfficeError.h"


namespace qv::office {

namespace {
// Never destroyed by the exit handlers: UNO's runtime ends there too, in an order of its own,
// and a suite released after it released its connection into a runtime already gone. The
// program's own end uninstalls the suite while the runtime lives; a process that ends
// without reaching it (exit() from inside the event loop when the X server goes) leaves the
// suite, with its handles, to go with the process.
std::unique_ptr<OfficeSuite>& installed() {
    static auto* suite = new std::unique_ptr<OfficeSuite>();
    return *suite;
}

QString joinFullName(const QString& path, const QString& name) {
    return path.isEmpty() ? name : path + u'/' + name;
}
} // namespace

QString NoOfficeSuiteText() {
    return QStringLiteral("没有找到办公软件 LibreOffice，请先安装 LibreOffice（电子表格 libreoffice-calc，"
                          "文字处理 libreoffice-writer）。");
}

OfficeSuite* CurrentSuite() { return installed().get(); }

std::unique_ptr<OfficeSuite> SetSuite(std::unique_ptr<OfficeSuite> suite) {
    std::swap(installed(), suite);
    return suite;
}

QString Workbook::FullName() const { return joinFullName(Path(), Name()); }

QString WordDocument::FullName() const { return joinFullName(Path(), Name()); }

QString Presentation::FullName() const { return joinFullName(Path(), Name()); }

WorkbookPtr ExcelApp::Workbooks(const QString& name) const {
    for (const WorkbookPtr& book : Workbooks())
        if (book->Name() == name)
            return book;
    throw OfficeError(QStringLiteral("没有打开名为“%1”的工作簿").arg(name));
}

WorksheetPtr ExcelApp::ActiveSheet() const {
    const WorkbookPtr book = ActiveWorkbook();
    return book ? book->ActiveSheet() : nullptr;
}

} // namespace qv::office
