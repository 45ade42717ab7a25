// What a query can read of a shape: the @-properties and the members of the objects
// reached through @com (names in lower case; the compiler lowers what it reads).
#include "automation/draw/Text.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/QueryValue.h"
#include "automation/draw/internal/Search.h"
#include "automation/draw/internal/TypeNames.h"
#include "automation/draw/Effects.h"

#include <QHash>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {

// A member's result type is a value kind plus a class. The class lets object, collection and
// colour results find their own member table below.
constexpr Type tBool{VK::Bool, 0}, tNum{VK::Num, 0}, tStr{VK::Str, 0}, tDim{VK::Dim, 0}, tEnum{VK::Enum, 0},
    tColor{VK::Color, ClsColor};
constexpr Type obj(int cls) { return Type{VK::Obj, cls}; }
constexpr Type coll(int cls) { return Type{VK::Coll, cls}; }

const ShapeNode& S(const Value& v) { return *v.shape; }
Value B(bool b) { return Value::boolean(b); }
Value N(double n) { return Value::number(n); }
Value O(int cls, const ShapeNode* s, const void* p = nullptr, int aux = 0) { return Value::object(cls, s, p, aux); }
// Converts millimetres to the query's unit: with mmPerUnit 25.4, 25.4 mm reads 1.
double du(const EvalCtx& c, double mm) { return mm / c.mmPerUnit; }

// Read where they are held: a query reads them once a shape, over pages of thousands.
const FillData& fillOf(const ShapeNode& n) {
    // Text shapes take the fill of their first run, and a text with no runs reads a default
    // FillData.
    static const FillData none;
    if (n.d.type == TypeText) return n.d.text->runs.empty() ? none : n.d.text->runs.front().format.fill;
    return n.d.fill;
}
const OutlineData& outlineOf(const ShapeNode& n) {
    static const OutlineData none;
    if (n.d.type == TypeText) return n.d.text->runs.empty() ? none : n.d.text->runs.front().format.outline;
    return n.d.outline;
}

// Wraps each colour as a Value, keeping the order of the input.
ValueList colorList(const std::vector<ColorValue>& cs) {
    ValueList out;
    out.reserve(cs.size());
    for (const auto& c : cs) out.push_back(Value::col(c));
    return out;
}

// The names @fill.type answers; any type not listed reads "none".
QString cqlFillType(int type) {
    switch (type) {
    case FillUniform: return u"uniform"_s;
    case FillFountain: return u"fountain"_s;
    case FillPostScript: return u"postscript"_s;
    case FillTexture: return u"texture"_s;
    case FillPattern: return u"pattern"_s;
    case FillMesh: return u"mesh"_s;
    default: return u"none"_s;
    }
}

// A type 0 or a width of zero or less reads "none". Type 2 reads "enhanced", and any other type
// reads dashed or solid by dashStyle.
QString cqlOutlineType(const OutlineData& o) {
    if (o.type == 0 || o.width <= 0) return u"none"_s;
    if (o.type == 2) return u"enhanced"_s;
    return o.dashStyle != 0 ? u"dot-dash"_s : u"solid"_s;
}

// CMY has no name of its own here and reads "unknown".
QString colorTypeName(int model) {
    switch (model) {
    case ColorPantone: return u"pantone"_s;
    case ColorCMYK: return u"cmyk"_s;
    case ColorCMY: return u"unknown"_s;
    case ColorRGB: return u"rgb"_s;
    case ColorHSB: return u"hsb"_s;
    case ColorHLS: return u"hsl"_s;
    case ColorGray: return u"grayscale"_s;
    case ColorYIQ: return u"yiq255"_s;
    case ColorLab: return u"lab"_s;
    case ColorPantoneHex: return u"pantone hex"_s;
    case ColorRegistration: return u"registration"_s;
    default: return u"none"_s;
    }
}

// Gets a shared pointer from a const node so the Text wrapper can be built; the node must already
// be held by a shared pointer.
ShapePtr shapePtr(const ShapeNode& n) { return const_cast<ShapeNode&>(n).shared_from_this(); }

// An effect value is its effect group, or the shape itself with the own effect (lens,
// distortion) in ptr.
Value effectOf(const ShapeNode& n, int kind) {
    // Effect groups are searched before own effects, so a group effect of a kind hides an own
    // effect of the same kind.
    for (const auto& g : effectsOf(n))
        if (g->d.extras->effect.kind == kind) return O(ClsEffect, g.get());
    // For an own effect, ptr points at the EffectData inside the shape's ownEffects vector.
    for (const auto& e : n.d.extras->ownEffects)
        if (e.kind == kind) return O(ClsEffect, &n, &e);
    return {};
}
const EffectData& effectData(const Value& v) {
    // ptr set means an own effect; otherwise the value's shape is an effect group and its extras
    // hold the effect.
    return v.ptr ? *static_cast<const EffectData*>(v.ptr) : S(v).d.extras->effect;
}

// ---- @com: the shape ----------------------------------------------------------------------
const Member kShape[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.type); }},
    {"staticid", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).staticId); }},
    {"name", tStr, [](const Value& v, const EvalCtx&) { return Value::string(S(v).d.name); }},
    {"locked", tBool, [](const Value& v, const EvalCtx&) { return B(S(v).d.locked); }},
    {"rotationangle", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.rotation); }},
    {"canhavefill", tBool, [](const Value& v, const EvalCtx&) { return B(canHaveFill(S(v))); }},
    {"canhaveoutline", tBool, [](const Value& v, const EvalCtx&) { return B(canHaveOutline(S(v))); }},
    {"issimpleshape", tBool,
     [](const Value& v, const EvalCtx&) {
         // Simple means not group-like, not a symbol or custom shape, and holding no powerclip
         // contents.
         const ShapeNode& n = S(v);
         return B(!n.isGroupLike() && n.d.type != TypeSymbol && n.d.type != TypeCustom && n.clip.empty());
     }},
    {"shapes", coll(ClsShape),
     [](const Value& v, const EvalCtx&) {
         ValueList out;
         // Only live members are listed.
         forEachMember(S(v), [&](const ShapePtr& c) {
             if (c->alive) out.push_back(O(ClsShape, c.get()));
         });
         return Value::collection(std::move(out), ClsShape);
     }},
    {"parentgroup", obj(ClsShape),
     [](const Value& v, const EvalCtx&) {
         const ShapeNode& n = S(v);
         // A shape inside a powerclip reports no parent group, even though parent is set.
         return n.parent && !n.inClip ? O(ClsShape, n.parent) : Value();
     }},
    {"layer", obj(ClsLayer),
     [](const Value& v, const EvalCtx&) { return S(v).layer ? O(ClsLayer, v.shape, S(v).layer) : Value(); }},
    {"powerclip", obj(ClsPowerClip),
     [](const Value& v, const EvalCtx&) { return S(v).clip.empty() ? Value() : O(ClsPowerClip, v.shape); }},
    {"curve", obj(ClsCurve),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypeCurve ? O(ClsCurve, v.shape) : Value(); }},
    {"effects", obj(ClsEffects), [](const Value& v, const EvalCtx&) { return O(ClsEffects, v.shape); }},
    {"effect", obj(ClsEffect),
     [](const Value& v, const EvalCtx&) { return S(v).d.extras->effect.kind >= 0 ? O(ClsEffect, v.shape) : Value(); }},
    {"fill", obj(ClsComFill), [](const Value& v, const EvalCtx&) { return O(ClsComFill, v.shape); }},
    {"outline", obj(ClsComOutline), [](const Value& v, const EvalCtx&) { return O(ClsComOutline, v.shape); }},
    {"transparency", obj(ClsTransparency), [](const Value& v, const EvalCtx&) { return O(ClsTransparency, v.shape); }},
    {"bitmap", obj(ClsBitmap),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypeBitmap ? O(ClsBitmap, v.shape) : Value(); }},
    {"text", obj(ClsText),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypeText ? O(ClsText, v.shape) : Value(); }},
    {"rectangle", obj(ClsRectangle),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypeRectangle ? O(ClsRectangle, v.shape) : Value(); }},
    {"polygon", obj(ClsPolygon),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypePolygon ? O(ClsPolygon, v.shape) : Value(); }},
    {"ellipse", obj(ClsEllipse),
     [](const Value& v, const EvalCtx&) { return S(v).d.type == TypeEllipse ? O(ClsEllipse, v.shape) : Value(); }},
    {"leftx", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).left())); }},
    {"rightx", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).right())); }},
    {"topy", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).bottom())); }},
    {"bottomy", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).top())); }},
    {"centerx", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).center().x())); }},
    {"centery", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).center().y())); }},
    {"sizewidth", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).width())); }},
    {"sizeheight", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, shapeBox(S(v)).height())); }},
};

// A layer value carries its shape in shape and the LayerNode in ptr, as the shape's "layer" member
// builds it.
const LayerNode& L(const Value& v) { return *static_cast<const LayerNode*>(v.ptr); }
// isspeciallayer is true for any kind other than LayerNormal.
const Member kLayer[] = {
    {"master", tBool, [](const Value& v, const EvalCtx&) { return B(L(v).isMaster()); }},
    {"isspeciallayer", tBool, [](const Value& v, const EvalCtx&) { return B(L(v).kind != LayerNormal); }},
    {"visible", tBool, [](const Value& v, const EvalCtx&) { return B(L(v).visible); }},
    {"printable", tBool, [](const Value& v, const EvalCtx&) { return B(L(v).printable); }},
    {"editable", tBool, [](const Value& v, const EvalCtx&) { return B(L(v).editable); }},
    {"name", tStr, [](const Value& v, const EvalCtx&) { return Value::string(L(v).name); }},
};

// ---- fills and outlines -------------------------------------------------------------------
const Member kCqlFill[] = {
    {"type", tStr, [](const Value& v, const EvalCtx&) { return Value::string(cqlFillType(fillOf(S(v)).type)); }},
    {"color", tColor,
     [](const Value& v, const EvalCtx&) {
         const FillData& f = fillOf(S(v));
         // Only a uniform fill has a colour; other fill types read a null value.
         return f.type == FillUniform ? Value::heldCol(f.uniform) : Value();
     }},
    {"fountain", obj(ClsCqlFountain),
     [](const Value& v, const EvalCtx&) {
         return fillOf(S(v)).type == FillFountain ? O(ClsCqlFountain, v.shape) : Value();
     }},
};

// Unlike Fill.Fountain.Colors, this list includes the end colours: start, every mid in order, then
// end. A fountain with two mids gives four colours.
const Member kCqlFountain[] = {
    {"colors", coll(ClsColor),
     [](const Value& v, const EvalCtx&) {
         const FountainData& f = fillOf(S(v)).fountain.get();
         std::vector<ColorValue> all{f.start};
         for (const auto& m : f.mids) all.push_back(m.color);
         all.push_back(f.end);
         return Value::collection(colorList(all), ClsColor);
     }},
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->type); }},
    {"angle", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->angle); }},
};

const Member kCqlOutline[] = {
    {"type", tStr, [](const Value& v, const EvalCtx&) { return Value::string(cqlOutlineType(outlineOf(S(v)))); }},
    {"color", tColor,
     [](const Value& v, const EvalCtx&) {
         // With no outline (type 0) the colour is null.
         const OutlineData& o = outlineOf(S(v));
         return o.type != 0 ? Value::heldCol(o.color) : Value();
     }},
    {"width", tDim,
     [](const Value& v, const EvalCtx&) {
         const OutlineData& o = outlineOf(S(v));
         // The width stays a dimension in millimetres, unconverted, and is 0 when there is no
         // outline.
         return Value::dim(o.type != 0 ? o.width : 0);
     }},
};

// The numeric fill type is given raw. uniformcolor gives a default ColorValue instead of null for
// non-uniform fills.
const Member kComFill[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).type); }},
    {"uniformcolor", tColor,
     [](const Value& v, const EvalCtx&) {
         const FillData& f = fillOf(S(v));
         return Value::col(f.type == FillUniform ? f.uniform : ColorValue{});
     }},
    {"fountain", obj(ClsComFountain),
     [](const Value& v, const EvalCtx&) {
         return fillOf(S(v)).type == FillFountain ? O(ClsComFountain, v.shape) : Value();
     }},
    {"pattern", obj(ClsComPattern),
     [](const Value& v, const EvalCtx&) {
         return fillOf(S(v)).type == FillPattern ? O(ClsComPattern, v.shape) : Value();
     }},
};

// Fill.Pattern yields this class only for pattern fills, so the pattern is present when these
// members run.
const Member kComPattern[] = {
    {"frontcolor", tColor, [](const Value& v, const EvalCtx&) { return Value::col(fillOf(S(v)).pattern->front); }},
    {"backcolor", tColor, [](const Value& v, const EvalCtx&) { return Value::col(fillOf(S(v)).pattern->back); }},
};

// colors here holds only the mid colours; the start and end colours have members of their own.
const Member kComFountain[] = {
    {"colors", coll(ClsColor),
     [](const Value& v, const EvalCtx&) {
         std::vector<ColorValue> mids;
         for (const auto& m : fillOf(S(v)).fountain->mids) mids.push_back(m.color);
         return Value::collection(colorList(mids), ClsColor);
     }},
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->type); }},
    {"angle", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->angle); }},
    {"steps", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->steps); }},
    {"edgepad", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->edgePad); }},
    {"midpoint", tNum, [](const Value& v, const EvalCtx&) { return N(fillOf(S(v)).fountain->midPoint); }},
    {"startcolor", tColor, [](const Value& v, const EvalCtx&) { return Value::col(fillOf(S(v)).fountain->start); }},
    {"endcolor", tColor, [](const Value& v, const EvalCtx&) { return Value::col(fillOf(S(v)).fountain->end); }},
};

// width is converted to the query unit and reads 0 with no outline. The colour, by contrast, is
// read whatever the type.
const Member kComOutline[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(outlineOf(S(v)).type); }},
    {"width", tNum,
     [](const Value& v, const EvalCtx& c) {
         const OutlineData& o = outlineOf(S(v));
         return N(o.type != 0 ? du(c, o.width) : 0);
     }},
    {"color", tColor, [](const Value& v, const EvalCtx&) { return Value::heldCol(outlineOf(S(v)).color); }},
    {"scalewithshape", tBool, [](const Value& v, const EvalCtx&) { return B(outlineOf(S(v)).scaleWithShape); }},
    {"behindfill", tBool, [](const Value& v, const EvalCtx&) { return B(outlineOf(S(v)).behindFill); }},
    {"linecaps", tNum, [](const Value& v, const EvalCtx&) { return N(outlineOf(S(v)).lineCaps); }},
};

const Member kTransparency[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.transparencyType); }},
};

// The Bitmap member yields this class only for TypeBitmap shapes.
const BitmapData& BM(const Value& v) { return S(v).d.bitmap.get(); }
const Member kBitmap[] = {
    {"mode", tNum, [](const Value& v, const EvalCtx&) { return N(BM(v).mode); }},
    {"resolutionx", tNum, [](const Value& v, const EvalCtx&) { return N(std::round(BM(v).resolutionX)); }},
    {"resolutiony", tNum, [](const Value& v, const EvalCtx&) { return N(std::round(BM(v).resolutionY)); }},
    {"transparent", tBool, [](const Value& v, const EvalCtx&) { return B(BM(v).transparent); }},
    {"watermarked", tBool, [](const Value& v, const EvalCtx&) { return B(BM(v).watermarked); }},
    {"cropped", tBool, [](const Value& v, const EvalCtx&) { return B(BM(v).cropped); }},
    {"externallylinked", tBool, [](const Value& v, const EvalCtx&) { return B(BM(v).externallyLinked); }},
    {"linkfilename", tStr, [](const Value& v, const EvalCtx&) { return Value::string(BM(v).linkFileName); }},
};

// ---- texts ------------------------------------------------------------------------------------
const TextData& TX(const Value& v) { return S(v).d.text.get(); }
// Story formatting comes from the first run; a text with no runs reads a default CharFormat.
const CharFormat& firstFormat(const TextData& t) {
    static const CharFormat none;
    return t.runs.empty() ? none : t.runs.front().format;
}

// frames is a counter fixed at 1. overflow builds a Text wrapper around the shape and asks it.
const Member kText[] = {
    {"story", obj(ClsStory), [](const Value& v, const EvalCtx&) { return O(ClsStory, v.shape); }},
    {"frame", obj(ClsFrame), [](const Value& v, const EvalCtx&) { return O(ClsFrame, v.shape); }},
    {"frames", obj(ClsCounter), [](const Value& v, const EvalCtx&) { return O(ClsCounter, v.shape, nullptr, 1); }},
    {"overflow", tBool,
     [](const Value& v, const EvalCtx&) { return B(qv::draw::Text(shapePtr(S(v))).Overflow()); }},
    {"isartistic", tBool, [](const Value& v, const EvalCtx&) { return B(S(v).d.artistic); }},
};

const Member kStory[] = {
    {"text", tStr, [](const Value& v, const EvalCtx&) { return Value::string(TX(v).text); }},
    {"font", tStr, [](const Value& v, const EvalCtx&) { return Value::string(firstFormat(TX(v)).font); }},
    {"size", tNum, [](const Value& v, const EvalCtx&) { return N(firstFormat(TX(v)).size); }},
    {"bold", tBool, [](const Value& v, const EvalCtx&) { return B(firstFormat(TX(v)).bold); }},
    {"italic", tBool, [](const Value& v, const EvalCtx&) { return B(firstFormat(TX(v)).italic); }},
    {"underline", tNum, [](const Value& v, const EvalCtx&) { return N(firstFormat(TX(v)).underline); }},
    {"alignment", tNum, [](const Value& v, const EvalCtx&) { return N(TX(v).alignment); }},
    // An empty story still holds its paragraph mark: one character, as the system's
    // "Characters.Count=1 and Story=''" filter for empty texts expects.
    {"characters", obj(ClsCounter),
     [](const Value& v, const EvalCtx&) {
         // "abc" counts 3 and an empty story counts 1, while length reads 0 for the empty story.
         return O(ClsCounter, v.shape, nullptr, std::max(1, int(TX(v).text.size())));
     }},
    {"length", tNum, [](const Value& v, const EvalCtx&) { return N(double(TX(v).text.size())); }},
};

// isinsidecontainer tests only for a non-zero containerId. container resolves through the Text API
// and reads null when there is none.
const Member kFrame[] = {
    {"verticalalignment", tNum, [](const Value& v, const EvalCtx&) { return N(TX(v).verticalAlignment); }},
    {"isfittedtopath", tBool, [](const Value& v, const EvalCtx&) { return B(TX(v).fittedToPath); }},
    {"isinsidecontainer", tBool, [](const Value& v, const EvalCtx&) { return B(TX(v).containerId != 0); }},
    {"container", obj(ClsShape),
     [](const Value& v, const EvalCtx&) {
         const Shape c = qv::draw::Text(shapePtr(S(v))).Frame().Container();
         return c.IsNull() ? Value() : O(ClsShape, c.node().get());
     }},
};

// The count was fixed in aux when the counter object was made.
const Member kCounter[] = {
    {"count", tNum, [](const Value& v, const EvalCtx&) { return N(v.aux); }},
};

// ---- geometry kinds ----------------------------------------------------------------------------
const Member kCurve[] = {
    {"closed", tBool,
     [](const Value& v, const EvalCtx&) {
         // True only when every sub-path of the curve is closed.
         return B(S(v).d.curve->allClosed());
     }},
    {"nodes", obj(ClsCounter),
     [](const Value& v, const EvalCtx&) {
         return O(ClsCounter, v.shape, nullptr, int(S(v).d.curve->nodeCount()));
     }},
    {"subpaths", obj(ClsCounter),
     [](const Value& v, const EvalCtx&) {
         return O(ClsCounter, v.shape, nullptr, int(S(v).d.curve->subPaths().size()));
     }},
    {"length", tNum, [](const Value& v, const EvalCtx& c) { return N(du(c, docPath(S(v)).length())); }},
};

const Member kRectangle[] = {
    {"maxradius", tNum,
     [](const Value& v, const EvalCtx& c) {
         // Half the shorter side of the box in the query unit: a 40 × 20 mm box gives 10 mm.
         const QRectF b = shapeBox(S(v));
         return N(du(c, std::min(b.width(), b.height()) / 2));
     }},
};
const Member kPolygon[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.extras->polygon.type); }},
    {"sides", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.extras->polygon.sides); }},
};
const Member kEllipse[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.extras->ellipse.type); }},
    {"startangle", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.extras->ellipse.startAngle); }},
    {"endangle", tNum, [](const Value& v, const EvalCtx&) { return N(S(v).d.extras->ellipse.endAngle); }},
};

// Contents are listed from the back of the clip vector and only while alive. parent is the
// clipping shape itself.
const Member kPowerClip[] = {
    {"shapes", coll(ClsShape),
     [](const Value& v, const EvalCtx&) {
         ValueList out;
         const auto& clip = S(v).clip;
         for (auto it = clip.rbegin(); it != clip.rend(); ++it)
             if ((*it)->alive) out.push_back(O(ClsShape, it->get()));
         return Value::collection(std::move(out), ClsShape);
     }},
    {"parent", obj(ClsShape), [](const Value& v, const EvalCtx&) { return O(ClsShape, v.shape); }},
};

// ---- effects --------------------------------------------------------------------------------------
const Member kEffects[] = {
    {"count", tNum,
     [](const Value& v, const EvalCtx&) { return N(double(effectsOf(S(v)).size() + S(v).d.extras->ownEffects.size())); }},
    {"extrudeeffect", obj(ClsEffect), [](const Value& v, const EvalCtx&) { return effectOf(S(v), EffectExtrude); }},
    {"contoureffect", obj(ClsEffect), [](const Value& v, const EvalCtx&) { return effectOf(S(v), EffectContour); }},
    {"dropshadoweffect", obj(ClsEffect),
     [](const Value& v, const EvalCtx&) { return effectOf(S(v), EffectDropShadow); }},
    {"lenseffect", obj(ClsEffect), [](const Value& v, const EvalCtx&) { return effectOf(S(v), EffectLens); }},
    {"blendeffects", coll(ClsEffect),
     [](const Value& v, const EvalCtx&) {
         // With no blend groups this reads null, not an empty collection.
         ValueList out;
         for (const auto& g : effectsOf(S(v)))
             if (g->d.extras->effect.kind == EffectBlend) out.push_back(O(ClsEffect, g.get()));
         return out.empty() ? Value() : Value::collection(std::move(out), ClsEffect);
     }},
    {"toarray", coll(ClsEffect),
     [](const Value& v, const EvalCtx&) {
         // Groups come first, then own effects, the same two sources Effects.Count adds up.
         ValueList out;
         for (const auto& g : effectsOf(S(v))) out.push_back(O(ClsEffect, g.get()));
         for (const auto& e : S(v).d.extras->ownEffects) out.push_back(O(ClsEffect, v.shape, &e));
         return Value::collection(std::move(out), ClsEffect);
     }},
};

// Null unless the effect is of that kind. ptr is passed on, so an own effect stays addressed
// through its details.
Value detail(const Value& v, int kind) {
    return effectData(v).kind == kind ? O(ClsEffectDetail, v.shape, v.ptr) : Value();
}
const Member kEffect[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(effectData(v).kind); }},
    {"extrude", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectExtrude); }},
    {"contour", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectContour); }},
    {"dropshadow", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectDropShadow); }},
    {"blend", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectBlend); }},
    {"lens", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectLens); }},
    {"distortion", obj(ClsEffectDetail), [](const Value& v, const EvalCtx&) { return detail(v, EffectDistortion); }},
};
// One class for the details of every kind: a member another kind lacks reads 0.
const Member kEffectDetail[] = {
    {"type", tNum, [](const Value& v, const EvalCtx&) { return N(effectData(v).subType); }},
    {"direction", tNum, [](const Value& v, const EvalCtx&) { return N(effectData(v).subType); }},
    {"cornertype", tNum, [](const Value& v, const EvalCtx&) { return N(effectData(v).cornerType); }},
    {"endcaptype", tNum, [](const Value& v, const EvalCtx&) { return N(effectData(v).endCapType); }},
};

// ---- colours -------------------------------------------------------------------------------------
const ColorValue& CV(const Value& v) { return *v.color; }
// A colour already in the model answers its stored channel; otherwise the colour is converted on
// each read.
int channel(const Value& v, int model, int index) {
    const ColorValue& c = CV(v);
    if (c.model == model) return c.v[index]; // what converting to its own model gives
    return ConvertColor(c, model == ColorCMYK && c.model != ColorCMYK ? ColorCMYK : model).v[index];
}
// The channels object has no shape: the model rides in aux and the colour pointer is copied over,
// for letter() to read.
Value channels(const Value& v, int model) {
    Value x = Value::object(ClsChannels, nullptr, nullptr, model);
    x.color = v.color;
    return x;
}

#define CHANNEL(name, model, index) \
    {name, tNum, [](const Value& v, const EvalCtx&) { return N(channel(v, model, index)); }}

// "hsl" and "hls" both give HLS channels. type is an enumeration carrying both the model number
// and its name.
const Member kColor[] = {
    {"type", tEnum, [](const Value& v, const EvalCtx&) { return Value::enumeration(CV(v).model, colorTypeName(CV(v).model)); }},
    {"cmyk", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorCMYK); }},
    {"cmy", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorCMY); }},
    {"rgb", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorRGB); }},
    {"hsb", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorHSB); }},
    {"hsl", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorHLS); }},
    {"hls", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorHLS); }},
    {"lab", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorLab); }},
    {"yiq", obj(ClsChannels), [](const Value& v, const EvalCtx&) { return channels(v, ColorYIQ); }},
    CHANNEL("gray", ColorGray, 0),
    CHANNEL("cmycyan", ColorCMY, 0),
    CHANNEL("cmymagenta", ColorCMY, 1),
    CHANNEL("cmyyellow", ColorCMY, 2),
    CHANNEL("cmykcyan", ColorCMYK, 0),
    CHANNEL("cmykmagenta", ColorCMYK, 1),
    CHANNEL("cmykyellow", ColorCMYK, 2),
    CHANNEL("cmykblack", ColorCMYK, 3),
    CHANNEL("hlshue", ColorHLS, 0),
    CHANNEL("hlslightness", ColorHLS, 1),
    CHANNEL("hlssaturation", ColorHLS, 2),
    CHANNEL("hsbhue", ColorHSB, 0),
    CHANNEL("hsbsaturation", ColorHSB, 1),
    CHANNEL("hsbbrightness", ColorHSB, 2),
    CHANNEL("labluminance", ColorLab, 0),
    CHANNEL("labcomponenta", ColorLab, 1),
    CHANNEL("labcomponentb", ColorLab, 2),
    CHANNEL("rgbred", ColorRGB, 0),
    CHANNEL("rgbgreen", ColorRGB, 1),
    CHANNEL("rgbblue", ColorRGB, 2),
    CHANNEL("yiqluminancey", ColorYIQ, 0),
    CHANNEL("yiqchromai", ColorYIQ, 1),
    CHANNEL("yiqchromaq", ColorYIQ, 2),
    {"name", tStr, [](const Value& v, const EvalCtx&) { return Value::string(ColorName(CV(v), false)); }},
};
#undef CHANNEL

// The channel a letter names in the model of the group.
int letterIndex(char letter, int model) {
    switch (model) {
    case ColorCMYK: return letter == 'c' ? 0 : letter == 'm' ? 1 : letter == 'y' ? 2 : letter == 'k' ? 3 : -1;
    case ColorCMY: return letter == 'c' ? 0 : letter == 'm' ? 1 : letter == 'y' ? 2 : -1;
    case ColorRGB: return letter == 'r' ? 0 : letter == 'g' ? 1 : letter == 'b' ? 2 : -1;
    case ColorHSB: return letter == 'h' ? 0 : letter == 's' ? 1 : letter == 'b' ? 2 : -1;
    case ColorHLS: return letter == 'h' ? 0 : letter == 'l' ? 1 : letter == 's' ? 2 : -1;
    case ColorLab: return letter == 'l' ? 0 : letter == 'a' ? 1 : letter == 'b' ? 2 : -1;
    case ColorYIQ: return letter == 'y' ? 0 : letter == 'i' ? 1 : letter == 'q' ? 2 : -1;
    default: return -1;
    }
}

// Reads the channel after converting to the group's model. cmyk.k reads index 3, while rgb.k gives
// a null value.
template <char L> Value letter(const Value& v, const EvalCtx&) {
    const int i = letterIndex(L, v.aux);
    if (i < 0) return {};
    return N(ConvertColor(*v.color, v.aux).v[i]);
}

// One table serves every model; a letter the group's model lacks reads null.
const Member kChannels[] = {
    {"c", tNum, letter<'c'>}, {"m", tNum, letter<'m'>}, {"y", tNum, letter<'y'>}, {"k", tNum, letter<'k'>},
    {"r", tNum, letter<'r'>}, {"g", tNum, letter<'g'>}, {"b", tNum, letter<'b'>}, {"h", tNum, letter<'h'>},
    {"s", tNum, letter<'s'>}, {"l", tNum, letter<'l'>}, {"a", tNum, letter<'a'>}, {"i", tNum, letter<'i'>},
    {"q", tNum, letter<'q'>},
};

// ---- @-properties ---------------------------------------------------------------------------------
const Member kAt[] = {
    {"type", tStr, [](const Value& v, const EvalCtx&) { return Value::string(shapeTypeName(S(v))); }},
    {"name", tStr, [](const Value& v, const EvalCtx&) { return Value::string(S(v).d.name); }},
    {"left", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).left()); }},
    {"right", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).right()); }},
    {"top", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).bottom()); }},
    {"bottom", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).top()); }},
    {"centerx", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).center().x()); }},
    {"centery", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).center().y()); }},
    {"width", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).width()); }},
    {"height", tDim, [](const Value& v, const EvalCtx&) { return Value::dim(shapeBox(S(v)).height()); }},
    {"fill", obj(ClsCqlFill), [](const Value& v, const EvalCtx&) { return O(ClsCqlFill, v.shape); }},
    {"outline", obj(ClsCqlOutline), [](const Value& v, const EvalCtx&) { return O(ClsCqlOutline, v.shape); }},
    {"colors", coll(ClsColor),
     [](const Value& v, const EvalCtx&) { return Value::collection(shapeColors(S(v)), ClsColor); }},
    {"com", obj(ClsShape), [](const Value& v, const EvalCtx&) { return O(ClsShape, v.shape); }},
};

// A member array with its length and a class name used where members are reported.
struct Table {
    const Member* begin;
    size_t size;
    const char* name;
};

// Deduces the array length so each table entry cannot go out of step with its array.
template <size_t N> constexpr Table tableOf(const Member (&m)[N], const char* name) { return {m, N, name}; }

// Indexed by class id, so entries must follow the class enumeration's order. The static_assert
// checks only the count. An id out of range falls to entry 0, which has no members, so every
// lookup on it fails.
const Table& table(int cls) {
    static const Table tables[] = {
        {nullptr, 0, "nothing"},
        tableOf(kShape, "Shape"),
        tableOf(kLayer, "Layer"),
        tableOf(kCqlFill, "@fill"),
        tableOf(kCqlOutline, "@outline"),
        tableOf(kCqlFountain, "fountain"),
        tableOf(kComFill, "Fill"),
        tableOf(kComOutline, "Outline"),
        tableOf(kComFountain, "FountainFill"),
        tableOf(kComPattern, "PatternFill"),
        tableOf(kEffects, "Effects"),
        tableOf(kEffect, "Effect"),
        tableOf(kEffectDetail, "effect"),
        tableOf(kTransparency, "Transparency"),
        tableOf(kBitmap, "Bitmap"),
        tableOf(kText, "Text"),
        tableOf(kStory, "TextRange"),
        tableOf(kFrame, "TextFrame"),
        tableOf(kCounter, "collection"),
        tableOf(kCurve, "Curve"),
        tableOf(kRectangle, "Rectangle"),
        tableOf(kPolygon, "Polygon"),
        tableOf(kEllipse, "Ellipse"),
        tableOf(kPowerClip, "PowerClip"),
        tableOf(kChannels, "colour channels"),
        tableOf(kColor, "Color"),
    };
    static_assert(sizeof(tables) / sizeof(tables[0]) == ClsCount_);
    return tables[cls >= 0 && cls < ClsCount_ ? cls : 0];
}

// A linear, case-sensitive scan, first match wins; it answers null when no member has the name.
const Member* lookup(const Table& t, const QString& name) {
    for (size_t i = 0; i < t.size; ++i)
        if (name == QLatin1String(t.begin[i].name)) return &t.begin[i];
    return nullptr;
}

} // namespace

// Visits colours in a fixed order: fill colours (uniform; fountain start, mids, end; pattern
// front, back), then the outline colour when there is an outline, then table cell fills, then
// children. Colours of model ColorNone are skipped, and repeats are visited each time.
void forEachColourOf(const ShapeNode& n, const std::function<void(const ColorValue&)>& visit) {
    auto add = [&](const ColorValue& c) {
        if (c.model != ColorNone) visit(c);
    };
    auto addFill = [&](const FillData& f) {
        switch (f.type) {
        case FillUniform: add(f.uniform); break;
        case FillFountain:
            add(f.fountain->start);
            for (const auto& m : f.fountain->mids) add(m.color);
            add(f.fountain->end);
            break;
        case FillPattern:
            add(f.pattern->front);
            add(f.pattern->back);
            break;
        default: break;
        }
    };
    // A text visits the fill and outline colours of every run, not just the first.
    if (n.d.type == TypeText) {
        for (const auto& r : n.d.text->runs) {
            addFill(r.format.fill);
            if (r.format.outline.type != 0) add(r.format.outline.color);
        }
    } else {
        addFill(n.d.fill);
        if (n.d.outline.type != 0) add(n.d.outline.color);
    }
    // Custom shapes add the fills of their table cells.
    if (n.d.type == TypeCustom)
        for (const auto& c : n.d.table->cells) addFill(c.fill);
    // Live children are walked from the back of the vector, each recursively in the same order.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
        if ((*it)->alive) forEachColourOf(**it, visit);
}


const Member* findMember(int cls, const QString& lowerName) { return lookup(table(cls), lowerName); }
const char* className(int cls) { return table(cls).name; }
// Builds the @ table on each call and looks the name up in it.
const Member* findAtProperty(const QString& lowerName) { return lookup(tableOf(kAt, "@"), lowerName); }

// Keeps the first occurrence of each colour by ==, in visiting order. A red fill, a red outline
// and a blue child give red then blue. The check compares against every colour kept so far.
ValueList shapeColors(const ShapeNode& node) {
    std::vector<ColorValue> cs;
    forEachColourOf(node, [&](const ColorValue& c) {
        for (const auto& x : cs)
            if (x == c) return;
        cs.push_back(c);
    });
    return colorList(cs);
}

} // namespace qv::draw::internal
