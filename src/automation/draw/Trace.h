#pragma once
// Outline tracing of a bitmap (Bitmap::Trace): the picture's regions that differ from its
// background become filled curves in front of the bitmap.
//
// The background is the colour most of the four corners have (the top left one when they
// all differ); a pixel belongs to it when no channel differs by more than
// kTraceColourTolerance, and transparent pixels (alpha below half) always do. With
// RemoveEntireBackColor every such pixel is background, otherwise only those connected to
// the picture's edge; without RemoveBackground nothing is. The remaining pixels are
// merged into regions (one colour: GroupObjectsByColor and MergeAdjacentObjects are kept
// and change nothing), whose pixel outlines are simplified by the detail level (fewer
// nodes and no specks at low detail) and rounded by the corner smoothness (more smooth
// nodes at high smoothness).
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace qv::draw {

inline constexpr int kTraceColourTolerance = 32;

// The dialog in which the user adjusts a trace: answers true for OK with the values
// changed in place, false for cancel.
using TraceDialogFunction = std::function<bool(int& detailLevelPercent, int& cornerSmoothness)>;
// The program's dialog; without one every dialog answers as cancelled.
void SetTraceDialog(TraceDialogFunction dialog);

class TraceSettings {
public:
    TraceSettings() = default;
    explicit TraceSettings(Shape bitmap) : m_bitmap(std::move(bitmap)) {}
    bool IsNull() const { return m_bitmap.IsNull(); }

    int DetailLevelPercent() const { return m_detail; }
    void SetDetailLevelPercent(int v) { m_detail = std::clamp(v, 1, 100); }
    int CornerSmoothness() const { return m_smoothness; }
    void SetCornerSmoothness(int v) { m_smoothness = std::clamp(v, 0, 100); }
    bool DeleteOriginalObject() const { return m_deleteOriginal; }
    void SetDeleteOriginalObject(bool v) { m_deleteOriginal = v; }
    bool RemoveBackground() const { return m_removeBackground; }
    void SetRemoveBackground(bool v) { m_removeBackground = v; }
    bool RemoveEntireBackColor() const { return m_removeEntire; }
    void SetRemoveEntireBackColor(bool v) { m_removeEntire = v; }
    bool GroupObjectsByColor() const { return m_groupByColour; }
    void SetGroupObjectsByColor(bool v) { m_groupByColour = v; }
    bool MergeAdjacentObjects() const { return m_mergeAdjacent; }
    void SetMergeAdjacentObjects(bool v) { m_mergeAdjacent = v; }

    // The trace dialog (SetTraceDialog) on the current settings; the owner window handle
    // is accepted and not used. True for OK; cancel makes Finish trace nothing.
    bool ShowDialog(qint32 ownerWindow = 0);
    // Traces: the regions as curves of the region's average colour, without outline, in
    // front of the bitmap, one curve per region (its holes inside it), as one undo step;
    // deletes the bitmap when asked. Answers the curves, possibly none. HostError when the
    // bitmap is gone.
    ShapeRange Finish();

private:
    Shape m_bitmap;
    int m_detail = 50;
    int m_smoothness = 50;
    bool m_deleteOriginal = true;
    bool m_removeBackground = true;
    bool m_removeEntire = false;
    bool m_groupByColour = false;
    bool m_mergeAdjacent = false;
    bool m_cancelled = false;
};

} // namespace qv::draw
