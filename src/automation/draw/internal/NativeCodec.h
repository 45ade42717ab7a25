#pragma once
// Model values ↔ CBOR for the native file (docs/draw-native-format.md).
#include "automation/draw/internal/CborReader.h"
#include "automation/draw/internal/CborWriter.h"
#include "automation/draw/internal/Nodes.h"

#include <QCborValue>
#include <QHash>
#include <climits>

namespace qv::draw::internal {

inline constexpr const char* kNativeMagic = "QuorvillaDrawing";
inline constexpr int kNativeVersion = 1;

// Reading takes items checked whole (cborSkip) before: a shape at a time.

// An integer field of the file: absent or null gives fallback; an integer, or a number of
// integral value, from lo to hi its value; anything else a HostError naming the field.
qint64 readInteger(const CborItem& v, const char* field, qint64 fallback, qint64 lo, qint64 hi);
inline int readInt(const CborItem& v, const char* field, int fallback = 0) {
    return int(readInteger(v, field, fallback, INT_MIN, INT_MAX));
}

void writeColor(CborWriter& w, const ColorValue& c);
ColorValue decodeColor(const CborItem& v);
void writeFill(CborWriter& w, const FillData& f);
FillData decodeFill(const CborItem& v);
void writeOutline(CborWriter& w, const OutlineData& o);
OutlineData decodeOutline(const CborItem& v);
// One shape with its members, as the file holds it.
void writeShape(CborWriter& w, const ShapeNode& n);
// The same as a value (for comparing documents).
QCborValue encodeShape(const ShapeNode& n);

// Decoding makes detached nodes of doc; stored static ids are kept when free
// (keepIds) or replaced, and every replacement is written into idMap (old → new).
struct DecodeContext {
    DocNode* doc = nullptr;
    bool keepIds = true;
    QHash<qint32, qint32> idMap;
    std::vector<ShapeNode*> made; // every node made, for the id fix-up
};
ShapePtr decodeShape(const CborItem& v, DecodeContext& ctx);
// Rewrites stored ids inside the made nodes (effect controls, text containers, symbols).
void remapIds(DecodeContext& ctx);

} // namespace qv::draw::internal
