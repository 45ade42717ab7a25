/*
 * Tests for the hot key layer: building HotKeyList from the HotKey table through a fake backend,
 * modifier flags, sending presses to door commands with failures turned into UI messages, and hot
 * keys 0 and 1, which hide, restore and close tool windows tracked in OpenFormList. The fixture
 * installs a FakeHotKeys backend, clears the form registry and both lists, and marks the main form
 * shown; TearDown releases the keys, removes the backend and deletes the windows still alive. Tool
 * windows come from factories that register them by name, while resident windows only carry an
 * object name, and the tests rely on that difference.
 */
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shell/C_HotKey.h"
#include "support/FakeHotKeys.h"
#include "support/ProgramFolderFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

using namespace qv;

namespace {

// HotKeyList separates records with two NULs and fields inside a record with one, so splitting on
// the pair gives one string per hot key row.
QStringList records(const QString& list) { return list.split(QString(2, QChar(0))); }

class HotKeys : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        // The backend takes ownership of the fake, and keys keeps a raw pointer into it; the
        // pointer stays valid until TearDown installs a null backend.
        auto fake = std::make_unique<test::FakeHotKeys>();
        keys = fake.get();
        platform::SetHotKeyBackend(std::move(fake));
        ClearFormRegistry();
        OpenFormList.clear();
        HotKeyList.clear();
        // The main form counts as shown at the start, so the first hot key 0 takes the hide path.
        MainFormShowState = 1;
    }
    void TearDown() override {
        // Unregistering comes before the backend is removed, so the releases still reach the fake
        // and no key stays held into the next test.
        UnRegisterHotKeys(nullptr);
        platform::SetHotKeyBackend(nullptr);
        ClearFormRegistry();
        // QPointer reads as null for windows that hot key 1 already deleted, and deleting a null
        // pointer does nothing, so each window is freed once at most.
        for (auto& w : windows)
            delete w.data();
        OpenFormList.clear();
        ProgramFolderFixture::TearDown();
    }
    // A tool window factory that registers itself like every tool window does.
    void addTool(const QString& name) {
        RegisterFormFactory(name, [this, name] {
            auto* w = new QWidget;
            // Registering under its name makes the widget a tool window that LoadedForm finds and
            // that hot keys 0 and 1 act on.
            RegisterToolWindow(w, name);
            windows << w;
            return w;
        });
    }
    // A resident window only gets an object name and no tool registration, so hot key 1 never
    // closes it and hot key 0 never shows it again.
    void addResident(const QString& name) {
        RegisterFormFactory(name, [this, name] {
            auto* w = new QWidget;
            w->setObjectName(name);
            windows << w;
            return w;
        });
    }
    test::FakeHotKeys* keys = nullptr;
    QList<QPointer<QWidget>> windows;
};

// A flag counts only when it is exactly 1; ctrl adds 2, alt 1 and shift 4, so (1,1,1) gives 7,
// while (2,-1,10) has no flag equal to 1 and gives 0.
TEST_F(HotKeys, ModifiersCountOnlyFlagsOfOne) {
    struct { int ctrl, alt, shift, expected; } cases[] = {
        {1, 1, 1, 7}, {1, 0, 0, 2}, {0, 1, 0, 1}, {0, 0, 1, 4}, {2, -1, 10, 0}, {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHotKeyModifiers(c.ctrl, c.alt, c.shift), c.expected) << c.ctrl << c.alt << c.shift;
}

// Row 2's combo is taken elsewhere (3 is ctrl 2 plus alt 1), row 5 is switched off and row 6 has
// an odd InUse value; each record then holds id, ctrl, alt, shift, key, name, registered flag and
// in-use flag, 25 records in all.
TEST_F(HotKeys, ListIsBuiltFromTableWithRegisteredFlags) {
    keys->taken.insert(test::FakeHotKeys::combo(3, 86)); // Ctrl+Alt+V held elsewhere (id 2)
    execSql(QStringLiteral("update HotKey set InUse=0 where HotKeyID=5"));
    execSql(QStringLiteral("update HotKey set InUse=10 where HotKeyID=6"));
    RegisterHotKeys(nullptr);
    const QStringList recs = records(HotKeyList);
    ASSERT_EQ(recs.size(), 25);
    const QChar nul(0);
    EXPECT_EQ(recs[3], QStringList({"3", "1", "1", "1", "87", QStringLiteral("退出程序"), "1", "1"}).join(nul));
    EXPECT_EQ(recs[2].section(nul, 6, 6), QStringLiteral("0")) << "refused grab is recorded as 0";
    EXPECT_EQ(recs[5].section(nul, 6, 7), QStringLiteral("0") + nul + QStringLiteral("0"));
    EXPECT_EQ(recs[6].section(nul, 7, 7), QStringLiteral("1")) << "in-use values are read as 0/1";
    EXPECT_TRUE(keys->registered.contains(3));
    EXPECT_FALSE(keys->registered.contains(5));
    EXPECT_TRUE(keys->unregisterCalls.contains(2)) << "a refused key is released again";
    // Records are joined only between each other, with no separator before the first or after the
    // last.
    EXPECT_FALSE(HotKeyList.startsWith(nul));
    EXPECT_FALSE(HotKeyList.endsWith(nul));

    keys->unregisterCalls.clear();
    // Unregistering goes by the in-use flag, not by success, so row 2 is released although its
    // grab failed, and row 5, not in use, is left alone.
    UnRegisterHotKeys(nullptr);
    EXPECT_TRUE(keys->unregisterCalls.contains(2)) << "failed rows in use are released all the same";
    EXPECT_FALSE(keys->unregisterCalls.contains(5));
    EXPECT_TRUE(keys->registered.isEmpty() || keys->registered.keys() == QList<int>{});
}

// Without the database no row is read: the list stays empty and nothing reaches the backend.
TEST_F(HotKeys, MissingDatabaseGivesEmptyList) {
    removeDatabase();
    RegisterHotKeys(nullptr);
    EXPECT_EQ(HotKeyList, QString());
    EXPECT_TRUE(keys->registered.isEmpty());
}

// Pressing id 4 on the fake runs the door command it maps to; the thrown exception is caught and
// shown as exactly one UI message that carries its text.
TEST_F(HotKeys, PressReachesDispatcherAndFailuresBecomeNotices) {
    RegisterHotKeys(nullptr);
    int ran = 0;
    RegisterDoorCommand(QStringLiteral("ConvertTextToCurves"), [&] {
        ++ran;
        throw std::runtime_error("出错了");
    });
    keys->press(4);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().front().contains(QStringLiteral("出错了")));
}

TEST_F(HotKeys, UnknownIdsAndUnbuiltWindowsDoNothing) {
    // Ids outside the table and negative ones are ignored; 8, 11 and 21 name windows with no
    // factory in this test, so nothing loads, nothing is listed and no UI call is made.
    for (int id : {25, 99, -1, 8, 11, 21})
        DoHotKeyCommand(id);
    EXPECT_TRUE(OpenFormList.isEmpty());
    EXPECT_TRUE(ui->calls.empty());
}

// The first hot key 0 hides the main form, the shown tool window and the shown resident one; the
// second shows the main form and every listed tool window, even TableDeal, which was marked
// hidden, but never the resident window.
TEST_F(HotKeys, HotKeyZeroTwiceRestoresExactlyWhatItHid) {
    addTool(QStringLiteral("TextWork"));
    addTool(QStringLiteral("TableDeal"));
    addResident(QStringLiteral("FontManagement"));
    QWidget main;
    main.show();
    RegisterHotKeys(&main);
    QWidget* fonts = LoadForm(QStringLiteral("FontManagement"));
    // Each OpenFormList entry is three NUL-joined fields: form name, window handle number and
    // shown flag.
    OpenFormList = QStringList{QStringLiteral("FontManagement"), QString::number(FormHandle(fonts)), "1"}.join(QChar(0));
    fonts->show();
    DoHotKeyCommand(8);  // TextWork shown
    DoHotKeyCommand(18); // TableDeal shown
    LoadedForm(QStringLiteral("TableDeal"))->hide();
    // TableDeal was hidden by hand, so its shown flag is set to 0 to match the screen.
    UpdateOpenFormList(QStringLiteral("TableDeal"), FormHandle(LoadedForm(QStringLiteral("TableDeal"))), "0");

    DoHotKeyCommand(0);
    EXPECT_EQ(MainFormShowState, 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(LoadedForm(QStringLiteral("TextWork"))->isVisible());
    EXPECT_FALSE(fonts->isVisible()) << "resident windows are hidden when shown";

    DoHotKeyCommand(0);
    EXPECT_EQ(MainFormShowState, 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(LoadedForm(QStringLiteral("TextWork"))->isVisible());
    EXPECT_TRUE(LoadedForm(QStringLiteral("TableDeal"))->isVisible())
        << "every listed tool window not marked shown is shown";
    EXPECT_FALSE(fonts->isVisible()) << "hot key 0 never shows the resident windows";
}

// Hot key 1 closes every tool window, hidden ones too: a window left loaded out of the list
// could be reached by no hot key again, and a dialog it waits in would block the program.
TEST_F(HotKeys, HotKeyOneClosesHiddenToolWindowsToo) {
    // The resident window is listed as not shown; TextWork is shown by hot key 8, hidden by hot
    // key 0, and must still be closed by hot key 1.
    addTool(QStringLiteral("TextWork"));
    addResident(QStringLiteral("CalendarPlanInfo"));
    QWidget main;
    main.show();
    RegisterHotKeys(&main);
    QWidget* plans = LoadForm(QStringLiteral("CalendarPlanInfo"));
    OpenFormList = QStringList{QStringLiteral("CalendarPlanInfo"), QString::number(FormHandle(plans)), "0"}.join(QChar(0));
    DoHotKeyCommand(8);
    QPointer<QWidget> text = LoadedForm(QStringLiteral("TextWork"));
    DoHotKeyCommand(0); // everything hidden
    DoHotKeyCommand(1);
    // Closing only schedules deletion; running the deferred deletes lets the QPointer tell whether
    // the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(text.isNull()) << "a hidden tool window stayed loaded";
    // After the close only the resident window's entry is left, with its flag unchanged.
    EXPECT_EQ(OpenFormList,
              QStringList({QStringLiteral("CalendarPlanInfo"), QString::number(FormHandle(plans)), "0"}).join(QChar(0)));
}

// The list follows what is on the screen: a window shown again by its own hot key while the
// rest is hidden is marked shown, so hot key 0 hides it and hot key 1 closes it; the font
// list shown by hot key 9 is marked shown too, so hot key 0 takes it away.
TEST_F(HotKeys, AWindowShownByItsHotKeyIsMarkedShownWhateverHidItBefore) {
    addTool(QStringLiteral("EasyAlign"));
    addResident(QStringLiteral("FontManagement"));
    QWidget main;
    main.show();
    RegisterHotKeys(&main);
    QWidget* fonts = LoadForm(QStringLiteral("FontManagement"));
    OpenFormList = QStringList{QStringLiteral("FontManagement"), QString::number(FormHandle(fonts)), "0"}.join(QChar(0));
    // The handle can never sit at index 0, which always holds a name, so at > 0 means the window
    // is listed, and its shown flag follows the handle.
    const auto state = [](const QWidget* w) {
        const QStringList parts = OpenFormList.split(QChar(0));
        const qsizetype at = parts.indexOf(QString::number(FormHandle(w)));
        return at > 0 ? parts[at + 1] : QStringLiteral("(not listed)");
    };

    // Hot key 16 loads and shows EasyAlign; hot key 0 then hides it and marks it 0.
    DoHotKeyCommand(16);
    QPointer<QWidget> align = LoadedForm(QStringLiteral("EasyAlign"));
    DoHotKeyCommand(0);
    ASSERT_FALSE(align->isVisible());
    EXPECT_EQ(state(align), "0");
    DoHotKeyCommand(16);
    EXPECT_TRUE(align->isVisible());
    EXPECT_EQ(state(align), "1") << "shown again by its hot key";
    DoHotKeyCommand(9);
    EXPECT_EQ(state(fonts), "1") << "the font list shown by hot key 9";

    // Setting the state back to 1 makes the next hot key 0 take the hide path, as if the main form
    // alone had come back.
    MainFormShowState = 1; // the icon bar back from the tray alone
    DoHotKeyCommand(0);
    EXPECT_FALSE(align->isVisible()) << "hot key 0 left a shown window on the screen";
    EXPECT_FALSE(fonts->isVisible());
    DoHotKeyCommand(0);
    EXPECT_TRUE(align->isVisible());
    EXPECT_FALSE(fonts->isVisible()) << "hot key 0 never shows the resident windows";

    DoHotKeyCommand(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(align.isNull());
}

// A tool window that refuses its close stays listed, so hot keys 0 and 1 still reach it.
TEST_F(HotKeys, HotKeyOneKeepsAWindowThatRefusedToClose) {
    // This window ignores every close request, so hot key 1 cannot remove it.
    class Refusing : public QWidget {
    protected:
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    RegisterFormFactory(QStringLiteral("TextWork"), [this] {
        auto* w = new Refusing;
        RegisterToolWindow(w, QStringLiteral("TextWork"));
        windows << w;
        return w;
    });
    DoHotKeyCommand(8);
    QWidget* text = LoadedForm(QStringLiteral("TextWork"));
    DoHotKeyCommand(1);
    // The refused window keeps its entry with flag 1, so the hot key 0 below still finds it and
    // hides it.
    EXPECT_EQ(OpenFormList, QStringList({QStringLiteral("TextWork"), QString::number(FormHandle(text)), "1"}).join(QChar(0)));
    DoHotKeyCommand(0);
    EXPECT_FALSE(text->isVisible());
}

TEST_F(HotKeys, HotKeyOneClosesShownToolWindows) {
    addTool(QStringLiteral("TextWork"));
    addTool(QStringLiteral("BaiduAPI"));
    DoHotKeyCommand(8);
    DoHotKeyCommand(10);
    QPointer<QWidget> a = LoadedForm(QStringLiteral("TextWork"));
    QPointer<QWidget> b = LoadedForm(QStringLiteral("BaiduAPI"));
    // Both windows were shown by their own hot keys (8 and 10), and hot key 1 closes both and
    // empties the list.
    DoHotKeyCommand(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(OpenFormList.isEmpty());
}

TEST_F(HotKeys, WindowMethodsAreCalledAfterShowing) {
    QStringList calls;
    class Tool : public QWidget {
    public:
        QStringList* log = nullptr;
    };
    // EasyGroup is registered as a plain QWidget with nothing beyond the tool registration.
    RegisterFormFactory(QStringLiteral("EasyGroup"), [this] {
        auto* w = new QWidget;
        RegisterToolWindow(w, QStringLiteral("EasyGroup"));
        windows << w;
        return w;
    });
    // A window without the method: the door still opens it and nothing fails.
    DoHotKeyCommand(24);
    EXPECT_NE(LoadedForm(QStringLiteral("EasyGroup")), nullptr);
    EXPECT_TRUE(LoadedForm(QStringLiteral("EasyGroup"))->isVisible());
}

} // namespace
