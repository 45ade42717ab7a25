#include "support/DrawDocumentFixture.h"

#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/BuiltInDrawHost.h"
#include "host/InfoMsg.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>

namespace qv::test {

namespace {
void resetHostLink() {
    CDRVersionName.clear();
    CDRApp = {};
    CDRActiveDoc = {};
    CDRMainHwnd = CDRDocHwnd = 0;
    OldReferencePoint = 0;
}
} // namespace

void DrawDocumentFixture::SetUp() {
    ProgramFolderFixture::SetUp();
    resetHostLink();
    // Colour and tracing dialogs are answered by the scripted Ui, as the program's are by
    // the real one.
    UsePlatformColorDialog();
    UsePlatformTraceDialog();
    app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    input = std::make_shared<draw::ScriptedUserInput>();
    app.SetUserInputSource(input);
    doc = app.CreateDocument();
    layer = doc.ActiveLayer();
    CDRVersionName = QStringLiteral("CorelDRAW 2021");
    ASSERT_TRUE(CheckAppRun(true));
}

void DrawDocumentFixture::TearDown() {
    takeNotices();
    for (draw::Application a : draw::Application::Instances())
        a.Quit();
    resetHostLink();
    ProgramFolderFixture::TearDown();
}

draw::Shape DrawDocumentFixture::rect(const QString& name, double left, double bottom, double right, double top) {
    draw::Shape s = layer.CreateRectangle(left, top, right, bottom);
    s.SetName(name);
    return s;
}

draw::Shape DrawDocumentFixture::line(const QString& name, double x1, double y1, double x2, double y2) {
    draw::Shape s = layer.CreateLineSegment(x1, y1, x2, y2);
    s.SetName(name);
    return s;
}

draw::Shape DrawDocumentFixture::ellipse(const QString& name, double left, double bottom, double right, double top) {
    draw::Shape s = layer.CreateEllipse(left, top, right, bottom);
    s.SetName(name);
    return s;
}

draw::ShapeRange DrawDocumentFixture::pageShapes() const {
    draw::ShapeRange r;
    for (const draw::Layer& l : doc.ActivePage().Layers())
        r.AddRange(l.Shapes().All());
    return r;
}

QStringList DrawDocumentFixture::takeNotices() {
    QList<InfoMsg*> notices;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<InfoMsg*>(w); n && n->isVisible())
            notices << n;
    QStringList texts;
    for (InfoMsg* n : notices) {
        texts << n->Label1->text();
        n->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

QString nameOf(const draw::Shape& s) {
    if (s.Type() != 7)
        return s.Name();
    QStringList members;
    const draw::Shapes inside = s.Shapes();
    for (int i = 1; i <= inside.Count(); ++i)
        members << nameOf(inside.Item(i));
    members.sort();
    return members.join(QLatin1Char('+'));
}

QStringList namesOf(const draw::ShapeRange& r) {
    QStringList out;
    for (const draw::Shape& s : r.items())
        out << nameOf(s);
    return out;
}

} // namespace qv::test
