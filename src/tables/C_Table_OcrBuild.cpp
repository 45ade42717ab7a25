// Every form of a table-recognition result built as a drawing table or a workbook.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "common/JsonValue.h"
#include "common/clsJson.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/ProgramFolder.h"
#include "tables/C_Table_Ocr.h"

#include <QDir>

#include <stdexcept>

namespace qv {

namespace {

// The result's forms; null unless the top value is an object whose "forms" is an array.
std::shared_ptr<JsonList> ResultForms(const QString& JsonText) {
    clsJson json;
    const auto top = json.Parse(JsonText).toMap();
    if (!top)
        return nullptr;
    std::shared_ptr<JsonList> forms;
    // The last "forms" member read decides, as the keys are walked in order.
    for (const auto& [key, value] : *top)
        if (key == QLatin1String("forms"))
            forms = value.toList();
    return forms;
}

// One form read by ParseOcrForm, its header and footer apart.
struct OcrForm {
    QVector<CellBox> Cells;
    RowLines Rows;
    ColumnLines Columns;
    QString Header;
    QString Footer;

    explicit OcrForm(const JsonValue& form) {
        const QString texts = ParseOcrForm(form, Cells, Rows, Columns);
        const qsizetype nul = texts.indexOf(QChar(u'\0'));
        if (nul < 0)
            return;
        Header = texts.left(nul);
        Footer = texts.mid(nul + 1);
    }
};

void PlaceCaption(const draw::Layer& layer, double left, double baseline, const QString& text) {
    layer.CreateArtisticText(left, baseline, text, 0, -1, QStringLiteral("黑体"), 12, -2, -2, 0, 1);
}

} // namespace

void OcrJsonToCDRTables(const QString& JsonText, qint32 Kind) {
    const auto forms = ResultForms(JsonText);
    if (!forms)
        return;
    for (const JsonValue& json : *forms) {
        const OcrForm form(json);
        draw::ShapeRange table;
        bool made = false;
        if (Kind == 1)
            made = CreateStandardTable(form.Cells, form.Rows, form.Columns, true, table);
        else if (Kind == 2)
            made = CreateLineTable(form.Cells, form.Rows, form.Columns, true, true, table);
        if (!made || table.Count() == 0)
            continue;
        CDRCommandGroup group(QStringLiteral("创建表头表尾"));
        const draw::Layer layer = CDRActiveDoc.ActiveLayer();
        const double left = table.LeftX();
        if (!form.Header.isEmpty())
            PlaceCaption(layer, left, table.TopY(), form.Header);
        if (!form.Footer.isEmpty())
            PlaceCaption(layer, left, table.BottomY(), form.Footer);
    }
}

QString OcrJsonToExcelFiles(const QString& JsonText, FlexGrid* Grid, QString& Folder) {
    const auto forms = ResultForms(JsonText);
    if (!forms || !Grid)
        return {};
    if (Folder.isEmpty())
        Folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Table));
    QDir().mkpath(Folder);
    QStringList paths;
    for (const JsonValue& json : *forms) {
        const OcrForm form(json);
        FillGridFromCells(form.Cells, form.Rows, form.Columns, Grid);
        if (!form.Header.isEmpty())
            Grid->SetCellText(0, 1, form.Header);
        if (!form.Footer.isEmpty()) {
            Grid->SetRows(Grid->Rows() + 1);
            Grid->SetCellText(Grid->Rows() - 1, 1, form.Footer);
        }
        // Forms of one result are written within one second: NewWorkbookPath numbers a
        // name already taken instead of replacing the earlier form's workbook.
        const QString path = NewWorkbookPath(Folder, GetTimeString());
        if (!WriteGridWorkbook(Grid, path))
            throw std::runtime_error("无法写入工作簿：" + path.toStdString());
        paths.append(QDir::toNativeSeparators(path));
    }
    return paths.join(QStringLiteral("\r\n"));
}

} // namespace qv
