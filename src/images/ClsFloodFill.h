#pragma once
// The magic eraser's click action: from a clicked pixel it erases the connected pixels
// of similar colour inside CALC of the result picture. The window makes a new object
// whenever the magic eraser is chosen and sets its tolerance from the tolerance slider.
//
// The object reads the result picture and CALC from the window's model when it fills,
// not copies taken when it was made: "删" and "重抠" rebuild CALC while the magic eraser
// stays chosen, and another picture replaces the result, and a fill must always see the
// ones in force.
#include <QtGlobal>

namespace qv {

struct KnockoutModel;

class ClsFloodFill {
public:
    // REQUIRES: model outlives the object.
    explicit ClsFloodFill(const KnockoutModel& model) : m_model(&model) {}

    // The colour tolerance, 0 to 255: the largest channel difference from the clicked
    // pixel that is still erased.
    float CF = 0;
    // The picture's size as the window set it (W and H).
    qint32 GDIpWidth = 0;
    qint32 GDIpHeight = 0;

    const KnockoutModel& Model() const { return *m_model; }

private:
    const KnockoutModel* m_model;
};

} // namespace qv
