#pragma once
// The outlines of the set pixels of a mask, followed along the pixel edges in one pass
// over the edges between set and clear pixels (the tracer's pixel regions).
//
// Regions are the set pixels joined by their sides (pixels touching only at a corner are
// apart, so the clear pixels between them join the background). Rings run along the pixel
// corners' grid, x right and y down, with only their corners kept: outer rings have a
// positive ClipperLib::Area, holes a negative one, as the polygon engine's union of the
// pixels gives them.
#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <vector>

namespace qv::draw::internal {

struct MaskRegion {
    ClipperLib::Path outer;
    std::vector<ClipperLib::Path> holes;
};

// The regions of the mask (w × h, row by row, 1 = set, 0 = clear), in the order of their
// first pixel row by row; a region inside another's hole is a region of its own. The
// edges walked are marked in the mask's higher bits (left there), so that a large picture
// needs no second array.
std::vector<MaskRegion> maskRegions(std::vector<uint8_t>& mask, int w, int h);

} // namespace qv::draw::internal
