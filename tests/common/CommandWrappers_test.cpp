/*
 * Tests the wrappers that put a command into one undo group. BeginCDRCommandGroup and
 * EndCDRCommandGroup work on the attached CDRActiveDoc, CDRCommandGroup ends its group when it
 * leaves scope, and the Doc twins act on a document passed in. A begin turns optimisation on and
 * events off, opens one command group, sets unit 3 and reference point 9, and saves the previous
 * point in the global OldReferencePoint. The end undoes all of this except the unit. The fixture
 * starts a host with one document and attaches it through CheckAppRun before each test.
 */
#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "support/ProgramFolderFixture.h"

#include <stdexcept>

using namespace qv;
using draw::Application;
using draw::Document;

namespace {

class Wrappers : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        reset();
        app = Application::Start(QStringLiteral("CorelDRAW 2021"));
        doc = app.CreateDocument();
        CDRVersionName = QStringLiteral("CorelDRAW 2021");
        ASSERT_TRUE(CheckAppRun(true));
    }
    void TearDown() override {
        for (Application a : Application::Instances())
            a.Quit();
        reset();
        ProgramFolderFixture::TearDown();
    }
    // Clears every global the wrappers read or write, so a reference point saved in one test is
    // never restored in the next.
    static void reset() {
        CDRVersionName.clear();
        CDRApp = {};
        CDRActiveDoc = {};
        CDRMainHwnd = CDRDocHwnd = 0;
        OldReferencePoint = 0;
    }
    Application app;
    Document doc;
};

} // namespace

// The two rectangles made between begin and end become a single undo entry named after the group,
// so one Undo removes both.
TEST_F(Wrappers, BeginMakesTheCommandFastOneStepInMillimetresAboutTheCentre) {
    doc.SetUnit(1);
    doc.SetReferencePoint(5);
    BeginCDRCommandGroup(QStringLiteral("转曲"));
    EXPECT_TRUE(app.Optimization());
    EXPECT_FALSE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 1);
    EXPECT_EQ(doc.Unit(), 3);
    EXPECT_EQ(doc.ReferencePoint(), 9);
    EXPECT_EQ(OldReferencePoint, 5);

    doc.ActiveLayer().CreateRectangle(0, 20, 20, 0);
    doc.ActiveLayer().CreateRectangle(30, 20, 50, 0);
    EndCDRCommandGroup();
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.ReferencePoint(), 5);
    EXPECT_EQ(doc.Unit(), 3) << "the unit stays millimetres";
    ASSERT_FALSE(doc.UndoList().isEmpty());
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("转曲"));
    EXPECT_EQ(doc.ActivePage().Shapes().FindShapes(QString(), 1).Count(), 2);
    doc.Undo(1);
    EXPECT_EQ(doc.ActivePage().Shapes().FindShapes(QString(), 1).Count(), 0) << "one undo step";
}

// The second begin of the last case saves the 9 that the first begin set, so the original 7 is not
// restored by the single end.
TEST_F(Wrappers, ReferencePointRules) {
    // (reference point before, begins in a row, saved, restored at the end)
    const struct {
        int before, begins, saved, restored;
    } cases[] = {
        {0, 1, 9, 9}, // 0 reads as none: the centre comes back
        {9, 1, 9, 9},
        {3, 1, 3, 3},
        {7, 2, 9, 9}, // the second begin saves the centre the first one set
    };
    for (const auto& c : cases) {
        doc.SetReferencePoint(c.before);
        for (int i = 0; i < c.begins; ++i)
            BeginCDRCommandGroup(QStringLiteral("EasySort"));
        EXPECT_EQ(OldReferencePoint, c.saved) << c.before << " x" << c.begins;
        EndCDRCommandGroup();
        EXPECT_EQ(doc.ReferencePoint(), c.restored) << c.before << " x" << c.begins;
        // Closes any group still open, directly on the document, so each case starts at depth 0.
        while (doc.CommandGroupDepth() > 0)
            doc.EndCommandGroup();
    }
}

// With no begin, OldReferencePoint is still 0 from reset, and the end turns that into point 9. A
// repeated end leaves the depth at 0 and does not fail.
TEST_F(Wrappers, EndWithoutABeginIsHarmlessAndGivesTheCentre) {
    doc.SetReferencePoint(4);
    EndCDRCommandGroup();
    EndCDRCommandGroup();
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.ReferencePoint(), 9) << "OldReferencePoint 0 restores 9";
}

// With the document closed, the host reads state 1, and the end still puts optimisation back off
// and events on.
TEST_F(Wrappers, EndAfterTheDocumentClosedOnlyFreesTheApplication) {
    BeginCDRCommandGroup(QStringLiteral("导出PSD"));
    doc.Close();
    ASSERT_EQ(GetCorelWindowState(), 1);
    EXPECT_NO_THROW(EndCDRCommandGroup());
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
}

// After Quit the host reads state 0, and the end must not throw.
TEST_F(Wrappers, EndAfterTheHostEndedDoesNothing) {
    BeginCDRCommandGroup(QStringLiteral("导出PSD"));
    app.Quit();
    ASSERT_EQ(GetCorelWindowState(), 0);
    EXPECT_NO_THROW(EndCDRCommandGroup());
}

// Leaving the scope through the exception still closes the group: depth 0, point 2 back,
// optimisation off, events on. The undo entry keeps the group's name.
TEST_F(Wrappers, AFailingCommandStillClosesItsGroup) {
    doc.SetReferencePoint(2);
    try {
        CDRCommandGroup group(QStringLiteral("BeautifyTable"));
        doc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
        throw draw::HostError(QStringLiteral("the command failed half-way"));
    } catch (const draw::HostError&) {
    }
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.ReferencePoint(), 2);
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("BeautifyTable"));
}

// The begin throws HostError, yet optimisation is off again and events are on, so the end's work
// runs even though the group object was never fully built.
TEST_F(Wrappers, AFailingBeginStillRunsTheEnd) {
    app.SetOptimization(false);
    CDRActiveDoc = {}; // the begin fails at the document, after optimisation went on
    EXPECT_THROW({ CDRCommandGroup group(QStringLiteral("x")); }, draw::HostError);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
}

// The Doc twins act on the document they are given, not on the active one. Ending restores point 6
// even with both window ids zeroed. A null Document is accepted by both without throwing, and
// DocCommandGroup closes its group at the end of its scope.
TEST_F(Wrappers, DocTwinsWorkOnTheirDocumentIgnoringFailures) {
    Document other = app.CreateDocument(); // now the active one
    doc.Activate();
    other.SetReferencePoint(6);
    BeginDocCommandGroup(other, QStringLiteral("EasyCopy"));
    EXPECT_EQ(other.CommandGroupDepth(), 1);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(other.ReferencePoint(), 9);
    EXPECT_EQ(OldReferencePoint, 6);
    EXPECT_TRUE(app.Optimization());
    // No window test: the end closes the group even with the window ids gone.
    CDRDocHwnd = CDRMainHwnd = 0;
    EndDocCommandGroup(other);
    EXPECT_EQ(other.CommandGroupDepth(), 0);
    EXPECT_EQ(other.ReferencePoint(), 6);
    EXPECT_FALSE(app.Optimization());

    EXPECT_NO_THROW(BeginDocCommandGroup(Document(), QStringLiteral("x")));
    EXPECT_NO_THROW(EndDocCommandGroup(Document()));
    {
        DocCommandGroup group(other, QStringLiteral("导入模板"));
        EXPECT_EQ(other.CommandGroupDepth(), 1);
    }
    EXPECT_EQ(other.CommandGroupDepth(), 0);
}
