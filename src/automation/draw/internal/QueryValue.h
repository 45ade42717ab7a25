#pragma once
// Values of the query language and the static types the compiler checks them by.
#include "automation/draw/ColorValue.h"
#include "automation/draw/internal/Nodes.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qv::draw::internal {

enum class VK : quint8 { Null, Bool, Num, Str, Dim, Enum, Color, Coll, Obj, Any };

// Object classes reachable from a query.
enum Cls : int {
    ClsNone = 0,
    ClsShape,
    ClsLayer,
    ClsCqlFill,     // @fill
    ClsCqlOutline,  // @outline
    ClsCqlFountain, // @fill.fountain
    ClsComFill,     // @com.fill
    ClsComOutline,
    ClsComFountain,
    ClsComPattern,
    ClsEffects,
    ClsEffect,
    ClsEffectDetail, // .Extrude, .Contour, .DropShadow, .Blend, .Lens, .Distortion of an effect
    ClsTransparency,
    ClsBitmap,
    ClsText,
    ClsStory,
    ClsFrame,
    ClsCounter, // .Characters, .Frames, .Nodes: only a count
    ClsCurve,
    ClsRectangle,
    ClsPolygon,
    ClsEllipse,
    ClsPowerClip,
    ClsChannels, // .cmyk, .rgb, ... of a colour: aux = model
    ClsColor,    // members of colour values
    ClsCount_
};

struct Type {
    VK kind = VK::Any;
    int cls = ClsNone; // object class, or element class of a collection
    bool operator==(const Type& o) const { return kind == o.kind && cls == o.cls; }
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    VK k = VK::Null;
    bool b = false;
    double n = 0;  // numbers, dimensions (mm), enum numbers, counters
    QString s;     // strings, enum names
    int cls = ClsNone;
    int aux = 0;
    const ShapeNode* shape = nullptr;
    const void* ptr = nullptr;
    std::shared_ptr<const ColorValue> color;
    std::shared_ptr<const ValueList> list;

    static Value null() { return {}; }
    static Value boolean(bool v) { Value x; x.k = VK::Bool; x.b = v; return x; }
    static Value number(double v) { Value x; x.k = VK::Num; x.n = v; return x; }
    static Value string(QString v) { Value x; x.k = VK::Str; x.s = std::move(v); return x; }
    static Value dim(double mm) { Value x; x.k = VK::Dim; x.n = mm; return x; }
    static Value enumeration(double v, QString name) { Value x; x.k = VK::Enum; x.n = v; x.s = std::move(name); return x; }
    static Value col(const ColorValue& c) { Value x; x.k = VK::Color; x.color = std::make_shared<const ColorValue>(c); return x; }
    // A colour of the shape under test, read where it is held (no copy a shape): valid
    // while the query runs on that shape, which no query outlives.
    static Value heldCol(const ColorValue& c) {
        Value x;
        x.k = VK::Color;
        x.color = std::shared_ptr<const ColorValue>(std::shared_ptr<const ColorValue>(), &c);
        return x;
    }
    static Value collection(ValueList items, int elemCls = ClsNone) {
        Value x;
        x.k = VK::Coll;
        x.cls = elemCls;
        x.list = std::make_shared<const ValueList>(std::move(items));
        return x;
    }
    static Value object(int cls, const ShapeNode* shape, const void* ptr = nullptr, int aux = 0) {
        Value x;
        x.k = VK::Obj;
        x.cls = cls;
        x.shape = shape;
        x.ptr = ptr;
        x.aux = aux;
        return x;
    }
    bool isNull() const { return k == VK::Null; }
};

struct CompiledQuery;

// Per evaluation: the shape, units, the numbers of the query text and the lambda variables.
struct EvalCtx {
    const ShapeNode* shape = nullptr;
    double mmPerUnit = 1;
    const double* params = nullptr;      // the number literals of the text, in order
    const double* box = nullptr;         // box values read instead of the shape's (BoxVar order)
    const CompiledQuery* query = nullptr; // the text, for positions in run-time errors
    const Value* item = nullptr;
    const Value* lasteval = nullptr;
    const Value* bracket = nullptr; // the object of an enclosing [ ... ]
};

// A member of an object class.
struct Member {
    const char* name; // lower case
    Type type;
    Value (*get)(const Value& self, const EvalCtx& ctx);
};

// The member of a class by lower-case name; null when it has none.
const Member* findMember(int cls, const QString& lowerName);
const char* className(int cls);
// A shape's @-properties.
const Member* findAtProperty(const QString& lowerName);

// Colours of a shape for @colors (distinct, first seen first).
ValueList shapeColors(const ShapeNode& node);
// Every colour a shape shows, repeats included, in this order: its fill's colours
// (uniform; fountain start, middle stops, end; pattern front, back) and its drawn
// outline's, for a text those of each run; a table's cell fills; then its living
// members front to back. PowerClip contents are not visited; no colour is skipped.
void forEachColourOf(const ShapeNode& node, const std::function<void(const ColorValue&)>& visit);

} // namespace qv::draw::internal
