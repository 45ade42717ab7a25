// The table-recognition result and the OCR answer with positions, as the service's JSON:
// each form read into cells and grid lines (lines ascending), every form built as a table
// of each kind, and the lines placed as texts in a rectangle.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "common/JsonValue.h"
#include "common/clsJson.h"
#include "host/A_CheckAppRun.h"
#include "tables/C_Table_Ocr.h"
#include "text/OcrPositionText.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    draw::Document& doc = fuzz::activeDocument();
    const quint8 choice = data[0];
    const QString text = fuzz::text(data + 1, size - 1);

    clsJson json;
    const JsonValue top = json.Parse(text);
    if (top.isMap()) {
        const JsonValue forms = top.toMap()->Item(QStringLiteral("forms"));
        if (forms.isList()) {
            for (const JsonValue& form : *forms.toList()) {
                QVector<CellBox> cells;
                RowLines rows;
                ColumnLines columns;
                try {
                    ParseOcrForm(form, cells, rows, columns, 96, 72);
                } catch (const std::runtime_error&) {
                    continue;
                }
                if (!std::is_sorted(rows.begin(), rows.end()) || !std::is_sorted(columns.begin(), columns.end()))
                    std::abort();
            }
        }
    }
    try {
        OcrJsonToCDRTables(text, choice & 1 ? 1 : 2);
    } catch (const std::exception&) {
    }
    IsOcrErrorAnswer(text);
    try {
        CreateOCRPositionText(text, 1 + (choice >> 1), 1 + (choice >> 4), 0, 100, 100, 0, choice & 2);
    } catch (const draw::HostError&) {
    }
    fuzz::clearPages(doc);
    return 0;
}
