// The element grid to and from a workbook: two procedures of the window that no command
// calls, kept with the window. Through the office backend (LibreOffice, or the in-memory
// model in tests).
#include "common/B_Picture_Base64.h"
#include "common/FlexGrid.h"
#include "host/OfficeAttach.h"
#include "vardata/EasyCopy.h"

#include <QFileInfo>

namespace qv::vardata {

namespace {
// Sheet columns: the row's number, the grid's columns 1 to 7, the template's serial.
constexpr int kSheetColumns = 9;
enum ElementCol { kPreview = 1, kName = 3, kBase64 = 6, kSize = 7 };
} // namespace

QString EasyCopy::SaveModlGridToExcel() {
    const draw::Document doc = Modl->ModlCDRDOC;
    if (doc.IsNull() || !doc.IsAlive() || doc.FullFileName().isEmpty())
        return {};
    const QFileInfo file(doc.FullFileName());
    const QString path = file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".xls");
    office::ExcelAppPtr app;
    GetExcelApp(app, false);
    if (!app)
        return {};
    const FlexGrid* g = Modl->GridModl;
    office::CellRows rows;
    for (int r = 1; r < g->Rows(); ++r) {
        std::vector<QVariant> row{QVariant(r)};
        for (int c = kPreview; c <= kSize; ++c)
            row.emplace_back(g->CellText(r, c));
        row.emplace_back(Modl->CurModlSN);
        rows.push_back(std::move(row));
    }
    const office::WorkbookPtr book = app->AddWorkbook();
    if (!rows.empty())
        book->ActiveSheet()->Range(1, 1, int(rows.size()), kSheetColumns)->SetValues(rows);
    book->SaveAs(path);
    book->Close();
    return path;
}

int EasyCopy::LoadModlGridFromExcel(const QString& path) {
    office::ExcelAppPtr app;
    GetExcelApp(app, false);
    if (!app)
        return -1;
    office::CellRows rows;
    try {
        const office::WorkbookPtr book = app->OpenWorkbookReadOnly(path);
        if (!book)
            return -1;
        rows = book->Worksheets(1)->UsedRange()->Values();
        book->Close();
    } catch (const std::exception&) {
        return -1;
    }
    if (rows.empty() || int(rows.front().size()) < kSheetColumns)
        return -1;
    FlexGrid* g = Modl->GridModl;
    QString folder = EasyCopyTemplate::WorkFolder();
    for (const auto& values : rows) {
        const int r = g->Rows();
        g->SetRows(r + 1);
        for (int c = kPreview; c <= kSize; ++c)
            g->SetCellText(r, c, values[size_t(c)].toString());
        g->SetCellLocked(r, kPreview, true);
        const QString name = g->CellText(r, kName);
        const QString base64 = g->CellText(r, kBase64).trimmed();
        if (!base64.isEmpty()) {
            const QString picture = Base64ToPictureFile(base64, folder, ElementPictureName(name, QString()));
            if (!picture.isEmpty()) {
                g->AddImage(name, QPixmap(picture));
                g->SetCellImage(r, kPreview, name);
            }
        }
    }
    RefreshCurrentEntry();
    return int(rows.size());
}

} // namespace qv::vardata
