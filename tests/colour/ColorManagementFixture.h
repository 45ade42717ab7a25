#pragma once
// The colour-management window on a drawing-host document and a fresh settings database:
// made fresh and shown for each test, message boxes answered OK, with helpers that paint
// fixture shapes, fill the libraries and press library cells as the mouse does.
#include "colour/ColorManagement.h"

#include "colour/B_ColorFunctions_Fountain.h"
#include "common/FlexGrid.h"
#include "FixtureColours.h"
#include "ToolWindowFixture.h"

namespace qv::test {

class ColorManagementFixture : public ToolWindowFixture<ColorManagement> {
protected:
    void SetUp() override {
        ToolWindowFixture::SetUp();
        ui->autoOk = true;
    }
    // A rectangle with a linear fountain from `start` to `end` through the mids given.
    draw::Shape fountain(const QString& name, double left, const draw::ColorValue& start, const draw::ColorValue& end,
                         std::initializer_list<std::pair<draw::ColorValue, int>> mids = {}) {
        draw::Shape s = rect(name, left, 0, left + 10, 10);
        draw::FountainFill f = s.Fill().ApplyFountainFill(draw::Color(start), draw::Color(end));
        for (const auto& [c, at] : mids) f.Colors().Add(draw::Color(c), at);
        return s;
    }
    static void select(std::initializer_list<draw::Shape> shapes) {
        bool first = true;
        for (const draw::Shape& s : shapes) {
            if (first) s.CreateSelection();
            else s.AddToSelection();
            first = false;
        }
    }

    // A row of the library table, as the window would have stored it.
    void addEntry(const QString& table, const QString& para, const QString& description = QString(),
                  const QByteArray& icon = QByteArray()) {
        execSql(QStringLiteral("insert into %1 (%1Para, DesCription, Icon) values (?, ?, ?)").arg(table),
                {para, description, icon.isEmpty() ? QVariant() : QVariant(icon)});
    }
    qint64 rowCount(const QString& table) { return queryValue(QStringLiteral("select count(*) from ") + table).toLongLong(); }

    // A press in the middle of a library cell, as the grid reports it.
    void pressLibrary(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = form->Grid1->CellRect(row, col).center();
        form->Grid1_MouseDown(button, at.x(), at.y());
    }
};

} // namespace qv::test
