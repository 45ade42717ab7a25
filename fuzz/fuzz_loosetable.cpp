// Tables read from loose shapes: the bytes lay out rectangles, ellipses, texts, lines
// and groups on the host's page (six bytes a shape, after six of tolerances, sorting and
// reading order); the reader's cells and lines must be those of the plain reader that
// asks the host a query for every cell, bit for bit.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "host/A_CheckAppRun.h"
#include "tables/C_Table.h"
#include "TableReference.h"

#include <bit>
#include <cstdlib>

using namespace qv;

namespace {

// Compares bit patterns, not values, so 0.0 and -0.0 count as different and a NaN matches only a
// NaN with the same bits; the two readers must agree exactly, not just numerically.
bool sameBits(double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); }

// Small offsets that put an edge just beside another: where the query's fuzzy
// comparison and the rounding of its numbers decide.
double nudge(quint8 b) {
    // Four of the fourteen entries are zero, so about two records in seven keep their edges on the
    // half-unit grid; for example b = 18 gives 18 % 14 = 4, which is 1e-10.
    static const double offsets[] = {0, 0, 0, 0, 1e-10, -1e-10, 1e-9, -1e-9, 2e-9, 1e-7, -1e-7, 0.01, -0.01, 1e-12};
    return offsets[b % std::size(offsets)];
}

// Aborting is how a mismatch is reported to the fuzzer as a crash.
void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The six leading bytes choose the four tolerances, the sort and the reading order, so shorter
    // inputs are skipped.
    if (size < 6)
        return 0;
    draw::Document& doc = fuzz::document();
    doc.SetUnit(3);
    CDRApp = doc.Application();
    CDRActiveDoc = doc;
    static const double tols[] = {0, 0, 0, 0.5, 1.25, -0.1};
    // data[0..3] pick the left, right, top and bottom tolerances; half of the six entries are
    // zero, and data[0] = 9 gives 9 % 6 = 3, which is 0.5.
    const double tl = tols[data[0] % 6], tr = tols[data[1] % 6], tt = tols[data[2] % 6], tb = tols[data[3] % 6];
    const QString sort = data[4] & 1 ? QStringLiteral("none") : QStringLiteral("ShellSort");
    // Values below 128 always give order 1; higher ones give 0 to 7, so data[5] = 200 gives 0.
    const qint32 order = data[5] < 128 ? 1 : data[5] % 8;

    draw::Layer layer = doc.ActiveLayer();
    static const QString texts[] = {QStringLiteral("甲"), QStringLiteral("B2"), QString(), QStringLiteral("x\ry")};
    QList<draw::Shape> made;
    // A trailing partial record is ignored. Grouping replaces two kept shapes with one, so the
    // 64-shape cap does not stop the loop from reading more records.
    for (size_t at = 6; at + 6 <= size && made.size() < 64; at += 6) {
        const quint8* s = data + at;
        // Corners lie on half units: x0 and y0 run from 0 to 39.5 and the size from 0 to 11.5, so
        // zero-width or zero-height shapes occur. s[1] = 81 gives 0.5.
        const double x0 = (s[1] % 80) * 0.5 + nudge(s[5]), y0 = (s[2] % 80) * 0.5;
        const double x1 = x0 + (s[3] % 24) * 0.5, y1 = y0 + (s[4] % 24) * 0.5 + nudge(s[5] >> 4);
        draw::Shape shape;
        try {
            switch (s[0] % 6) {
            case 0: shape = layer.CreateRectangle(x0, y1, x1, y0); break;
            case 1: shape = layer.CreateEllipse(x0, y1, x1, y0); break;
            case 2: shape = layer.CreateParagraphText(x0, y1, x1, y0, texts[s[5] % 4]); break;
            case 3: shape = layer.CreateArtisticText(x0, y0, texts[s[5] % 4]); break;
            case 4: shape = layer.CreateLineSegment(x0, y0, x1, y1); break;
            default:
                // With fewer than two kept shapes, no group is made; the shape stays null and
                // nothing is added.
                if (made.size() >= 2) {
                    shape = draw::ShapeRange({made[made.size() - 2], made.last()}).Group();
                    // The two members are dropped so they are not grouped again; the group itself
                    // is appended below.
                    made.removeLast();
                    made.removeLast();
                }
                break;
            }
        } catch (const draw::HostError&) {
        }
        if (!shape.IsNull())
            made << shape;
    }

    const draw::ShapeRange all = layer.Shapes().All();
    // Each reader gets its own clone of the same shapes, and the two counts are compared
    // afterwards.
    draw::ShapeRange plain = all.Clone(), fast = all.Clone();
    QVector<CellBox> cells, wantCells;
    RowLines rows, wantRows;
    ColumnLines cols, wantCols;
    bool want = false, got = false;
    try {
        // The reference runs first. A HostError from either reader skips the comparison but still
        // clears the pages.
        want = test::referenceReadGrid(plain, wantCells, wantRows, wantCols, sort, order, tl, tr, tt, tb);
        got = ReadGridFromShapes(fast, cells, rows, cols, sort, order, tl, tr, tt, tb);
    } catch (const draw::HostError&) {
        fuzz::clearPages(doc);
        return 0;
    }
    check(got == want && fast.Count() == plain.Count());
    if (got) {
        check(cells.size() == wantCells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const CellBox &a = cells[i], &b = wantCells[i];
            // The member pointers cover the four edges and the four line values, all doubles
            // compared bit for bit.
            for (const auto side : {&CellBox::LeftX, &CellBox::RightX, &CellBox::TopY, &CellBox::BottomY,
                                    &CellBox::LeftLine, &CellBox::RightLine, &CellBox::TopLine, &CellBox::BottomLine})
                check(sameBits(a.*side, b.*side));
            check(a.StartRow == b.StartRow && a.EndRow == b.EndRow && a.StartColumn == b.StartColumn &&
                  a.EndColumn == b.EndColumn && a.CellText == b.CellText);
        }
        for (const auto& [lines, wanted] : {std::pair{&rows, &wantRows}, std::pair{&cols, &wantCols}}) {
            check(lines->size() == wanted->size());
            for (qsizetype i = 0; i < lines->size(); ++i)
                check(sameBits((*lines)[i], (*wanted)[i]));
        }
    }
    fuzz::clearPages(doc);
    return 0;
}
