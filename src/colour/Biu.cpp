// The palette extraction's test window.
#include "colour/Biu.h"

#include "automation/draw/Document.h"
#include "colour/C_ArtWork.h"
#include "colour/ToolWindowDoors.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Ui.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// The palette is extracted with ten colours.
constexpr int kColours = 10;
}

Biu::Biu(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"Biu"_s);
    auto* column = new QVBoxLayout(this);
    Command1 = named(new QPushButton(u"Command1"_s, this), u"Command1");
    column->addWidget(Command1);
    // A click runs Command1_Click through connectDoor under the name "Command1".
    connectDoor(this, Command1, &QPushButton::clicked, u"Command1"_s, [this] { Command1_Click(); });
}

void Biu::Command1_Click() {
    // When CheckAppRun(true) fails, the click ends here.
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    // An empty selection shows a message and stops before any render.
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"未选中图片"_s);
        return;
    }
    // The box is read first: the render leaves the selection empty.
    const DoubleRect box{selection.LeftX(), selection.TopY(), selection.RightX(), selection.BottomY()};
    const QString bmp = RenderShapeToBmp(selection, false);
    // The command group lives until the method returns, so extraction and building both run while
    // it exists.
    CDRCommandGroup group(u"提取颜色"_s);
    QList<PaletteColour> colours;
    QList<double> shares;
    ExtractPalette(bmp, kColours, false, colours, shares);
    // The rectangles are placed from the box read before the render, each sized by its colour's
    // share.
    BuildPaletteArt(box, colours, shares);
}

} // namespace qv
