// Action rows as a stored template holds them (rows NUL apart, names TAB action lines),
// applied by the batch to one record's copy: texts, a rectangle, an ellipse and a
// group on the drawing host, with a record of texts, a number, an empty cell and a
// picture file.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "host/A_CheckAppRun.h"
#include "vardata/EasyCopyActions.h"
#include "vardata/ModlInfoStr.h"

#include <QImage>

using namespace qv;
using namespace qv::vardata;

namespace {

// Built once per process: a 6×4 picture saved in the scratch folder, then one cell for each column
// A to F (texts, a number, an empty QVariant in C, and the picture's path in D).
const ColumnTable& columns() {
    static const ColumnTable table = [] {
        const QString picture = fuzz::scratchFolder().filePath(QStringLiteral("record.png"));
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(picture);
        ColumnTable t;
        t[QStringLiteral("A")] = {QStringLiteral("张三 Zhang\n第二行")};
        t[QStringLiteral("B")] = {12.5};
        t[QStringLiteral("C")] = {QVariant()};
        t[QStringLiteral("D")] = {picture};
        t[QStringLiteral("E")] = {QStringLiteral("ABC-123")};
        t[QStringLiteral("F")] = {QStringLiteral("2")};
        return t;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceUi();
    draw::Document& doc = fuzz::document();
    // Set on every input, because the one document is shared across all inputs.
    doc.SetUnit(3);
    doc.SetReferencePoint(9);
    CDRActiveDoc = doc;
    QList<QPair<QString, QString>> rows;
    // Each row cut from the input becomes a (names, action) pair; nothing is checked here, so
    // malformed rows reach PrepareActionRows as they are.
    for (const QString& row : SectionRows(fuzz::text(data, size))) {
        const ModlActionRow r = SplitActionRow(row);
        rows.append({r.Names, r.Action});
    }
    // A HostError from making the shapes or applying the rows ends this input's work, but control
    // still reaches clearPages below.
    try {
        draw::Layer layer = doc.ActiveLayer();
        draw::ShapeRange copy;
        draw::Shape t = layer.CreateArtisticText(10, 10, QStringLiteral("姓名 XXX 编号 NNN"));
        t.SetName(QStringLiteral("T"));
        draw::Shape p = layer.CreateParagraphText(10, 80, 60, 50, QStringLiteral("段落 XXX\r第二段"));
        p.SetName(QStringLiteral("P"));
        draw::Shape r = layer.CreateRectangle(70, 60, 110, 20);
        r.SetName(QStringLiteral("R"));
        draw::Shape e = layer.CreateEllipse(120, 60, 150, 30);
        e.SetName(QStringLiteral("E"));
        // Two shapes grouped, so the copy holds a group named G as well as T, P, R and E.
        draw::ShapeRange pair;
        pair.Add(layer.CreateRectangle(10, 120, 20, 110));
        pair.Add(layer.CreateEllipse(25, 120, 35, 110));
        draw::Shape g = pair.Group();
        g.SetName(QStringLiteral("G"));
        copy.Add(t);
        copy.Add(p);
        copy.Add(r);
        copy.Add(e);
        copy.Add(g);
        // Empty placements: the rows run with no copy positions given.
        const QVector<CopyPlacement> placements;
        ActionContext ctx;
        ctx.Doc = doc;
        ctx.Columns = &columns();
        ctx.Placements = &placements;
        ctx.PictureFolder = fuzz::scratchFolder().path();
        ctx.Rows = PrepareActionRows(rows, doc.ActivePage());
        ApplyActionRows(ctx, 1, copy);
    } catch (const draw::HostError&) {
    }
    // Outside the try, so the shapes made for this input are removed even after a HostError, and
    // shapes do not pile up across inputs.
    fuzz::clearPages(doc);
    return 0;
}
