// The cut-out editor's preview mouse: the common rules, and each event handed to the
// handlers of the tool state it arrives in.
#include "images/Knockout.h"

#include "images/KnockoutPreviewBox.h"

namespace qv {

void Knockout::ImagePreview_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    m.MouseIsDown = true;
    switch (m.ToolState) {
    case 2:
        OutlineMouseDown(X, Y);
        break;
    case 8:
        CropMouseDown(X, Y);
        break;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    switch (m.ToolState) {
    case 2:
        OutlineMouseMove(X, Y);
        break;
    case 8:
        // The frame repaints itself as it moves.
        CropMouseMove(Buttons, X, Y);
        return;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Q_UNUSED(Shift);
    if (m.SourcePath.isEmpty())
        return;
    m.MouseIsDown = false;
    switch (m.ToolState) {
    case 2:
        OutlineMouseUp(Button, X, Y);
        break;
    case 8:
        CropMouseUp();
        break;
    default:
        break;
    }
    ImagePreview->update();
}

void Knockout::ImagePreview_DblClick() {
    if (m.SourcePath.isEmpty())
        return;
    switch (m.ToolState) {
    case 2:
        CommitOutline(true);
        break;
    case 8:
        CommandCropPic_Click();
        break;
    default:
        break;
    }
}

} // namespace qv
