// The registry of host instances by version, window handles and their liveness, and the
// user's click or area served from a scripted queue.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// The version table holds ten names and lookup is exact and case-sensitive, so a lower-case name
// or an empty string maps to 0, and starting a name not in the table throws HostError instead of
// starting anything.
TEST(HostRegistry, InstancesAreFoundByExactVersionNameInStartOrder) {
    EXPECT_EQ(Application::VersionNames().size(), 10);
    EXPECT_EQ(Application::VersionNumberOf(u"CorelDRAW X4"_s), 14);
    EXPECT_EQ(Application::VersionNumberOf(u"CorelDRAW 2021"_s), 23);
    EXPECT_EQ(Application::VersionNumberOf(u"coreldraw 2021"_s), 0);
    EXPECT_EQ(Application::VersionNumberOf(QString()), 0);
    EXPECT_THROW(Application::Start(u"CorelDRAW 2022"_s), HostError);

    // Two instances of one version run side by side. Find answers the one started first, and after
    // it quits, the next in start order.
    Application a = Application::Start(u"CorelDRAW X7"_s);
    Application b = Application::Start(u"CorelDRAW X7"_s);
    EXPECT_EQ(a.ClassName(), u"coreldraw.application.17"_s);
    EXPECT_TRUE(a.MainWindowTitle().contains(u"CorelDRAW X7"_s));
    EXPECT_EQ(Application::Find(u"CorelDRAW X7"_s), a); // the first one
    EXPECT_TRUE(Application::Find(QString()).IsNull());
    EXPECT_TRUE(Application::Find(u"CorelDRAW X"_s).IsNull()); // no partial names

    // The handle is read before Quit because afterwards the instance is gone: the number stops
    // being a window, and ActiveDocument on the quit instance throws.
    const qint32 mainWindow = a.MainWindowHandle();
    EXPECT_TRUE(Window::IsWindow(mainWindow));
    a.Quit();
    EXPECT_FALSE(Window::IsWindow(mainWindow));
    EXPECT_EQ(Application::Find(u"CorelDRAW X7"_s), b);
    b.Quit();
    EXPECT_TRUE(Application::Find(u"CorelDRAW X7"_s).IsNull());
    EXPECT_THROW(a.ActiveDocument(), HostError);
}

// Host tests run on the app and doc that DrawTest supplies.
class Host : public DrawTest {};

// New drawings are named in the program's language, counted per instance.
TEST(HostDocuments, NewDrawingsAreNamedInChinese) {
    // A plain TEST with no fixture, so both instances are quit by hand. Numbering is per instance:
    // a's drawings get 1 and 2, while b's first drawing starts again at 1.
    Application a = Application::Start(u"CorelDRAW 2019"_s);
    const Document first = a.CreateDocument();
    const Document second = a.CreateDocument();
    EXPECT_EQ(first.Name(), u"未命名-1"_s);
    EXPECT_EQ(second.Name(), u"未命名-2"_s);
    Application b = Application::Start(u"CorelDRAW 2020"_s);
    EXPECT_EQ(b.CreateDocument().Name(), u"未命名-1"_s);
    a.Quit();
    b.Quit();
}

// Closing a document destroys only its own window. The main window survives, and the other
// document stays active. Quitting then destroys every window that is left.
TEST_F(Host, DocumentWindowDiesWithItsDocument) {
    const qint32 docWindow = doc.ActiveWindow().Handle();
    EXPECT_TRUE(Window::IsWindow(docWindow));
    EXPECT_EQ(app.ActiveWindow().Handle(), docWindow);
    Document second = app.CreateDocument();
    EXPECT_EQ(app.ActiveDocument(), second);
    EXPECT_NE(second.ActiveWindow().Handle(), docWindow);
    doc.Activate();
    doc.Close();
    EXPECT_FALSE(Window::IsWindow(docWindow));
    EXPECT_TRUE(Window::IsWindow(app.MainWindowHandle()));
    EXPECT_EQ(app.ActiveDocument(), second);
    EXPECT_EQ(app.Documents().Count(), 1);
    // Both handles are captured before Quit, since they are checked only after it.
    const qint32 mainWindow = app.MainWindowHandle(), secondWindow = second.ActiveWindow().Handle();
    app.Quit();
    EXPECT_FALSE(Window::IsWindow(secondWindow));
    EXPECT_FALSE(Window::IsWindow(mainWindow));
}

TEST_F(Host, FlagsAndFreeObjects) {
    app.SetOptimization(true);
    app.SetEventsEnabled(false);
    EXPECT_TRUE(app.Optimization());
    EXPECT_FALSE(app.EventsEnabled());
    EXPECT_EQ(app.VersionMajor(), 23);
    // Objects made by the application alone start empty: a range with no members and an empty
    // rect.
    EXPECT_EQ(app.CreateShapeRange().Count(), 0);
    EXPECT_TRUE(app.CreateRect().IsEmpty());
    EXPECT_EQ(app.CreateColor(u"CMYK100,USER,0,0,0,100,0"_s).CMYKBlack(), 100);
}

TEST_F(Host, UserClickAndAreaComeFromTheScriptedQueue) {
    // The queue is consumed in order, one entry per call: click, cancel, area, then timeout. The
    // calls answer 0 when done, 1 when cancelled and 2 when timed out.
    auto input = std::make_shared<ScriptedUserInput>();
    app.SetUserInputSource(input);
    input->click(12.5, 30);
    input->cancel();
    input->area(10, 50, 30, 20, 1);
    input->timeOut();

    double x = -1, y = -1, x2 = -1, y2 = -1;
    int shift = -1;
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, true, 326), 0);
    EXPECT_DOUBLE_EQ(x, 12.5);
    EXPECT_DOUBLE_EQ(y, 30);
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, true, 326), 1);
    EXPECT_EQ(x, 0); // outputs are 0 unless done
    EXPECT_EQ(y, 0);
    // Outputs come back in the document's unit, so the queued area (10, 50, 30, 20) reads x = 1
    // and y2 = 2 in centimetres. Its last argument comes back as shift.
    doc.SetUnit(UnitCentimeter);
    EXPECT_EQ(doc.GetUserArea(x, y, x2, y2, shift, 10, true, 396), 0);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y2, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(doc.GetUserArea(x, y, x2, y2, shift, 10, true, 396), 2);
    EXPECT_EQ(x2, 0);
    // With the queue empty the request times out at once.
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, false, 396), 2);

    // Every call is recorded, including the one on the empty queue, so there are five requests.
    // Index 2 is the first area request, with its own timeout and cursor shape.
    ASSERT_EQ(input->requests.size(), 5u);
    EXPECT_EQ(input->requests[0].kind, UserInputRequest::Click);
    EXPECT_EQ(input->requests[0].timeoutSeconds, 100);
    EXPECT_EQ(input->requests[2].kind, UserInputRequest::Area);
    EXPECT_EQ(input->requests[2].timeoutSeconds, 10);
    EXPECT_EQ(input->requests[2].cursorShape, 396);
}

// Items are keyed by name and id. Setting id 1 again replaces its value, so Count stays 2, and a
// name never used has FreeID 0.
TEST_F(Host, DocumentPropertiesByNameAndId) {
    DocumentProperties props = doc.Properties();
    EXPECT_EQ(props.FreeID(u"QuorvillaModlInfo"_s), 0);
    props.SetItem(u"QuorvillaModlInfo"_s, 1, u"a"_s);
    props.SetItem(u"QuorvillaModlInfo"_s, 2, u"b"_s);
    props.SetItem(u"QuorvillaModlInfo"_s, 1, u"a2"_s); // overwrite under its own id
    EXPECT_EQ(props.Count(), 2);
    EXPECT_EQ(props.Item(1).Value, u"a2"_s);
    props.Delete(u"QuorvillaModlInfo"_s, 1);
    // Count + 1 = 2 is taken by the survivor: the next free id is max + 1.
    EXPECT_EQ(props.FreeID(u"QuorvillaModlInfo"_s), 3);
    props.Delete(u"nothing"_s, 5); // harmless
    // Only one item survives, so position 2 is out of range: Item counts positions from 1, not
    // ids.
    EXPECT_THROW(props.Item(2), HostError);
}

// After AddPages(2) there are three pages. With false, InsertPagesEx puts the pages after the
// given index, so one page after page 1 lands at index 2. A deleted page's Index throws until Undo
// brings the same page back. The master page cannot be deleted.
TEST_F(Host, PagesAddInsertDelete) {
    Page first = doc.ActivePage();
    doc.AddPages(2);
    EXPECT_EQ(doc.PageCount(), 3);
    Page inserted = doc.InsertPagesEx(1, false, 1, 100, 50);
    EXPECT_EQ(inserted.Index(), 2);
    EXPECT_DOUBLE_EQ(inserted.SizeHeight(), 50);
    inserted.Delete();
    EXPECT_EQ(doc.PageCount(), 3);
    EXPECT_THROW(inserted.Index(), HostError);
    doc.Undo();
    EXPECT_EQ(doc.Pages(2), inserted);
    EXPECT_EQ(first.Index(), 1);
    EXPECT_THROW(doc.MasterPage().Delete(), HostError);
}

TEST_F(Host, PagesComeAndGoInOrderAndUndoAndRedoSo) {
    // The pages' names in order, each checked against its own Index.
    auto names = [&] {
        QStringList out;
        for (int i = 1; i <= doc.PageCount(); ++i) {
            const Page p = doc.Pages(i);
            EXPECT_EQ(p.Index(), i) << p.Name().toStdString();
            out << p.Name();
        }
        return out.join(u' ');
    };
    doc.AddPages(9);
    for (int i = 1; i <= 10; ++i) doc.Pages(i).SetName(QString::number(i));
    const QString before = names();

    doc.BeginCommandGroup(u"pages"_s);
    // Walking from the highest index down keeps each lower index pointing at the same page, so 10,
    // 7, 4 and 1 go, leaving 2 3 5 6 8 9.
    for (int i = 10; i >= 1; i -= 3) doc.Pages(i).Delete(); // 10, 7, 4, 1: the way a tool walks back
    EXPECT_EQ(names(), u"2 3 5 6 8 9"_s);
    // At this point "3" sits at index 2, so the three new pages take indices 3 to 5 and are named
    // n0 to n2.
    Page made = doc.InsertPagesEx(3, false, 2, 0, 0); // after "3"
    for (int i = 0; i < 3; ++i) doc.Pages(made.Index() + i).SetName(u"n%1"_s.arg(i));
    doc.AddPages(1).SetName(u"end"_s);
    // Page 1 is now the one named "2", so "3" becomes first.
    doc.Pages(1).Delete();
    doc.EndCommandGroup();
    const QString after = names();
    EXPECT_EQ(after, u"3 n0 n1 n2 5 6 8 9 end"_s);

    // The whole command group is one undo step: a single Undo returns to the ten numbered pages,
    // and a single Redo replays every edit.
    doc.Undo();
    EXPECT_EQ(names(), before);
    doc.Redo();
    EXPECT_EQ(names(), after);
    doc.Undo();
    EXPECT_EQ(names(), before);
}

} // namespace
} // namespace qv::draw::test
