/*
 * Maps a shape node's type to its query name and says which types can take a fill or an outline;
 * each answer reads the node's type and, for a few types, one more field of its data.
 */
#include "automation/draw/internal/TypeNames.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

QString shapeTypeName(const ShapeNode& node) {
    switch (node.d.type) {
    case TypeRectangle: return u"rectangle"_s;
    case TypeEllipse: return u"ellipse"_s;
    case TypeCurve: return u"curve"_s;
    case TypePolygon: return u"polygon"_s;
    case TypeBitmap: return u"bitmap"_s;
    // One type can give two names: text splits on its artistic flag, and extrude on sub-kind 1.
    case TypeText: return node.d.artistic ? u"text:artistic"_s : u"text:paragraph"_s;
    case TypeGroup: return u"group"_s;
    case TypeGuideline: return u"guideline"_s;
    case TypeBlend: return u"blend"_s;
    case TypeExtrude: return node.d.subKind == 1 ? u"extrude:bevel"_s : u"extrude"_s;
    case TypeOLE: return u"ole"_s;
    case TypeContour: return u"contour"_s;
    case TypeDimension: return u"dimension"_s;
    case TypeBevel: return u"effect:plugin:Bevel"_s;
    case TypeDropShadow: return u"dropshadow"_s;
    case TypeArtisticMedia: return u"brush"_s;
    case TypeConnector: return u"connector"_s;
    case TypeMesh: return u"mesh"_s;
    case TypeCustom: return u"plugin:Table"_s;
    case TypeSymbol: return u"symbol"_s;
    case TypePerfectShape: return u"perfectshape"_s;
    case TypeEPS: return u"eps"_s;
    // Any type not listed gets an empty name.
    default: return {};
    }
}

bool canHaveFill(const ShapeNode& node) {
    switch (node.d.type) {
    case TypeRectangle:
    case TypePolygon:
    case TypeText:
    case TypePerfectShape:
    case TypeCustom:
    case TypeMesh:
        return true;
    // An ellipse of ellipse type 1 takes no fill; any other value does.
    case TypeEllipse: return node.d.extras->ellipse.type != 1;
    case TypeCurve:
        // A curve takes a fill as soon as one sub-path is closed; a curve with only open
        // sub-paths, or none, takes none.
        for (const SubPathView sp : node.d.curve->subPaths())
            if (sp.closed()) return true;
        return false;
    default: return false;
    }
}

// Outline depends on the type alone, so open curves and ellipses of type 1 still get one.
bool canHaveOutline(const ShapeNode& node) {
    switch (node.d.type) {
    case TypeRectangle:
    case TypeEllipse:
    case TypeCurve:
    case TypePolygon:
    case TypeText:
    case TypePerfectShape:
    case TypeCustom:
    case TypeArtisticMedia:
    case TypeConnector:
    case TypeDimension:
        return true;
    default: return false;
    }
}

} // namespace qv::draw::internal
