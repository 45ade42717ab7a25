#pragma once
// A temporary program folder plus a running drawing host with one document, attached as
// the commands attach (CDRVersionName, CDRApp, CDRActiveDoc), a scripted source for the
// user's clicks and dragged areas, and small builders for fixture pages.
#include "automation/draw/DrawHost.h"
#include "support/ProgramFolderFixture.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <memory>

namespace qv::test {

class DrawDocumentFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A rectangle by its sides (mm, y up), named.
    draw::Shape rect(const QString& name, double left, double bottom, double right, double top);
    // A straight line, named.
    draw::Shape line(const QString& name, double x1, double y1, double x2, double y2);
    // An ellipse inside the box, named.
    draw::Shape ellipse(const QString& name, double left, double bottom, double right, double top);

    // Every shape on the active page's layers (the master layers left out), front to back.
    draw::ShapeRange pageShapes() const;

    // The texts of the timed notices on screen, oldest first; closes them.
    static QStringList takeNotices();

    draw::Application app;
    draw::Document doc;
    draw::Layer layer;
    std::shared_ptr<draw::ScriptedUserInput> input;
};

// The names of a range's shapes in order; a group reads as its members' names sorted and
// joined by "+", e.g. "a+b".
QString nameOf(const draw::Shape& s);
QStringList namesOf(const draw::ShapeRange& r);

} // namespace qv::test
