#pragma once
// The export run of the export window's 导出 button: the preview export (every shape of
// the selection, or of every page when nothing is selected, written under its size in
// centimetres and listed in the preview list) and the order export (the shapes taken for
// an order, written under the order line and the size in millimetres).
//
// Both hold the Alt key as the way out, read before each shape. A failure stops the run:
// the files written stay, the command group is ended, and the user is told at which
// shape it stopped.
#include "output/C_ArtworkExport.h"
#include "output/ExportProgress.h"

#include <QString>
#include <vector>

namespace qv {

class PreviewList;

struct ExportRunRequest {
    ArtworkExportSettings Settings;
    QString OutputPath;  // OutputPath's text: the dated folder goes below it
    QString OuputType;   // the type box's text
    QString ScaleText;   // TextScalePara's text; 0 counts as 1
    QString PicName;     // the preview name prefix
    QString CurFileName; // the order frame's document name
};

// One line of the order pictures as the order export reads it.
struct OrderExportLine {
    QString Key; // the shape's StaticID, or a dropped file's path
    double Width = 0, Height = 0; // millimetres
    bool IsShape = true;
};

struct ExportRunResult {
    bool Started = false; // the run got past its checks (folder, document)
    int Exported = 0;     // files written
    QString Folder;       // the dated folder
    QString Failure;      // what stopped it ("" when it ran through or was left with Alt)
};

// The scale of the text: its number, 1 for 0.
double ExportScale(const QString& ScaleText);

// The preview export into List. REQUIRES nothing: it attaches itself (CheckAppRun).
ExportRunResult RunPreviewExport(const ExportRunRequest& Request, PreviewList& List,
                                 const ExportProgress& Progress = {});
// The order export of Lines from CDRActiveDoc's active page; nothing without a working
// document. Lines that are not shapes, and shapes no longer on the page, are passed over.
ExportRunResult RunOrderExport(const ExportRunRequest& Request, const std::vector<OrderExportLine>& Lines,
                               const ExportProgress& Progress = {});

} // namespace qv
