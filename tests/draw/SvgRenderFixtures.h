/*
 * Holds the table of SVG rendering fixtures and turns each entry into a complete SVG document. A
 * RenderFixture pairs a name with a markup fragment, extra attributes for the root element and a
 * list of Probe records. fixtureSvg wraps the fragment in a 100 × 100 root svg element that
 * declares the SVG and XLink namespaces, or returns it unchanged when it is already a whole
 * document. renderFixtures builds the table once, as a function-local static, and returns a const
 * reference to it. Callers take an entry from that table, pass it to fixtureSvg, then check each
 * probe against the rendered picture; no other state is shared.
 */
#pragma once
// Small SVG drawings, each showing one thing the import must draw as SVG does, with
// probe points (user units of a 100 × 100 drawing) and the colour expected there. The
// tests render them through the host; the fuzz seeds start from them too.
#include <QByteArray>
#include <QRgb>
#include <vector>

namespace qv::draw::test {

// One point to sample after rendering, and the colour it must show there. It is a plain aggregate
// with no constructor, so table entries write it as a braced triple {x, y, colour} in field order.
struct Probe {
    // Coordinates are user units of the drawing, not pixels, and fractional values put a probe
    // close to an edge. In stroke-uneven-scale, scale(4 1) leaves vertical lengths alone, so the
    // top side at y 20 with width 4 spans y 18 to 22. That puts y 20 on the stroke and y 16.6
    // outside it.
    double x, y;
    // Stored as 0xRRGGBB with the alpha byte zero, and 0 means black, as for the black stroke
    // probed in pattern-tiles. Blended colours are written out in full. For example, 0x4040ff in
    // mask-luminance-levels is blue through two half-opaque white mask layers (0.5 + 0.5 × 0.5 =
    // 0.75) over white, so red and green are 255 × 0.25 ≈ 0x40 and blue stays 0xff.
    QRgb colour; // 0xffffff: nothing drawn there
};

// One drawing: its markup, any extra root attributes and the probes that check it. The two string
// fields are raw pointers, so the struct owns no text. Whatever they point at must live as long as
// the table does, which string literals do.
struct RenderFixture {
    // Identifies the fixture. Every name in the table differs from the others, and all are written
    // in lower case with hyphens.
    const char* name;
    // fixtureSvg tests only the first two characters. A complete document must therefore begin
    // with its DOCTYPE; one that opens directly with its own svg element is nested inside the
    // generated root instead.
    const char* body;      // inside <svg width='100' height='100' ...>; a whole file when it starts with '<'+'!'
    // Pasted verbatim between height='100' and the closing '>', so it must be well-formed
    // attribute text or empty; an empty value just leaves a space before '>'. clip-root uses it to
    // put clip-path on the root element itself. It is ignored when the body is a whole file.
    const char* rootAttrs; // more attributes of the root element
    // Each fixture carries at least one probe. A probe expecting white checks that nothing was
    // painted there, such as the part a clip path, mask or nested svg cuts away.
    std::vector<Probe> probes;
};

// Named colours used by most probes, in the same 0xRRGGBB layout as Probe::colour. Mixed colours
// such as 0x8080ff are written as literals at the probe instead.
constexpr QRgb kWhite = 0xffffff, kGreen = 0x008000, kBlue = 0x0000ff, kRed = 0xff0000;

// Builds the document text for one fixture. For example, clip-root becomes an svg element with the
// two namespaces, width='100' height='100' clip-path='url(#c)', then its clipPath and rect, then
// the closing tag. With no viewBox, the root's width and height make the user space 100 × 100,
// which the probe coordinates assume.
inline QByteArray fixtureSvg(const RenderFixture& f) {
    // Copied into a QByteArray so that the prefix test and the joins below work on Qt byte arrays
    // rather than raw pointers.
    const QByteArray body(f.body);
    // The '<!' prefix marks a full file, as in entity-with-prefixed-attribute, whose DOCTYPE
    // declares an entity. A DOCTYPE may only come before the root element, so that body can't be
    // wrapped; it is returned as it stands, and rootAttrs is dropped.
    if (body.startsWith("<!")) return body;
    // Every wrapped root declares the xlink namespace, so fragments can use xlink:href, as the use
    // and gradient fixtures do. The first + joins the literal with a QByteArray and yields a
    // QByteArray; each later + appends to it.
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
           "height='100' " +
           QByteArray(f.rootAttrs) + ">" + body + "</svg>";
}

// Returns the fixture table, built on the first call. C++ initialises a function-local static
// exactly once, even when several threads make the first call together. The reference stays valid
// until the program ends, and the entries keep the order written below.
inline const std::vector<RenderFixture>& renderFixtures() {
    // Each braced entry initialises a RenderFixture in field order: name, body, rootAttrs, then
    // the probe list. Probe colours follow from the geometry. In dash-offset, the pattern 10 10
    // shifted by 5 gives blue from 0 to 5, white from 5 to 15 and blue from 15 to 25, hence probes
    // at 2, 10 and 18. In linear-spread, x2='.25' makes a 25-unit period that is red for its first
    // half, so x 30 and 80 land 5 into a period (red) and x 45 and 95 land 20 in (blue).
    static const std::vector<RenderFixture> all = {
        // Clip paths.
        {"clip-on-clip-child",
         "<clipPath id='circle'><circle cx='50' cy='50' r='40'/></clipPath>"
         "<clipPath id='half'><rect width='50' height='100' clip-path='url(#circle)'/></clipPath>"
         "<rect width='100' height='100' fill='green' clip-path='url(#half)'/>",
         "", {{30, 50, kGreen}, {70, 50, kWhite}, {15, 15, kWhite}}},
        {"clip-on-clip-path",
         "<clipPath id='circle'><circle cx='50' cy='50' r='40'/></clipPath>"
         "<clipPath id='half' clip-path='url(#circle)'><rect width='50' height='100'/></clipPath>"
         "<rect width='100' height='100' fill='green' clip-path='url(#half)'/>",
         "", {{30, 50, kGreen}, {70, 50, kWhite}, {15, 15, kWhite}}},
        {"clip-empty",
         "<clipPath id='none'/><rect width='100' height='100' fill='red' clip-path='url(#none)'/>"
         "<rect x='80' y='80' width='20' height='20' fill='blue'/>",
         "", {{20, 20, kWhite}, {90, 90, kBlue}}},
        // A star in one stroke covers its middle twice: cut out only by the even-odd rule,
        // which the clip path's place in the file may give its children.
        {"clip-star-nonzero",
         "<clipPath id='c'><path d='M 50 7.5 l 25 80 l -65 -50 l 80 0 l -65 50 z'/></clipPath>"
         "<rect width='100' height='100' fill='green' clip-path='url(#c)'/>",
         "", {{50, 45, kGreen}, {50, 15, kGreen}, {5, 95, kWhite}}},
        {"clip-star-evenodd",
         "<clipPath id='c'><path d='M 50 7.5 l 25 80 l -65 -50 l 80 0 l -65 50 z' clip-rule='evenodd'/></clipPath>"
         "<rect width='100' height='100' fill='green' clip-path='url(#c)'/>",
         "", {{50, 45, kWhite}, {50, 15, kGreen}, {5, 95, kWhite}}},
        {"clip-rule-from-parent",
         "<g clip-rule='evenodd'><clipPath id='c'><path d='M 50 7.5 l 25 80 l -65 -50 l 80 0 l -65 50 z'/></clipPath></g>"
         "<rect width='100' height='100' fill='green' clip-path='url(#c)'/>",
         "", {{50, 45, kWhite}, {50, 15, kGreen}}},
        // Clip paths that reach themselves again: that reference is left out, the others cut.
        {"clip-recursive",
         "<clipPath id='a' clip-path='url(#b)'><rect width='60' height='100'/></clipPath>"
         "<clipPath id='b' clip-path='url(#a)'><rect x='40' width='60' height='100'/></clipPath>"
         "<clipPath id='s'><rect y='20' width='100' height='60' clip-path='url(#s)'/></clipPath>"
         "<rect width='100' height='50' fill='green' clip-path='url(#a)'/>"
         "<rect y='50' width='100' height='50' fill='blue' clip-path='url(#s)'/>",
         "", {{50, 25, kGreen}, {20, 25, kWhite}, {80, 25, kWhite}, {50, 70, kBlue}, {50, 90, kWhite}}},
        {"clip-root", "<clipPath id='c'><rect width='50' height='50'/></clipPath><rect width='100' height='100' fill='green'/>",
         "clip-path='url(#c)'", {{25, 25, kGreen}, {75, 75, kWhite}}},
        {"clip-box-turned",
         "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.25' height='1'/></clipPath>"
         "<rect x='30' y='30' width='40' height='40' fill='green' transform='rotate(45 50 50)' clip-path='url(#c)'/>",
         "", {{41.5, 41.5, kGreen}, {58.5, 58.5, kWhite}}},
        {"clip-box-transform",
         "<clipPath id='c' clipPathUnits='objectBoundingBox' transform='translate(50 0)'>"
         "<rect width='0.5' height='1'/></clipPath><rect width='100' height='100' fill='green' clip-path='url(#c)'/>",
         "", {{75, 50, kGreen}, {25, 50, kWhite}}},
        // Masks: each painted area lets the content through by its luminance times its
        // opacity, later areas painted over earlier ones; strokes count; the mask's own
        // rectangle cuts.
        {"mask-luminance-levels",
         "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
         "<rect width='50' height='100' fill='white'/>"
         "<rect x='50' width='50' height='100' fill='white' fill-opacity='0.5'/>"
         "<circle cx='25' cy='50' r='15' fill='black' stroke='white' stroke-width='10'/>"
         "<rect x='60' y='70' width='30' height='20' fill='white' fill-opacity='0.5'/></mask>"
         "<rect width='100' height='100' fill='blue' mask='url(#m)'/>",
         "",
         {{5, 10, kBlue}, {75, 10, 0x8080ff}, {25, 50, kWhite}, {40, 50, kBlue}, {25, 35, kBlue}, {75, 80, 0x4040ff}}},
        {"mask-region",
         "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='100'>"
         "<rect width='100' height='100' fill='white'/></mask>"
         "<mask id='b'><rect width='100' height='100' fill='rgb(128,128,128)'/></mask>"
         "<rect width='100' height='50' fill='blue' mask='url(#m)'/>"
         "<rect y='50' width='50' height='50' fill='blue' mask='url(#b)'/>",
         "", {{25, 25, kBlue}, {75, 25, kWhite}, {25, 75, 0x8080ff}, {75, 75, kWhite}}},
        // Patterns.
        {"pattern-tiles",
         "<pattern id='p' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='green'/><rect x='10' y='10' width='10' height='10' fill='blue'/></pattern>"
         "<rect x='10' y='10' width='80' height='80' fill='url(#p)' stroke='black' stroke-width='2'/>",
         "", {{25, 25, kGreen}, {35, 35, kBlue}, {35, 25, kWhite}, {45, 45, kGreen}, {5, 5, kWhite}, {10, 50, 0}}},
        {"pattern-on-stroke",
         "<pattern id='p' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='20' fill='green'/><rect x='10' width='10' height='20' fill='blue'/></pattern>"
         "<rect x='20' y='20' width='60' height='60' fill='none' stroke='url(#p)' stroke-width='10'/>",
         "", {{17, 50, kBlue}, {23, 50, kGreen}, {45, 20, kGreen}, {55, 20, kBlue}, {50, 50, kWhite}, {10, 50, kWhite}}},
        {"pattern-box-units",
         "<pattern id='p' width='0.5' height='0.5'><rect width='10' height='10' fill='green'/></pattern>"
         "<rect width='100' height='100' fill='url(#p)'/>",
         "", {{5, 5, kGreen}, {55, 55, kGreen}, {20, 20, kWhite}}},
        // A pattern on a stroke lies over the fill, the stroke's inner half too.
        {"pattern-stroke-over-fill",
         "<pattern id='p' patternUnits='userSpaceOnUse' width='10' height='10'>"
         "<rect width='10' height='10' fill='green'/></pattern>"
         "<rect x='20' y='20' width='60' height='60' fill='blue' stroke='url(#p)' stroke-width='20'/>"
         "<text x='30' y='97' font-size='30' fill='blue' stroke='url(#p)' stroke-width='6'>I</text>",
         "", {{15, 50, kGreen}, {25, 50, kGreen}, {50, 50, kBlue}}},
        // Gradients.
        {"stop-current-colour",
         "<linearGradient id='g' color='green'><stop offset='0' stop-color='currentColor'/>"
         "<stop offset='1' stop-color='currentColor'/></linearGradient>"
         "<linearGradient id='h' stop-color='blue'><stop offset='0' stop-color='inherit'/>"
         "<stop offset='1' stop-color='inherit'/></linearGradient>"
         "<rect width='100' height='50' fill='url(#g)'/><rect y='50' width='100' height='50' fill='url(#h)'/>",
         "", {{50, 25, kGreen}, {50, 75, kBlue}}},
        {"stops-at-one-offset",
         "<linearGradient id='a'><stop offset='0' stop-color='red'/><stop offset='0' stop-color='green'/>"
         "<stop offset='1' stop-color='green'/></linearGradient>"
         "<linearGradient id='b'><stop stop-color='red'/><stop offset='0' stop-color='green'/>"
         "<stop offset='1' stop-color='green'/></linearGradient>"
         "<rect width='100' height='50' fill='url(#a)'/><rect y='50' width='100' height='50' fill='url(#b)'/>",
         "", {{2, 25, kGreen}, {2, 75, kGreen}, {98, 25, kGreen}}},
        // Before the first offset the first stop pads; a later stop placed before an
        // earlier one (or not placed) stands at the earlier one's offset.
        {"stops-padding-and-late-offsets",
         "<linearGradient id='a'><stop offset='0.5' stop-color='yellow'/><stop stop-color='green'/></linearGradient>"
         "<linearGradient id='b'><stop offset='0.5' stop-color='yellow'/><stop offset='0' stop-color='green'/>"
         "<stop offset='0.8' stop-color='green'/></linearGradient>"
         "<rect width='100' height='50' fill='url(#a)'/><rect y='50' width='100' height='50' fill='url(#b)'/>",
         "", {{10, 25, 0xffff00}, {45, 25, 0xffff00}, {60, 25, kGreen}, {10, 75, 0xffff00}, {60, 75, kGreen}}},
        // A focal circle larger than the end circle runs the colours inwards.
        {"radial-focal-circle-around",
         "<radialGradient id='g' fr='0.7'><stop offset='0' stop-color='black'/><stop offset='1' stop-color='white'/>"
         "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{50, 50, kWhite}, {80, 50, kWhite}, {1, 1, 0x000000}, {7.5, 7.5, 0x999999}}},
        // A gradient space squashed flat is drawn unturned.
        {"gradient-flat-transform",
         "<linearGradient id='g' gradientTransform='matrix(0 0 0 0 0 0)'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{2, 50, kRed}, {98, 50, kBlue}}},
        {"radial-no-radius",
         "<radialGradient id='g' r='0'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='green'/>"
         "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{50, 50, kGreen}, {5, 5, kGreen}}},
        {"radial-focal-radius",
         "<radialGradient id='g' fr='0.25'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
         "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{50, 50, kRed}, {60, 50, kRed}, {50, 99.5, kBlue}}},
        {"gradient-on-flat-box",
         "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
         "<line x1='10' y1='30' x2='90' y2='30' stroke='url(#g) green' stroke-width='10'/>"
         "<line x1='10' y1='70' x2='90' y2='70' stroke='url(#g)' stroke-width='10'/>",
         "", {{50, 30, kGreen}, {50, 70, kWhite}}},
        {"gradient-href-of-other-kind",
         "<linearGradient id='l' cx='0' cy='0' r='0.1'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<radialGradient id='r' xlink:href='#l'/><rect width='100' height='100' fill='url(#r)'/>",
         "", {{50, 50, kRed}}},
        {"stroke-gradient",
         "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
         "<rect x='10' y='10' width='80' height='80' fill='none' stroke='url(#g)' stroke-width='10'/>",
         "", {{7, 50, kRed}, {93, 50, kBlue}, {50, 50, kWhite}}},
        // Gradients in their own frame: red up to half way, blue from there (hard edges
        // put the probes' colours beyond doubt).
        {"radial-ellipse-of-the-box",
         "<radialGradient id='g'><stop offset='0' stop-color='red'/><stop offset='.5' stop-color='red'/>"
         "<stop offset='.5' stop-color='blue'/><stop offset='1' stop-color='blue'/></radialGradient>"
         "<rect y='25' width='100' height='50' fill='url(#g)'/>",
         "", {{50, 50, kRed}, {70, 50, kRed}, {80, 50, kBlue}, {50, 60, kRed}, {50, 65, kBlue}, {2, 27, kBlue}}},
        {"radial-turned-and-squeezed",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='0' cy='0' r='40' "
         "gradientTransform='translate(50 50) rotate(45) scale(1 .25)'><stop stop-color='red'/><stop offset='.5' stop-color='red'/>"
         "<stop offset='.5' stop-color='blue'/></radialGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{50, 50, kRed}, {62, 62, kRed}, {52, 48, kRed}, {56, 44, kBlue}, {70, 70, kBlue}}},
        {"radial-focal-point",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40' fx='20' fy='50'>"
         "<stop stop-color='red'/><stop offset='.25' stop-color='red'/><stop offset='.25' stop-color='blue'/></radialGradient>"
         "<rect width='100' height='100' fill='url(#g)'/>",
         "", {{22, 50, kRed}, {30, 50, kRed}, {27.5, 58, kRed}, {42, 50, kBlue}, {16, 50, kBlue}, {27.5, 62, kBlue}}},
        {"radial-spread",
         "<radialGradient id='r' gradientUnits='userSpaceOnUse' cx='25' cy='50' r='10' spreadMethod='repeat'>"
         "<stop stop-color='red'/><stop offset='.5' stop-color='red'/><stop offset='.5' stop-color='blue'/></radialGradient>"
         "<radialGradient id='f' xlink:href='#r' cx='75' spreadMethod='reflect'/>"
         "<rect width='50' height='100' fill='url(#r)'/><rect x='50' width='50' height='100' fill='url(#f)'/>",
         "", {{25, 50, kRed}, {37, 50, kRed}, {25, 67, kBlue}, {75, 50, kRed}, {87, 50, kBlue}, {75, 67, kRed}}},
        {"linear-spread",
         "<linearGradient id='g' x2='.25' spreadMethod='repeat'><stop stop-color='red'/><stop offset='.5' stop-color='red'/>"
         "<stop offset='.5' stop-color='blue'/></linearGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{30, 50, kRed}, {45, 50, kBlue}, {80, 50, kRed}, {95, 50, kBlue}}},
        {"stop-opacity-along-the-ramp",
         "<linearGradient id='g'><stop offset='0' stop-color='blue'/><stop offset='1' stop-color='blue' "
         "stop-opacity='0'/></linearGradient><rect width='100' height='100' fill='url(#g)' stroke='green' "
         "stroke-width='4'/>",
         "", {{4, 50, kBlue}, {50, 50, 0x8080ff}, {96, 50, kWhite}, {99, 50, kGreen}}},
        {"clear-stop-keeps-its-colour", // half way: half red, half blue, half clear
         "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue' "
         "stop-opacity='0'/></linearGradient><rect width='100' height='100' fill='url(#g)'/>",
         "", {{50, 50, 0xbf80bf}, {2, 50, kRed}, {98, 50, kWhite}}},
        // Paints and colours.
        {"fallback-current-colour", "<rect width='100' height='100' color='green' fill='url(#missing) currentColor'/>",
         "", {{50, 50, kGreen}}},
        {"rgb-mixed-units",
         "<g fill='green'><rect width='50' height='100' fill='rgb(255, 0%, 0)'/></g>"
         "<rect x='50' width='50' height='100' fill='rgba(0, 0, 255, 50%)'/>",
         "", {{25, 50, kGreen}, {75, 50, 0x8080ff}}},
        // Strokes.
        {"dashes-with-zeros",
         "<path d='M 10 20 H 90' stroke='blue' stroke-width='10' stroke-dasharray='5 0'/>"
         "<path d='M 10 50 H 90' stroke='blue' stroke-width='10' stroke-dasharray='0 5'/>"
         "<path d='M 50 80 h 0' stroke='blue' stroke-width='10' stroke-linecap='round'/>",
         "",
         {{12, 20, kBlue},
          {17, 20, kBlue},
          {22, 20, kBlue},
          {27, 20, kBlue},
          {32, 20, kBlue},
          {12, 50, kWhite},
          {31, 50, kWhite},
          {50, 80, kBlue}}},
        {"dash-offset",
         "<path d='M 0 50 H 100' stroke='blue' stroke-width='10' stroke-dasharray='10 10' stroke-dashoffset='5'/>", "",
         {{2, 50, kBlue}, {10, 50, kWhite}, {18, 50, kBlue}}},
        {"stroke-uneven-scale",
         "<rect x='5' y='20' width='15' height='60' fill='none' stroke='blue' stroke-width='4' transform='scale(4 1)'/>",
         "", {{14, 50, kBlue}, {50, 16.6, kWhite}, {50, 20, kBlue}}},
        // A corner whose miter is 6 widths long: bevelled at the default limit of 4 (not
        // cut off at some length), drawn to its point when the limit allows it.
        {"miter-past-limit-bevels", "<path d='M 10 40 L 70 50 L 10 60' fill='none' stroke='blue' stroke-width='6'/>", "",
         {{40, 45, kBlue}, {74, 50, kWhite}}},
        {"miter-limit-kept",
         "<path d='M 10 40 L 70 50 L 10 60' fill='none' stroke='blue' stroke-width='6' stroke-miterlimit='10'/>", "",
         {{40, 45, kBlue}, {80, 50, kBlue}}},
        {"crossing-open-sub-paths", "<path d='M 10 10 L 90 90 M 10 90 L 90 10' stroke='blue' stroke-width='6'/>", "",
         {{20, 20, kBlue}, {50, 50, kBlue}, {80, 20, kBlue}}},
        {"fill-and-stroke-opacity",
         "<rect x='20' y='10' width='60' height='30' fill='red' fill-opacity='0.5' stroke='blue' stroke-width='10'/>"
         "<rect x='20' y='60' width='60' height='30' fill='red' stroke='blue' stroke-width='10' stroke-opacity='0.5'/>",
         "",
         {{50, 25, 0xff8080}, {21.5, 25, kBlue}, {16, 25, kBlue}, {50, 75, kRed}, {22, 75, 0x800080}, {17, 75, 0x8080ff}}},
        // Geometry and structure.
        {"path-without-move-to",
         "<path d='L 10 10 L 90 90 L 10 90 z' fill='red'/><rect x='80' width='20' height='20' fill='blue'/>", "",
         {{30, 70, kWhite}, {90, 10, kBlue}}},
        {"use-of-own-ancestor",
         "<g id='g'><rect width='20' height='20' fill='green'/><use xlink:href='#g' x='50' y='50'/></g>", "",
         {{10, 10, kGreen}, {60, 60, kWhite}}},
        {"nested-svg-cut", "<svg width='50' height='50'><rect width='100' height='100' fill='green'/></svg>", "",
         {{25, 25, kGreen}, {75, 75, kWhite}}},
        {"nested-svg-overflow",
         "<svg width='50' height='50' overflow='visible'><rect width='100' height='100' fill='green'/></svg>", "",
         {{75, 75, kGreen}}},
        {"fill-rule-non-zero", "<path d='M 50 5 L 79 95 L 2 40 L 98 40 L 21 95 Z' fill='green'/>", "",
         {{50, 55, kGreen}, {50, 20, kGreen}}},
        {"fill-rule-even-odd", "<path d='M 50 5 L 79 95 L 2 40 L 98 40 L 21 95 Z' fill='green' fill-rule='evenodd'/>",
         "", {{50, 55, kWhite}, {50, 20, kGreen}}},
        {"css-transform",
         "<style>#r { transform: translate(50px, 50px) }</style><rect id='r' width='40' height='40' fill='green'/>", "",
         {{70, 70, kGreen}, {20, 20, kWhite}}},
        {"conditional-attributes",
         "<switch><rect width='100' height='50' fill='red' requiredFeatures='http://www.w3.org/TR/SVG11/feature#SVGDOM'/>"
         "<rect width='100' height='50' fill='green'/></switch>"
         "<switch><rect y='50' width='100' height='50' fill='green' requiredFeatures="
         "'http://www.w3.org/TR/SVG11/feature#Shape http://www.w3.org/TR/SVG11/feature#BasicText'/>"
         "<rect y='50' width='100' height='50' fill='red'/></switch>"
         "<rect width='10' height='10' fill='red' requiredFeatures=''/>"
         "<rect x='90' width='10' height='10' fill='red' requiredExtensions='http://example.org/x'/>"
         "<rect x='90' y='90' width='10' height='10' fill='red' systemLanguage='x-none'/>",
         "", {{50, 25, kGreen}, {50, 75, kGreen}, {5, 5, kGreen}, {95, 5, kGreen}, {95, 95, kGreen}}},
        {"units-in-any-case",
         "<style>#a { stroke-width: 20PX }</style>"
         "<rect width='100' height='100' fill='green'/>"
         "<path id='a' d='M 0 20 H 100' stroke='blue'/><path d='M 0 70 H 100' stroke='blue' stroke-width='0.2In'/>",
         "", {{50, 12, kBlue}, {50, 28, kBlue}, {50, 62, kBlue}, {50, 78, kBlue}, {50, 45, kGreen}}},
        {"entity-with-prefixed-attribute",
         "<!DOCTYPE svg [<!ENTITY shape \"<use xlink:href='#r' x='50'/>\">]>"
         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
         "height='100'><defs><rect id='r' width='40' height='40' fill='green'/></defs>&shape;</svg>",
         "", {{70, 20, kGreen}, {20, 20, kWhite}}},
    };
    // Hands back the same const vector on every call, by reference rather than as a copy, so
    // calling it repeatedly in a loop costs nothing extra.
    return all;
}

} // namespace qv::draw::test
