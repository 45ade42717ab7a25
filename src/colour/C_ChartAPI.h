#pragma once
// Pie and rose charts: the sector record and the stored chart string, the picture side
// (preview, label boxes, hit test, moving and shuffling sectors, EMF and JPEG files) and
// the document side (the chart's shapes made, updated, collected and hit-tested).
//
// Angles are degrees from the 3 o'clock direction, clockwise in the preview (y down).
// In the document (y up) the pies are ellipses whose start and end angles the host runs
// clockwise and whose rotation it runs counter-clockwise: a pie made with the angles
// Start .. Start + Sweep covers what a pie with the angles 360 .. Sweep turned by -Start
// covers, the one convention under which creating and updating draw the same chart.
//
// The chart string: records separated by two NULs, a sector's fields by one NUL:
// kind word ("PieChart" / "CoxComb"), layout word ("Radios" / "Horizon"), then per
// sector Id, StartAngle, SweepAngle, Text, LabelId, RadiusRatio (numbers as the general
// text of a single, SingleToText). Every pie of a chart carries the whole string in its
// property "Quorvilla-PieChartStr", index 1.
//
// Shapes are looked up by StaticID on the document's active page, inside groups too, as
// the host's recursive FindShape finds them; one walk of the page serves all the sectors
// of one call.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace qv {

struct SectorInfo {
    float StartAngle = 0;
    float SweepAngle = 0;
    QString Text;
    qint32 Color = 0; // window colour 0x00BBGGRR
    QString Id;       // provisional 21 digits, then the pie's StaticID
    QString LabelId;  // "" until the chart exists, then the label's StaticID
    float RadiusRatio = 0;
};
// In drawing order, clockwise.
using SectorList = QList<SectorInfo>;

inline constexpr qint32 PieChartKind = 0;
inline constexpr qint32 CoxCombKind = 1;
// The shape property that holds a chart's string.
inline constexpr const char16_t *ChartPropertyName = u"Quorvilla-PieChartStr";
// The description in the header of a chart's EMF file.
inline constexpr const char16_t *ChartFileDescription = u"QuorvillaPieChart";

// ---- model ---------------------------------------------------------------------------

// A provisional sector id: GetTimeString and 7 random digits.
QString NewSectorId();

// Sweep and radius rules. Totals of 0 give 0 (a chart without weight draws nothing).
// Pie: 360 × Weight / Sum; rose: 360 / N, and Weight / Max as the radius ratio.
float PieSweep(float Weight, float Sum);
float RoseSweep(qint32 N);
float RoseRatio(float Weight, float Max);

// Start angles as running single-precision sums from 0, in list order.
void RunningStartAngles(SectorList &Sectors);

// Id, StartAngle, SweepAngle, Text, LabelId, RadiusRatio joined by single NULs.
QString SectorToString(const SectorInfo &Sector);
// The kind word, two NULs and the layout word.
QString ChartStringHead(bool Rose, bool Radial);
// The whole string: the head, then two NULs and SectorToString per sector.
QString ChartString(const SectorList &Sectors, bool Rose, bool Radial);

// The chart string read back by fields. After the two words each sector record is
// exactly six fields, followed by the empty field of the separator (none after the
// last), so a sector with an empty text or label id reads back whole. Id loses the
// blanks before it and RadiusRatio those after it (the stored record was trimmed).
// A kind or layout word other than the four known ones reads as pie and horizontal.
// Throws std::invalid_argument for a string whose sector part does not divide into
// records of six fields or whose numbers are no numbers.
struct ParsedChart {
    qint32 Kind = PieChartKind;
    bool Radial = false;
    SectorList Sectors; // colours not read
};
ParsedChart SplitChartString(const QString &Chart);

// Stores Chart in the property of every pie that its sector records name and that exists
// on Doc's active page; missing pies are skipped silently.
void SaveChartString(const draw::Document &Doc, const QString &Chart);

// False, with every output untouched, when Shape carries no chart string. Otherwise Chart
// := the string and the rest as ParseChartString; True.
bool LoadChartFromShape(const draw::Document &Doc, const draw::Shape &Shape, SectorList &Sectors,
                        QString &Chart, qint32 &Kind, bool &Radial);

// Sectors, kind and layout from Chart; each sector's colour from the uniform fill of its
// pie on the active page, else a random colour. Throws as SplitChartString.
void ParseChartString(const draw::Document &Doc, const QString &Chart, SectorList &Sectors, qint32 &Kind,
                      bool &Radial);

// ---- picture --------------------------------------------------------------------------

struct LabelRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0; // Top + the side
};

// The label box of a sector: a square whose side is sin(π·Sweep/360)·R/2 (R half the
// diagonal of W × H), centred at R/2 from (CX, CY) in the sector's middle direction.
// π is 3.1415926 here, as everywhere in the chart's angle arithmetic.
void GetSectorLabelRect(double CX, double CY, qint32 W, qint32 H, float Start, float Sweep, LabelRect &Box);

// Clears Picture to opaque white and draws the chart over its width W: per sector its
// pie (radius W × RadiusRatio / 2, about the centre) in its opaque colour, then its label
// in "宋体" at 10 pixels in the layout rectangle (Left, Top, Right, Bottom read as x, y,
// width, height), so a later pie covers an earlier label. A failure shows "Error" and
// answers False. REQUIRES: Picture is W × W, 32-bit.
bool DrawChart(QImage &Picture, const SectorList &Sectors);

// The sector under the preview point (X, Y) (y down) of a W × H preview: the first
// whose counter-clockwise range 360 - Start - Sweep < angle <= 360 - Start holds the
// point's angle about the whole-pixel centre, an angle of 0 counting as 360 (the centre
// and the 3 o'clock line pick the first sector), within twice the smaller half-size.
// -1 when none holds it.
qint32 HitTestSector(const SectorList &Sectors, qint32 W, qint32 H, double X, double Y);

// The direction of (DX, DY), y up, in degrees: 0 <= angle < 360; 0 for (0, 0).
double GetVectorAngle(qint32 DX, qint32 DY);

// Moves sector From to index To, inserting (the ones between move up or down one place)
// or exchanging it with sector To; only start angles are recomputed, so the sectors stay
// contiguous and the total is kept. False, nothing changed, for From = To.
// Throws std::out_of_range for an index outside the list.
bool MoveSector(SectorList &Sectors, qint32 From, qint32 To, bool InsertMode);

// Data(0..n) := a random order of 0..n, every order equally likely (RndSort), or 0..n
// in order. Draws from the program's generator (Rnd).
void GeneralRandom(QList<qint32> &Data, bool RndSort);

// Writes the chart as a plain EMF of W × W pixels ("QuorvillaPieChart"; every pie, then
// every label; no background) into PieChart under the program folder (made when
// missing), named GetTimeString and ".emf". H := W. On a failure: "Error:" and the
// description, False.
bool ExportChartEmf(qint32 W, qint32 &H, const SectorList &Sectors, QString &Path);

// As ExportChartEmf, drawn into a W × W picture whose background stays transparent and
// saved as a JPEG of quality 80 named GetTimeString and ".jpg" (transparent parts come
// out black, as the encoder drops alpha). No command calls it.
bool ExportChartJpeg(qint32 W, qint32 &H, const SectorList &Sectors, QString &Path);

// Prepares a font, format and brush for a text and draws it on no surface: it draws
// nothing and answers True. No command calls it.
bool DrawTextWithFormat(const QString &FontName, qint32 Color, qint32 Align, qint32 Size, qint32 Style,
                        qint32 Unit, qint32 RenderingHint, float X, float Y, float Width, float Height,
                        const QString &Text);

// ---- document -------------------------------------------------------------------------

// The pies of the sectors with an Id, looked up on Doc's active page, in list order, into
// a new Range. False at the first missing pie (Range then holds those found before it).
bool CollectSectorShapes(const draw::Document &Doc, const SectorList &Sectors, draw::ShapeRange &Range);

// False, Index untouched, when a pie is missing. Else Index := the list position of the
// first pie (in range order) that the document point (X, Y) lies on or in; True also
// when no pie holds it (Index then untouched).
bool HitTestSectorShape(const draw::Document &Doc, const SectorList &Sectors, double X, double Y,
                        qint32 &Index);

// Brings the chart's shapes in line with Sectors: the first existing pie (an ellipse)
// gives the centre (its rotation centre) and radii; existing pies get the angles 360 ..
// Sweep and the rotation -Start; missing pies and labels are made again (new Ids kept in
// Sectors); labels turn to -(Start + Sweep/2) (Radial) or centre on their pies. Chart :=
// the rebuilt string, stored on the pies. Nothing changes when no pie exists (Chart "").
// Throws the host's failures.
void UpdateChartShapes(const draw::Document &Doc, SectorList &Sectors, QString &Chart, bool Rose,
                       bool Radial);

// Makes the chart's shapes on Doc's active layer: per sector a legend square and text,
// the label (a duplicate of the text) and the pie about the origin of radius W × ratio,
// then stores the string and groups the 4n shapes, the group in front. Each sector's Id
// and LabelId become its pie's and label's StaticIDs; IdReplaced(old, new) is told of
// each. Chart := the string, built as the sectors are made. Throws the host's failures;
// the shapes made before a failure stay (the caller's command group holds them).
void CreateChartShapes(const draw::Document &Doc, SectorList &Sectors, double W, bool Rose, bool Radial,
                       QString &Chart,
                       const std::function<void(const QString &, const QString &)> &IdReplaced);

// One line of a text read into a sector row (text and weight). False for a line that is
// empty once trimmed. A line without a blank is the text with weight "15"; otherwise it
// is cut at its last blank into head and tail, both without blanks: (head, tail) when the
// tail is a number, (tail, head) when the head is, else the whole line with "15".
bool SectorRowFromLine(const QString &Line, QString &Text, QString &Weight);

} // namespace qv
