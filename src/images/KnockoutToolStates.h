#pragma once
// The cut-out editor's tool states and what each shows: which panels and overlays are
// visible, which pointer the preview shows, whether the preview takes the keyboard
// focus. Every mouse and key handler of the editor dispatches on the state; the window's
// ToolStateControl applies the look answered here.
//
//  1 picture ready    2 outline drawing   3 hand (pan)     4 zoom box
//  5 pick reference, near or far colour   6 pick white or black point
//  7 brushes          8 crop              9 clone stamp    10 saved, drag out
//  11 file list       0 before the first state is entered (tools panel only)
#include <QtGlobal>
#include <optional>

namespace qv {

// The option chosen in the editor's one group of eight options.
enum class KnockoutOption {
    None,
    Restore,     // "复原笔(R)"
    Eraser,      // "橡皮擦(E)"
    Stamp,       // "仿制图章(F)"
    MagicEraser, // "魔术擦(W)"
    ColorDif,    // "色差运算(T)"
    MaskCalc,    // "蒙版取值（M）"
    MaskKeep,    // "全保留区(A)"
    MaskDelt,    // "全删除区(D)"
};

// True for the six brush options (the two area options are not brushes).
bool IsBrushOption(KnockoutOption option);

enum class KnockoutPointer {
    Arrow,
    Cross,
    Pick,    // the picker of our own (ToolIcon(1))
    ZoomBox, // the zoom box of our own (ToolIcon(2))
    Hand,    // the hand of our own (ToolIcon(3))
    // The crop frame's sizing pointers.
    SizeAll,  // four-way: the whole frame
    SizeNS,   // north-south: top or bottom edge
    SizeWE,   // west-east: left or right edge
    SizeNWSE, // north-west to south-east: top-left or bottom-right corner
    SizeNESW, // north-east to south-west: top-right or bottom-left corner
};

// One state's look. An empty optional leaves that control as it is.
struct KnockoutStateLook {
    std::optional<bool> ShowMask;       // "查看与编辑蒙版"
    std::optional<bool> KORst;          // "显示结果"
    std::optional<bool> PenCircle;
    std::optional<bool> FrameKnockout;  // the tools panel
    std::optional<bool> FrameCropPic;   // the crop panel
    std::optional<bool> FrameFile;      // the file panel
    std::optional<bool> FrameAlphaCalc;
    std::optional<bool> FrameMaskCalc;
    std::optional<KnockoutPointer> Pointer;
    std::optional<bool> OleDrag;        // the preview starts a drag by itself
    bool ClearBrushOptions = false;     // all six brush options cleared
    bool FocusPreview = false;          // the preview takes the focus (when visible)
    friend bool operator==(const KnockoutStateLook&, const KnockoutStateLook&) = default;
};

// The look of `ToolState` with `chosen` the option chosen at the moment. A state outside
// 0..11 changes nothing.
KnockoutStateLook LookOfToolState(qint32 ToolState, KnockoutOption chosen);

} // namespace qv
