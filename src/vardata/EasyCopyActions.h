#pragma once
// Applying a template's action rows to one record's copy: variable texts, pictures, QR
// and bar codes, document objects, and size, position and angle changes. The batch
// prepares the rows once per run (PrepareActionRows) and applies them per record.
// Formats of the lines: docs/vardata-formats.md; decisions: docs/vardata-batch.md.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "vardata/CopyPlacement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace qv {
class clsQRCode;
}

namespace qv::vardata {

// Column letter → the column's values as the sheet gives them, record 1 first.
using ColumnTable = QHash<QString, QVector<QVariant>>;

// A record value as text: "" for an empty cell, a number in the shortest form with at
// most 15 significant digits, a text as it is.
QString CellValueText(const QVariant& value);
// True with the number for a number, or a text that reads as one (blanks around allowed).
bool CellValueNumber(const QVariant& value, double& number);

// One action row as the batch applies it.
struct PreparedActionRow {
    QStringList Names;  // element names
    QStringList Lines;  // action lines
    // Each line's type word and fields, read once for every record.
    QStringList Types;
    QList<QStringList> Fields;
    // The candidates of a row whose action cell begins with a "CDR对象" line.
    bool HasCandidates = false;
    draw::ShapeRange Candidates;
};

// Splits the action grid's rows (names, action cell) and builds each document-object
// row's candidate list from the StaticIDs of its line, found on `page` (recursively;
// an id that finds nothing is skipped).
QVector<PreparedActionRow> PrepareActionRows(const QList<QPair<QString, QString>>& rows, const draw::Page& page);

struct ActionContext {
    draw::Document Doc;
    const ColumnTable* Columns = nullptr;
    QVector<PreparedActionRow> Rows;
    // The position action's fallback reference while NoLayout is set.
    draw::ShapeRange TemplateRange;
    bool NoLayout = false;
    const QVector<CopyPlacement>* Placements = nullptr;
    // Relative picture paths are taken against this folder (the workbook's).
    QString PictureFolder;
    // Records (from 1) whose QR or bar code could not be drawn, in order.
    QList<int> CodeFailures;

    ActionContext();
    ~ActionContext();
    clsQRCode& QR();

private:
    std::unique_ptr<clsQRCode> m_qr;
};

enum class ActionOutcome { Done, EndRun };

// Applies every row, in order, to the copy of record `record` (from 1). New shapes join
// `copy`. EndRun after a message that ends the whole run (a missing data column, a text
// action on a shape that is no text, the missing shapes of a two-shape size action).
// Host failures pass to the caller.
ActionOutcome ApplyActionRows(ActionContext& ctx, int record, draw::ShapeRange& copy);

} // namespace qv::vardata
