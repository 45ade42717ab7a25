#pragma once
// The attributes of a shape as plain values. A shape's ShapeData is what one undo
// snapshot copies, so the large or rare parts are shared copy-on-write (Cow).
#include "automation/draw/ColorValue.h"
#include "automation/draw/internal/CurveData.h"

#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVarLengthArray>
#include <QTransform>
#include <QVariant>
#include <memory>
#include <vector>

namespace qv::draw::internal {

// Shared, copy-on-write part of a value.
template <class T> class Cow {
public:
    Cow() = default;
    explicit Cow(T v) : m_p(std::make_shared<const T>(std::move(v))) {}
    bool isNull() const { return !m_p; }
    explicit operator bool() const { return bool(m_p); }
    const T& get() const {
        static const T empty{};
        return m_p ? *m_p : empty;
    }
    const T* operator->() const { return &get(); }
    // A private copy to change.
    T& mut() {
        if (!m_p) m_p = std::make_shared<const T>();
        else if (m_p.use_count() > 1) m_p = std::make_shared<const T>(*m_p);
        return const_cast<T&>(*m_p);
    }
    void reset() { m_p.reset(); }
    // Whether both hold the very same value (no copy made since).
    bool shares(const Cow& o) const { return m_p == o.m_p; }
    // Whether no one else holds the value.
    bool alone() const { return m_p.use_count() == 1; }

private:
    std::shared_ptr<const T> m_p;
};

// Shape type numbers of the automation interface.
enum ShapeType : int {
    TypeNone = 0,
    TypeRectangle = 1,
    TypeEllipse = 2,
    TypeCurve = 3,
    TypePolygon = 4,
    TypeBitmap = 5,
    TypeText = 6,
    TypeGroup = 7,
    TypeSelection = 8,
    TypeGuideline = 9,
    TypeBlend = 10,
    TypeExtrude = 11,
    TypeOLE = 12,
    TypeContour = 13,
    TypeDimension = 14,
    TypeBevel = 15,
    TypeDropShadow = 16,
    Type3D = 17,
    TypeArtisticMedia = 18,
    TypeConnector = 19,
    TypeMesh = 20,
    TypeCustom = 21, // "Table"
    TypeCustomGroup = 22,
    TypeSymbol = 23,
    TypeHTMLForm = 24,
    TypeHTMLActive = 25,
    TypePerfectShape = 26,
    TypeEPS = 27,
};

struct FountainStop {
    ColorValue color;
    int position = 0;   // 0..100
    double opacity = 1; // 0..1 (imported gradients fade along the ramp)
    bool operator==(const FountainStop&) const = default;
};

struct FountainData {
    int type = 1; // 1 linear, 2 radial, 3 conical, 4 square
    double angle = 0;
    int steps = 256;
    int edgePad = 0;
    int midPoint = 50;
    int blendType = 0;
    double centerOffsetX = 0, centerOffsetY = 0;
    ColorValue start, end;
    std::vector<FountainStop> mids; // in position order
    double startOpacity = 1, endOpacity = 1; // 0..1, as a mid colour's opacity

    // Imported gradients that the box rules above cannot show (ellipses, a focal point
    // apart from the centre, reflected or repeated ramps) lie over the shape by a frame of
    // their own, so that moving or scaling the shape carries them along. `frame` maps the
    // gradient's space onto the box's unit square ((0, 0) the box's lowest x and y, (1, 1)
    // its highest). Linear: the start colour at x = 0, the end colour at x = 1. Radial: the
    // start colour on the unit circle about the origin, the end colour on the focal circle
    // (focalX, focalY, focalRadius; inside the unit circle). Other types ignore it.
    bool framed = false;
    QTransform frame;
    double focalX = 0, focalY = 0, focalRadius = 0;
    int spread = 0; // beyond the ends of a framed ramp: 0 pad, 1 reflect, 2 repeat
    // Every field: shapes whose fountains are equal may share one.
    bool operator==(const FountainData&) const = default;
};

struct PatternData {
    ColorValue front, back;
};

// Fill types of the automation interface.
enum FillType : int {
    FillNone = 0,
    FillUniform = 1,
    FillFountain = 2,
    FillPostScript = 3,
    FillTexture = 8,
    FillPattern = 9,
    FillMesh = 10,
};

struct FillData {
    int type = FillNone;
    ColorValue uniform;
    Cow<FountainData> fountain;
    Cow<PatternData> pattern;
    bool operator==(const FillData& o) const;
};

// Outline types: 0 none, 1 outline, 2 enhanced.
struct OutlineData {
    int type = 0;
    int dashStyle = 0; // 0 solid, otherwise a dash pattern ("dot-dash")
    int lineCaps = 0;
    int lineJoin = 0;
    double width = 0; // mm; 0 with type 0
    double dashOffset = 0; // into the pattern, in outline widths
    ColorValue color;
    // A dash pattern of its own (imported drawings): dashes and gaps in outline widths,
    // the caps not included, an even number of them; drawn instead of the style's table
    // entry when not empty.
    std::vector<double> dashes;
    bool scaleWithShape = false;
    bool behindFill = false;
    bool operator==(const OutlineData& o) const;
};

struct CharFormat {
    QString font = QStringLiteral("Arial");
    double size = 24; // points
    bool bold = false;
    bool italic = false;
    int underline = 0; // 0 none, 1 single, others other kinds
    int charSet = 0;
    int languageId = 0;
    FillData fill;
    OutlineData outline;
    bool sameLook(const CharFormat& o) const;
};

struct TextRun {
    int start = 0;
    int length = 0;
    CharFormat format;
};

// An artistic text's box about its origin, and what it was laid out from: a text's box is
// asked again after every move and for every copy, and the layout behind it costs far
// more than comparing its inputs (TextLayout.cpp). It lies in the text's data, so that
// the first box read of a new text allocates nothing and a later one reads no other
// block of memory.
struct TextLayoutMemo {
    // What the layout reads of a run: its span and its measured format.
    struct Run {
        int start = 0, length = 0;
        double size = 0;
        bool bold = false, italic = false;
        int underline = 0;
        QString font;
        Run() = default;
        explicit Run(const TextRun& r)
            : start(r.start), length(r.length), size(r.format.size), bold(r.format.bold), italic(r.format.italic),
              underline(r.format.underline), font(r.format.font) {}
        bool sameAs(const TextRun& r) const {
            return start == r.start && length == r.length && size == r.format.size && bold == r.format.bold &&
                   italic == r.format.italic && underline == r.format.underline && sameText(font, r.format.font);
        }
    };
    bool valid = false;
    int alignment = 0;
    double charSpacing = 0;
    quint64 fonts = 0;
    double left = 0, bottom = 0, width = 0, height = 0; // mm, from the origin
    QString text;
    // Most texts have one run; one is kept in place (a numbering makes thousands of texts).
    QVarLengthArray<Run, 1> runs;

    // A copy of a string shares its characters until either side changes: the same
    // characters need no comparing.
    static bool sameText(const QString& a, const QString& b) {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    // The layout reads the characters, each run's span and measured format, the alignment
    // and the spacing (and the fonts).
    bool holdsFor(const QString& t, const std::vector<TextRun>& r, int align, double spacing, quint64 fontsNow) const {
        if (!valid || fonts != fontsNow || alignment != align || charSpacing != spacing ||
            size_t(runs.size()) != r.size() || !sameText(text, t))
            return false;
        for (size_t i = 0; i < r.size(); ++i)
            if (!runs[qsizetype(i)].sameAs(r[i]))
                return false;
        return true;
    }
};

// What a box read touches comes first.
struct TextData {
    bool paragraph = false;
    int alignment = 1;         // 0 none, 1 left, 2 right, 3 centre, 4 full, 5 force
    QString text;              // CR paragraph break, U+000B line break
    std::vector<TextRun> runs; // cover [0, text.size()); at least one run
    double charSpacing = 0;
    QPointF origin;            // artistic: start of the first baseline (local)
    // What the last layout of this artistic text found (copies carry it along; a change of
    // anything it was found from makes it miss).
    mutable TextLayoutMemo laidOut;
    int verticalAlignment = 0; // 0 top, 1 middle, 2 bottom, 3 justify
    QRectF frame;              // paragraph: frame (local, y up)
    qint32 containerId = 0;    // static id of the container shape (text placed inside)
    bool fittedToPath = false;
    bool editing = false;
    int selStart = 0, selLength = 0;
};

struct TableCellData {
    FillData fill;
    int colSpan = 1, rowSpan = 1;
    int ownerCol = -1, ownerRow = -1; // set on positions covered by a merge
    double margins[4] = {0.2, 0.2, 0.2, 0.2}; // left, top, right, bottom (mm)
    OutlineData borders[4];                   // left, top, right, bottom
};

struct TableData {
    std::vector<double> colWidths, rowHeights; // mm
    std::vector<TableCellData> cells;          // row-major, rows × cols
    bool separatedBorders = false;
    double spacingX = 0, spacingY = 0;
    std::vector<int> selection; // row-major indices of selected cells
    // The table's own border on its outline (left, top, right, bottom), apart from the
    // cells' borders, and its own fill, drawn behind the cells.
    OutlineData frame[4];
    FillData fill;
    int cols() const { return int(colWidths.size()); }
    int rows() const { return int(rowHeights.size()); }
};

struct BitmapData {
    QImage image;
    int mode = 4; // 0 B/W .. 10 multichannel spot
    double resolutionX = 300, resolutionY = 300;
    bool transparent = false, watermarked = false, cropped = false, externallyLinked = false;
    QString linkFileName;
    std::vector<ColorValue> duotoneInks; // mode 6: its inks, 1 to 4
    // The JPEG file the picture was read from, while `image` is still that picture
    // (jpegSourceKey == image.cacheKey()): PDF output embeds these bytes as they are.
    QByteArray jpegSource;
    qint64 jpegSourceKey = 0;
    bool HasJpegSource() const { return !jpegSource.isEmpty() && jpegSourceKey == image.cacheKey(); }
};

struct RectangleData {
    double radius[4] = {0, 0, 0, 0}; // mm: top-left, top-right, bottom-left, bottom-right
    int cornerType = 0;              // 0 round, 1 scallop, 2 chamfer
};

struct EllipseData {
    int type = 0; // 0 ellipse, 1 arc, 2 pie
    double startAngle = 0, endAngle = 360; // degrees, clockwise from the positive x axis
};

struct PolygonData {
    int type = 0; // 0 polygon, 1 star, 2 complex star
    int sides = 5;
    int sharpness = 50;
};

struct GuideData {
    QPointF point; // document space
    double angle = 0; // 0 horizontal, 90 vertical
};

// Kinds of effect groups: the number ClearEffect takes (0 blend, 1 extrude, 5 drop
// shadow, 6 contour, ...).
struct EffectData {
    int kind = -1;
    int subType = 0; // extrude type, contour direction, drop-shadow type, lens type, distortion type
    double offset = 0;
    int steps = 1;
    qint32 controlId = 0; // static id of the control shape
    int cornerType = 0;   // contours: the corners of the contour lines
    int endCapType = 0;   // contours: the ends of open contour lines
    double miterLimit = 45; // contours: corners sharper than this angle (degrees) are bevelled
    qint32 endControlId = 0; // blends: static id of the end shape (the control is the start)
};

using PropertyMap = QMap<QString, QMap<int, QVariant>>; // name → index → value

// The parts of a shape that only a few kinds have or that few shapes use, kept apart from
// the rest: a document holds a node for every shape, and most are curves, texts,
// pictures or plain rectangles.
struct ShapeExtras {
    RectangleData rectangle; // corners
    EllipseData ellipse;
    PolygonData polygon;
    QString perfectShapeKind;
    GuideData guide;
    EffectData effect;
    // Effects that change the shape itself and generate no shapes (lens, distortion):
    // no effect group holds them, the shape carries them.
    std::vector<EffectData> ownEffects;
};

// Small fields first, side by side: every shape holds one, so padding counts.
struct ShapeData {
    int type = TypeNone;
    bool artistic = true; // texts: artistic or paragraph
    bool locked = false;
    bool hasRotationCenter = false;
    // Then what a move and a box read: side by side, in few lines of memory (a text's
    // story right after its transform, so that its box and its characters need no other
    // line of the node).
    QTransform xf;        // local → document (mm, y up)
    Cow<TextData> text;
    QPointF rotationCenter; // document space
    QRectF rect;          // local box of rect-like kinds (x = left, y = bottom)
    double rotation = 0;  // degrees, counter-clockwise
    OutlineData outline;
    FillData fill;
    int subKind = 0;              // extrude: 1 for a bevel extrude
    int transparencyType = 0;     // 0 none, 1 uniform, 2 fountain, 3 pattern, 4 texture
    int transparencyUniform = 50; // 0..100, 100 invisible; read when the type is not 0
    qint32 symbolId = 0;
    QString name;
    // Read through ->, which answers the defaults while there are none; written through mut().
    Cow<ShapeExtras> extras;
    Cow<CurveData> curve;
    Cow<TableData> table;
    Cow<BitmapData> bitmap;
    Cow<PropertyMap> properties;
};

} // namespace qv::draw::internal
