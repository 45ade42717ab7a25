#pragma once
// What the colour windows' benchmarks set up alike: a temporary program folder holding a
// copy of the built settings database, and a square grid of flat-coloured rectangles made
// as one command group.
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace qv::bench {

struct TemporaryProgramFolder {
    QTemporaryDir folder;
    TemporaryProgramFolder() {
        platform::SetProgramFolder(folder.path());
        QFile::copy(QStringLiteral(QV_TEST_DB_PATH), platform::SettingsFilePath());
        QFile(platform::SettingsFilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

// `count` squares of side `side` mm, 100 to a row, `pitch` mm apart, shape i filled with
// colourOf(i), on CDRActiveDoc's active layer.
inline draw::ShapeRange FlatShapeGrid(int count, double pitch, double side,
                                      const std::function<draw::ColorValue(int)>& colourOf) {
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    draw::ShapeRange shapes;
    CDRActiveDoc.BeginCommandGroup(QStringLiteral("fill"));
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * pitch, y = (i / 100) * pitch;
        draw::Shape s = layer.CreateRectangle(x, y + side, x + side, y);
        s.ApplyUniformFill(draw::Color(colourOf(i)));
        shapes.Add(s);
    }
    CDRActiveDoc.EndCommandGroup();
    return shapes;
}

} // namespace qv::bench
