#pragma once
// What the preview, the EMF file and the JPEG file draw of a chart, in one place: the pie
// of a sector and the layout rectangle of its label in a W × W picture (y down), and the
// label's lines as the preview lays them out.
#include "colour/C_ChartAPI.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

class QPainter;

namespace qv {

// The square the sector's pie is inscribed in: side W × RadiusRatio about the centre,
// at most 2^20 pixels either way (a larger pie covers the same wedge of the picture).
QRectF SectorPieBox(qint32 W, const SectorInfo &Sector);

// The rectangle the label is laid out in: the label box's Left and Top as its corner,
// its Right and Bottom values as width and height.
QRectF SectorLabelLayout(qint32 W, const SectorInfo &Sector);

// The sector's start within one turn and its sweep at most one turn either way: the same
// sector, with no angle too large for the arc arithmetic of the painter or the EMF.
struct SectorArc {
    double Start;
    double Sweep;
};
SectorArc SectorAngles(const SectorInfo &Sector);

// The labels' font: "宋体" at 10 pixels, regular.
QFont ChartLabelFont();

// Fills the sector's pie (nothing for a sweep of 0).
void FillSectorPie(QPainter &Painter, qint32 W, const SectorInfo &Sector);
// Draws the sector's label in black, wrapped and clipped as the preview shows it.
void DrawSectorLabel(QPainter &Painter, qint32 W, const SectorInfo &Sector);

// One laid-out line of a label: its text, where its baseline starts, and the advance of
// each UTF-16 unit in whole pixels (their sum reaches where the layout puts the next).
struct LabelLine {
    QString Text;
    QPoint Origin;
    QList<qint32> Advances;
};
// The lines of the sector's label, wrapped at the layout rectangle's width as the
// preview wraps them.
QList<LabelLine> SectorLabelLines(qint32 W, const SectorInfo &Sector);

} // namespace qv
