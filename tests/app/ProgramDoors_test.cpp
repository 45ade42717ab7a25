// The program's doors as the user meets them, through its real registrations: every icon
// of the main window and every hot key opens its tool's window, every window's close box
// unloads it (it leaves the open-window list and is deleted), and hot keys 0 and 1 hide,
// show and close the windows the doors opened.
#include "app/ProgramParts.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "output/OutputWork.h"
#include "shell/C_HotKey.h"
#include "shell/QuorvillaMain.h"
#include "support/CupsTestServer.h"
#include "ProgramFixture.h"
#include "support/FakeHotKeys.h"

#include <QApplication>
#include <QPointer>
#include <QHash>
#include <QRadioButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

struct IconDoor {
    int icon;
    const char* form;
    const char16_t* title;
};

// The icons that open a window, with the window and its caption.
const IconDoor kIconDoors[] = {
    {1, "EasyCopy", u"可变数据排版"},
    {3, "EasyGroup", u"EasyGroup"},
    {4, "EasyAlign", u"智能居中"},
    {5, "TextWork", u"文本处理"},
    {6, "CDRLuckyWheel", u"饼图大转盘"},
    {7, "TableDeal", u"表格绘制与转换"},
    {8, "BaiduAPI", u"翻译OCR"},
    {9, "EasySort", u"超级排序"},
    {10, "QRCodeCreater", u"二维码"},
    {11, "EasyBounding", u"巡边"},
    {12, "Knockout", u"抠图-Trelvan"},
    {13, "CDRKonckOut", u"蒙版抠图"},
    {14, "OutputWork", u"导图输出参数"},
    {15, "EasyAlignDistribute", u"智能对齐分布"},
    {17, "ColorReplacer", u"颜色替换"},
    {18, "SelectSame", u"选择相同"},
    {19, "Favorites", u"收藏夹"},
    {20, "PrintManagement", u"打印作业管理"},
    {21, "HotKeyConfig", u"快捷键设置"},
    {22, "PhotoShopWork", u"PS操作"},
    {23, "ColorManagement", u"颜色管理"},
    {24, "CalendarPlan", u"日历与日程"},
    {25, "PageManagement", u"页面操作"},
};

struct HotKeyDoor {
    int id;
    const char* form; // the top-level window's object name
    const char16_t* title;
    // What the hot-key settings window calls the key: the window it opens.
    const char16_t* description;
};

const HotKeyDoor kHotKeyDoors[] = {
    {2, "CorelDrawVersionList", u"选择CDR版本", u"CorelDRAW版本选择"},
    {5, "PhotoShopWork", u"PS操作", u"PS交互"},
    {6, "OutputWork", u"导图输出参数", u"预览输出"},
    {7, "OutputWork", u"导图输出参数", u"下单输出"},
    {8, "TextWork", u"文本处理", u"文本处理"},
    {9, "FontManagement", u"字体管理", u"字体管理"},
    {10, "BaiduAPI", u"翻译OCR", u"翻译OCR"},
    {11, "ColorReplacer", u"颜色替换", u"颜色替换"},
    {12, "SelectSame", u"选择相同", u"增强选择"},
    {13, "SelectSame", u"选择相同", u"批量操作"},
    {14, "ColorManagement", u"颜色管理", u"颜色管理"},
    {15, "CalendarPlan", u"日历与日程", u"日历计划"},
    {16, "EasyAlign", u"智能居中", u"智能居中"},
    {17, "EasyBounding", u"巡边", u"边界轮廓"},
    {18, "TableDeal", u"表格绘制与转换", u"表格处理"},
    {19, "EasySort", u"超级排序", u"超级排序"},
    {20, "Favorites", u"收藏夹", u"网址收藏"},
    {21, "EasyCopy", u"可变数据排版", u"批量排版"},
    {24, "EasyGroup", u"EasyGroup", u"智能群组"},
};

QString fromUtf16(const char16_t* s) { return QString::fromUtf16(s); }

// The shown top-level window of that name, the door's window whether or not the
// registry made it.
QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The entries of the open-window list: handle → name and state.
struct Entry {
    QString name;
    QString state;
};
QHash<qint32, Entry> openFormEntries() {
    QHash<qint32, Entry> entries;
    const QStringList parts = OpenFormList.isEmpty() ? QStringList() : OpenFormList.split(QChar(0));
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        entries.insert(parts[i + 1].toInt(), {parts[i], parts[i + 2]});
    return entries;
}

class ProgramDoors : public test::ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // Whatever a window asks when it opens or closes is answered as a user's OK.
        ui->autoOk = true;
        auto backend = std::make_unique<test::FakeHotKeys>();
        keys = backend.get();
        platform::SetHotKeyBackend(std::move(backend));
        startProgram();
    }
    void TearDown() override {
        stopProgram();
        takeNotices();
        DrawDocumentFixture::TearDown();
    }

    // The window a door opened is shown, is the tool's own, and is listed as shown when it
    // is a tool window.
    void expectOpened(const QString& name, const QString& title, const QString& door) {
        QWidget* w = shownWindow(name);
        ASSERT_NE(w, nullptr) << door.toStdString() << " opened no window " << name.toStdString();
        EXPECT_EQ(w->windowTitle(), title) << door.toStdString();
        if (name == u"HotKeyConfig"_s || name == u"CorelDrawVersionList"_s)
            return; // settings windows, not in the list of tool windows
        if (name == u"PrintManagement"_s && !test::CupsTestServer::Available())
            return; // without a printer it stays inert and unlisted
        const auto entries = openFormEntries();
        const auto it = entries.constFind(FormHandle(w));
        ASSERT_NE(it, entries.cend()) << door.toStdString() << ": " << name.toStdString() << " is not in the list";
        EXPECT_EQ(it->name, name) << door.toStdString();
        // Every door marks its window shown, hot key 9 the font list too: the list follows the
        // screen, so that hot key 0 takes away every window on it.
        EXPECT_EQ(it->state, u"1"_s) << door.toStdString();
    }

    // Closes the window as its close box does (the window system's close request) and
    // checks that it is gone: deleted, out of the registry and out of the list.
    void expectCloseBoxUnloads(const QString& name, const QString& door) {
        QPointer<QWidget> w = shownWindow(name);
        ASSERT_TRUE(w) << door.toStdString();
        const qint32 handle = FormHandle(w);
        ASSERT_NE(w->windowHandle(), nullptr);
        w->windowHandle()->close();
        settle();
        if (name == u"FontManagement"_s) {
            // The resident font list only hides and is marked hidden.
            ASSERT_TRUE(w);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(openFormEntries().value(handle).state, u"0"_s);
            return;
        }
        EXPECT_FALSE(w) << door.toStdString() << ": the close box left " << name.toStdString() << " loaded";
        EXPECT_EQ(LoadedForm(name), nullptr) << door.toStdString();
        EXPECT_FALSE(openFormEntries().contains(handle))
            << door.toStdString() << ": " << name.toStdString() << " stays in the list after its close box";
        if (w)
            delete w.data(); // the next door starts from nothing loaded
        settle();
    }

    // The resident windows alone, hidden: the list after start-up and after hot key 1.
    void expectOnlyResidentsListed() {
        QStringList listed;
        for (const Entry& e : openFormEntries())
            listed << e.name + u'=' + e.state;
        listed.sort();
        EXPECT_EQ(listed, (QStringList{u"CalendarPlanInfo=0"_s, u"FontManagement=0"_s}));
    }

    test::FakeHotKeys* keys = nullptr;
};

TEST_F(ProgramDoors, EveryIconOpensItsWindowAndItsCloseBoxUnloadsIt) {
    for (const IconDoor& door : kIconDoors) {
        const QString name = QString::fromLatin1(door.form);
        const QString label = u"icon %1 (%2)"_s.arg(door.icon).arg(name);
        SCOPED_TRACE(label.toStdString());
        main->IconClick(door.icon);
        settle();
        expectOpened(name, fromUtf16(door.title), label);
        expectCloseBoxUnloads(name, label);
        takeNotices();
    }
    // The font list: icon 2 shows it and marks it shown; its close box hides it again.
    main->IconClick(2);
    settle();
    expectOpened(u"FontManagement"_s, u"字体管理"_s, u"icon 2"_s);
    expectCloseBoxUnloads(u"FontManagement"_s, u"icon 2"_s);
    expectOnlyResidentsListed();
}

TEST_F(ProgramDoors, EveryHotKeyOpensItsWindowUnderItsNameAndItsCloseBoxUnloadsIt) {
    // The descriptions the settings window shows, by id.
    QHash<int, QString> descriptions;
    for (const QString& record : HotKeyList.split(QString(2, QChar(0))))
        descriptions.insert(record.section(QChar(0), 0, 0).toInt(), record.section(QChar(0), 5, 5));
    ASSERT_EQ(descriptions.size(), 25);
    for (const HotKeyDoor& door : kHotKeyDoors) {
        const QString name = QString::fromLatin1(door.form);
        const QString label = u"hot key %1 (%2)"_s.arg(door.id).arg(name);
        SCOPED_TRACE(label.toStdString());
        ASSERT_TRUE(keys->registered.contains(door.id)) << label.toStdString() << " is not registered";
        EXPECT_EQ(descriptions.value(door.id), fromUtf16(door.description)) << label.toStdString();
        keys->press(door.id);
        settle();
        expectOpened(name, fromUtf16(door.title), label);
        if (door.id == 6 || door.id == 7) {
            // The export window comes in the mode its key names.
            auto* output = qobject_cast<OutputWork*>(shownWindow(name));
            ASSERT_NE(output, nullptr);
            EXPECT_TRUE(output->OptionOutputMethod[size_t(door.id - 6)]->isChecked()) << label.toStdString();
        }
        expectCloseBoxUnloads(name, label);
        takeNotices();
    }
}

TEST_F(ProgramDoors, HotKeysZeroAndOneHideShowAndCloseTheWindowsTheDoorsOpened) {
    struct Opened {
        QString name;
        QPointer<QWidget> window;
    };
    std::vector<Opened> opened;
    for (const IconDoor& door : kIconDoors) {
        const QString name = QString::fromLatin1(door.form);
        if (name == u"HotKeyConfig"_s)
            continue; // a settings window, not a tool window
        if (name == u"PrintManagement"_s && !test::CupsTestServer::Available())
            continue; // without a printer it stays inert and unlisted
        main->IconClick(door.icon);
        settle();
        opened.push_back({name, shownWindow(name)});
        ASSERT_TRUE(opened.back().window) << name.toStdString();
        takeNotices();
    }
    // A window closed by its close box stays closed through hot key 0.
    const Opened closed = opened[3];
    ASSERT_EQ(closed.name, u"TextWork"_s);
    closed.window->windowHandle()->close();
    settle();
    EXPECT_FALSE(closed.window) << "the text window's close box left it loaded";
    opened.erase(opened.begin() + 3);

    keys->press(0);
    settle();
    EXPECT_FALSE(main->isVisible());
    for (const Opened& o : opened) {
        ASSERT_TRUE(o.window) << o.name.toStdString();
        EXPECT_FALSE(o.window->isVisible()) << "hot key 0 left " << o.name.toStdString() << " shown";
        EXPECT_EQ(openFormEntries().value(FormHandle(o.window)).state, u"0"_s) << o.name.toStdString();
    }
    keys->press(0);
    settle();
    EXPECT_TRUE(main->isVisible());
    for (const Opened& o : opened) {
        ASSERT_TRUE(o.window) << o.name.toStdString();
        EXPECT_TRUE(o.window->isVisible()) << "hot key 0 did not bring back " << o.name.toStdString();
        EXPECT_EQ(openFormEntries().value(FormHandle(o.window)).state, u"1"_s) << o.name.toStdString();
    }
    if (closed.window) {
        EXPECT_FALSE(closed.window->isVisible()) << "hot key 0 brought back the closed text window";
    }

    // Hot key 1 closes every tool window: each unloads, the resident ones stay hidden.
    keys->press(1);
    settle();
    for (const Opened& o : opened)
        EXPECT_FALSE(o.window) << "hot key 1 left " << o.name.toStdString() << " loaded";
    expectOnlyResidentsListed();
    EXPECT_TRUE(main->isVisible());
    // Nothing comes back with hot key 0 twice.
    keys->press(0);
    keys->press(0);
    settle();
    for (const Opened& o : opened)
        EXPECT_FALSE(o.window && o.window->isVisible()) << o.name.toStdString() << " came back";
    if (closed.window) {
        EXPECT_FALSE(closed.window->isVisible()) << "the closed text window came back";
        delete closed.window.data();
    }
    for (const Opened& o : opened)
        if (o.window)
            delete o.window.data();
}

} // namespace
