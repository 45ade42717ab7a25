/*
 * Declares the drawing host's handle classes and the SelectionInfo struct without defining them,
 * so headers can name these types in signatures without including each one's own header.
 */
#pragma once
// Forward declarations of the drawing host's handles.

namespace qv::draw {
class Application;
class Document;
class Page;
class Layer;
class Shape;
class ShapeRange;
class Shapes;
class Color;
class Fill;
class FountainFill;
class FountainColors;
class FountainColor;
class PatternFill;
class Outline;
class Curve;
class SubPath;
class Text;
class TextRange;
class TextFrame;
class Table;
class Cell;
class CellRange;
class Bitmap;
class PowerClip;
class Effects;
class Effect;
class Symbol;
class ShapeProperties;
class DocumentProperties;
class Window;
class Rect;
struct SelectionInfo;
} // namespace qv::draw
