#pragma once
// Small helpers for drawing-host tests: a started application with one document, and
// the names of a range's shapes in order.
#include "automation/draw/DrawHost.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace qv::draw::test {

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = Application::Start(QStringLiteral("CorelDRAW 2021"));
        doc = app.CreateDocument();
        layer = doc.ActiveLayer();
    }
    void TearDown() override {
        if (app.IsAlive()) app.Quit();
    }

    // A rectangle by its corners (mm), named.
    Shape rect(const QString& name, double left, double bottom, double right, double top) {
        Shape s = layer.CreateRectangle(left, top, right, bottom);
        s.SetName(name);
        return s;
    }

    Application app;
    Document doc;
    Layer layer;
};

inline QStringList names(const ShapeRange& r) {
    QStringList out;
    for (const auto& s : r.items()) out << s.Name();
    return out;
}

inline QList<qint32> ids(const QList<Shape>& shapes) {
    QList<qint32> out;
    for (const Shape& s : shapes) out << s.StaticID();
    return out;
}
inline QList<qint32> ids(const ShapeRange& r) { return ids(r.items()); }

} // namespace qv::draw::test

// Readable failure messages for lists of names.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << qPrintable(list.join(u", ")) << ']'; }
