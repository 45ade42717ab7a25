// What the user keeps across a new build: the program started as main() starts it, on a
// user's data folder of the test's own, a plan and a favourite added and a shipped
// favourites category deleted through the windows, the icon bar moved; then the build
// makes a later shipped database (a new table, setting, category and plan column) and the
// program starts again.
#include "ProgramFixture.h"
#include "common/FlexGrid.h"
#include "common/ShippedSettings.h"
#include "common/UserDataNotice.h"
#include "images/Favorites.h"
#include "output/CalendarPlan.h"
#include "output/CalendarPlanInfo.h"
#include "platform/core/ProgramFolder.h"
#include "support/FakeHotKeys.h"
#include "support/ShippedDatabase.h"
#include "support/SqliteFile.h"
#include "support/WithoutWriteAccess.h"
#include "text/TextWindowUser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// SQL that turns the shipped database into a later build: a new table with one row, a new Config
// setting, a new favourites category and a Plan column defaulting to 0. The first test looks for
// each of these in the user's copy after the restart.
const QString kLaterBuild = uR"(
create table Later (Name text);
insert into Later (Name) values ('随新版本');
insert into Config (Description, ConfigValue) values ('LaterSetting', '1');
insert into FavoritesClass (Class, DesCription) values ('工具', '工具网址');
alter table Plan add column Priority integer not null default 0;
)"_s;

// Each test gets its own temporary home: XDG_DATA_HOME points into it, so the user's data folder
// is home/data/<application name>, and the shipped database is built at home/bin/Quorvilla.db.
class UserData : public test::ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // The messages the windows give on the way ("计划添加成功！") are answered with OK.
        ui->autoOk = true;
        // The temporary folder must exist before its paths go into the environment.
        ASSERT_TRUE(home.isValid());
        // Saved so that TearDown can put the variable back for the tests that follow.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toLocal8Bit());
        // No test folder of the fixture's: the program folder is the user's data folder.
        platform::SetProgramFolder(QString());
        shipped = home.filePath(u"bin/Quorvilla.db"_s);
        // MakeShippedDatabase answers with an error text, empty on success; comparing it as a
        // string puts that text in the failure message.
        ASSERT_EQ(test::MakeShippedDatabase(shipped).toStdString(), "");
    }
    void TearDown() override {
        // The program is ended before XDG_DATA_HOME is put back.
        stopProgram();
        takeNotices();
        qputenv("XDG_DATA_HOME", oldDataHome);
        DrawDocumentFixture::TearDown();
    }

    // As main() starts: the user's data prepared (with the data folder `locked` without its
    // write permission for that step), the shell up, and what went wrong told once the
    // event loop runs.
    void startAsMainDoes(bool locked = false) {
        {
            // Held in an optional so that write access is taken away only inside this block:
            // leaving the block restores it before the shell starts, so only PrepareUserDataFolder
            // meets the locked folder.
            std::optional<test::WithoutWriteAccess> readOnly;
            if (locked)
                readOnly.emplace(home.path(), QStringList{platform::ProgramFolder()});
            // The result is kept, both for TellUserDataProblem and for start()'s check.
            prepared = PrepareUserDataFolder(shipped);
        }
        auto backend = std::make_unique<test::FakeHotKeys>();
        // A raw pointer is kept before ownership moves to the platform; it stays usable until
        // stopProgram clears the backend.
        keys = backend.get();
        platform::SetHotKeyBackend(std::move(backend));
        startProgram();
        // Called after the shell is up; the tests expect no message before settle(), so what it
        // tells arrives through the event loop.
        TellUserDataProblem(prepared);
    }
    // For starts that should go well: settle() lets any notice run, then a failed preparation
    // fails the test with its own problem text.
    void start() {
        startAsMainDoes();
        settle();
        ASSERT_TRUE(prepared.ok()) << prepared.problem.toStdString();
    }

    // The hot key goes through the fake backend; settle() lets the window that it opened show. The
    // answer is null, with a failure recorded, when no visible window of type T is loaded under
    // that name.
    template <class T> T* openByHotKey(int id, const QString& name) {
        keys->press(id);
        settle();
        auto* w = qobject_cast<T*>(LoadedForm(name));
        EXPECT_TRUE(w && w->isVisible()) << "hot key " << id << " opened no " << name.toStdString();
        return w;
    }

    // A click gives the box focus, then select-all and Delete empty it, so the typed text replaces
    // what was there.
    void type(QLineEdit* edit, const QString& text) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key by key, Chinese characters too (as an input method hands them over).
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Chooses an item of a closed combo box with the arrow keys, as the keyboard does.
    void choose(QComboBox* box, const QString& text) {
        box->setFocus();
        // Home goes to the first item; then Down is pressed at most count() times. An item that is
        // missing therefore ends the loop, and the assertion below fails.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }
    int rowWith(FlexGrid* grid, int col, const QString& text) {
        // Row 0 holds the headings, so the search starts at row 1; -1 means no row has the text.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->CellText(r, col) == text)
                return r;
        return -1;
    }
    QStringList column(FlexGrid* grid, int col) {
        QStringList out;
        // The column's texts from row 1 down, headings left out.
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->CellText(r, col);
        return out;
    }
    QString userValue(const QString& sql) {
        const QVariant v = test::QueryValue(platform::SettingsFilePath(), sql);
        return v.isValid() ? v.toString() : u"<none>"_s;
    }

    QTemporaryDir home;
    QByteArray oldDataHome;
    QString shipped;
    ShippedSettingsResult prepared;
    test::FakeHotKeys* keys = nullptr;
};

TEST_F(UserData, PlansFavouritesAndPlacesOutliveALaterBuildAndItsAdditionsComeIn) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The program folder follows XDG_DATA_HOME: home/data/ followed by the application name.
    EXPECT_EQ(platform::ProgramFolder(), home.filePath(u"data/"_s) + QCoreApplication::applicationName());
    // Taken now so that the later build can be shown to differ, and the shipped file shown
    // unwritten at the end.
    const QString shippedDigest = test::FileDigest(shipped);

    auto* calendar = openByHotKey<CalendarPlan>(15, u"CalendarPlan"_s);
    ASSERT_NE(calendar, nullptr);
    type(calendar->PlanInfo, u"交付名片"_s);
    test::userClick(calendar->CommandAddPlan);
    EXPECT_TRUE(ui->messages().contains(u"计划添加成功！"_s)) << ui->messages().join(u" | "_s).toStdString();

    auto* favourites = openByHotKey<Favorites>(20, u"Favorites"_s);
    ASSERT_NE(favourites, nullptr);
    // Option 1 is used to add a category (TextClass and description); option 0, further down, adds
    // an entry under a chosen category, with its URL.
    test::userClick(favourites->OptionAddType[1]);
    type(favourites->TextClass, u"设计"_s);
    type(favourites->TextDesCription, u"设计网站"_s);
    test::userClick(favourites->CommandAdd);
    test::userClick(favourites->OptionAddType[0]);
    ASSERT_NO_FATAL_FAILURE(choose(favourites->ComboClass, u"设计"_s));
    type(favourites->TextDesCription, u"站酷"_s);
    type(favourites->TextUrl, u"https://www.zcool.com.cn"_s);
    test::userClick(favourites->CommandAdd);
    // The shipped category, deleted by the user.
    test::userClick(favourites->OptionAddType[1]);
    // The shipped category 其它 is found in column 1 and its cell clicked, so that 删除 acts on it.
    const int other = rowWith(favourites->GridAll, 1, u"其它"_s);
    ASSERT_GT(other, 0);
    QTest::mouseClick(favourites->GridAll->viewport(), Qt::LeftButton, {},
                      favourites->GridAll->CellRect(other, 1).center());
    test::userClick(favourites->CommandDelete);
    EXPECT_EQ(rowWith(favourites->GridAll, 1, u"其它"_s), -1);

    // The main window is moved by (-120, -90); its geometry after the restart must equal this.
    main->move(main->pos() - QPoint(120, 90));
    const QRect moved = main->geometry();
    // The program ends before the shipped database is rebuilt, so that the next start meets the
    // later build.
    stopProgram();

    ASSERT_EQ(test::MakeShippedDatabase(shipped, {kLaterBuild}).toStdString(), "");
    const QString laterDigest = test::FileDigest(shipped);
    // Had the rebuild left the file as it was, the test would show nothing about a later build.
    ASSERT_NE(laterDigest, shippedDigest);
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(main->geometry(), moved) << "the icon bar's place was kept";
    // The plan list is loaded by the start itself, not by a hot key.
    auto* plans = qobject_cast<CalendarPlanInfo*>(LoadedForm(QString::fromUtf16(CalendarPlanInfo::FormName)));
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(column(plans->Grid1, 1), QStringList{u"交付名片"_s});

    favourites = openByHotKey<Favorites>(20, u"Favorites"_s);
    ASSERT_NE(favourites, nullptr);
    test::userClick(favourites->OptionAddType[0]);
    EXPECT_NE(rowWith(favourites->GridAll, 3, u"https://www.zcool.com.cn"_s), -1);
    test::userClick(favourites->OptionAddType[1]);
    // Sorted because the grid's order is not checked: 工具 comes from the later build and 设计 from
    // the user, while 其它 must stay absent.
    QStringList categories = column(favourites->GridAll, 1);
    categories.sort();
    EXPECT_EQ(categories, (QStringList{u"工具"_s, u"设计"_s}))
        << "the deleted shipped category stays deleted";

    EXPECT_EQ(userValue(u"select Name from Later"_s), u"随新版本"_s);
    EXPECT_EQ(userValue(u"select ConfigValue from Config where Description = 'LaterSetting'"_s), u"1"_s);
    // The user's old plan gains the new column with its default 0.
    EXPECT_EQ(userValue(u"select PlanInfo || '|' || Priority from Plan"_s), u"交付名片|0"_s);
    stopProgram();
    // Checked after the program has ended, so that its exit writes count too.
    EXPECT_EQ(test::FileDigest(shipped), laterDigest) << "the program never writes the shipped database";
}

TEST_F(UserData, AStartThatCannotKeepTheDataTellsOnceWhatIsKeptAndWhatIsNot) {
    const QString folder = home.filePath(u"data/"_s) + QCoreApplication::applicationName();
    const QString copy = folder + u"/Quorvilla.db"_s;
    const QString notKept = u"本次运行没有可用的设置数据库：热键不能使用，各项设置用默认值；新建的计划、收藏和模板，"
                            "以及修改的设置，都不会保存。"_s;
    enum Setting { ReadOnlyFolder, ReadOnlyFolderAtTheFirstStart, DamagedCopy, LaterBuildRefused };
    const struct {
        const char* name;
        Setting setting;
        QString told;
    } cases[] = {
        {"a read-only data folder", ReadOnlyFolder,
         u"设置数据库“%1”不能写入：所在文件夹没有写入权限。\r\n\r\n"
         "已有的设置照常使用，热键、计划和收藏都在；但本次运行中的更改（新建的计划、收藏和模板，"
         "修改的设置，图标栏的位置）都不会保存。"_s.arg(copy)},
        {"a read-only data folder at the first start", ReadOnlyFolderAtTheFirstStart,
         u"无法创建设置数据库“%1”：没有写入权限。\r\n\r\n"_s.arg(copy) + notKept},
        {"a damaged copy", DamagedCopy,
         u"无法打开设置数据库“%1”：数据库文件已损坏。\r\n\r\n"_s.arg(copy) + notKept +
             u"已有的设置数据库文件保持原样，没有被改动。"_s},
        // A unique index the user's two plans of one text break.
        {"a later build the copy cannot take", LaterBuildRefused,
         u"无法把程序自带的新设置并入“%1”：数据库中已有相同的记录，或数据不符合要求。\r\n\r\n"
         "您已有的设置和数据全部保留，照常使用；新版本增加的设置这次没有并入，程序下次启动时会再试。"_s.arg(copy)},
    };
    // Every case begins from an emptied data folder and a freshly built shipped database.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_EQ(test::MakeShippedDatabase(shipped).toStdString(), "");
        // All cases but the first-start one first run normally, so that the copy exists and holds
        // two plans with the same text.
        if (c.setting != ReadOnlyFolderAtTheFirstStart) {
            ASSERT_NO_FATAL_FAILURE(start());
            auto* calendar = openByHotKey<CalendarPlan>(15, u"CalendarPlan"_s);
            ASSERT_NE(calendar, nullptr);
            for (int i = 0; i < 2; ++i) {
                type(calendar->PlanInfo, u"交付名片"_s);
                test::userClick(calendar->CommandAddPlan);
            }
            stopProgram();
        }
        if (c.setting == DamagedCopy) {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // ReadWrite without Truncate overwrites only the start of the file, spoiling its
            // header while keeping the rest.
            f.write("not a database header any more");
        }
        if (c.setting == LaterBuildRefused) {
            // The unique index on PlanInfo cannot be built over the user's two identical plans, so
            // the merge of this build fails.
            ASSERT_EQ(test::MakeShippedDatabase(shipped, {u"create unique index PlanOnce on Plan (PlanInfo);"_s})
                          .toStdString(),
                      "");
        }
        // Compared only in the damaged case; the file must be byte for byte the same after the
        // start.
        const QString digest = test::FileDigest(copy);
        // Forgets the messages from the setup runs, so that only this start's messages are
        // counted.
        ui->calls.clear();

        // Write access is withheld for both read-only cases; the other cases start normally.
        startAsMainDoes(c.setting == ReadOnlyFolder || c.setting == ReadOnlyFolderAtTheFirstStart);
        EXPECT_TRUE(ui->messages().isEmpty()) << "told before the event loop runs";
        settle();
        EXPECT_EQ(ui->messages(), QStringList{c.told});
        // A second pass of the event loop shows that the message is not given again.
        settle();
        EXPECT_EQ(ui->messages().size(), 1) << "told once";
        // In these two cases the existing copy can still be read, so the user's plans and hot keys
        // are expected to work.
        if (c.setting == ReadOnlyFolder || c.setting == LaterBuildRefused) {
            // What the user had is there: the plan list shows the plans, hot key 15 opens
            // the calendar.
            auto* plans =
                qobject_cast<CalendarPlanInfo*>(LoadedForm(QString::fromUtf16(CalendarPlanInfo::FormName)));
            ASSERT_NE(plans, nullptr);
            EXPECT_EQ(column(plans->Grid1, 1), (QStringList{u"交付名片"_s, u"交付名片"_s}));
            EXPECT_NE(openByHotKey<CalendarPlan>(15, u"CalendarPlan"_s), nullptr);
        }
        stopProgram();
        if (c.setting == DamagedCopy) {
            EXPECT_EQ(test::FileDigest(copy), digest) << "the damaged file is kept as it was";
        }
    }
}

// The user's settings file cut to nothing (a full disk, a copy cut short): the start says
// so once, keeps the file aside, and the program runs with the shipped settings.
TEST_F(UserData, AnEmptySettingsFileIsSaidOnceKeptAsideAndTheProgramRunsWithTheShippedSettings) {
    const QString folder = home.filePath(u"data/"_s) + QCoreApplication::applicationName();
    const QString copy = folder + u"/Quorvilla.db"_s;
    ASSERT_NO_FATAL_FAILURE(start());
    auto* calendar = openByHotKey<CalendarPlan>(15, u"CalendarPlan"_s);
    ASSERT_NE(calendar, nullptr);
    type(calendar->PlanInfo, u"交付名片"_s);
    test::userClick(calendar->CommandAddPlan);
    stopProgram();
    // The copy is cut to zero bytes after a plan was saved into it.
    ASSERT_TRUE(QFile::resize(copy, 0));
    ui->calls.clear();

    startAsMainDoes();
    EXPECT_TRUE(ui->messages().isEmpty()) << "told before the event loop runs";
    settle();
    // Hidden files are listed too; exactly one file set aside is expected.
    const QStringList aside =
        QDir(folder).entryList({u"Quorvilla.db.empty-*"_s}, QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(aside.size(), 1);
    const QString keptAs = folder + u'/' + aside[0];
    EXPECT_EQ(QFileInfo(keptAs).size(), 0) << "the user's file is kept as it was";
    EXPECT_EQ(ui->messages(),
              QStringList{u"设置数据库“%1”是一个空文件（0 字节），其中已没有您的热键、计划、收藏和模板等数据。"
                          "这个空文件已改名为“%2”，保留在同一文件夹中。\r\n\r\n"
                          "程序已用自带的设置新建了设置数据库：热键和各项设置恢复为默认值，以前的计划、收藏和模板不在其中；"
                          "本次运行中的更改照常保存。如果您有设置数据库的备份，可以在退出程序后用它替换新建的设置数据库。"_s
                              .arg(copy, keptAs)});
    settle();
    EXPECT_EQ(ui->messages().size(), 1) << "told once";
    // The shipped hot keys work, and what the user changes now is kept.
    calendar = openByHotKey<CalendarPlan>(15, u"CalendarPlan"_s);
    ASSERT_NE(calendar, nullptr);
    type(calendar->PlanInfo, u"新的计划"_s);
    test::userClick(calendar->CommandAddPlan);
    stopProgram();
    // group_concat joins every plan with '|', so a plan surviving from before the cut would show
    // up here beside the new one.
    EXPECT_EQ(userValue(u"select group_concat(PlanInfo, '|') from Plan"_s), u"新的计划"_s);

    // The next start has nothing to say.
    ui->calls.clear();
    // A normal start follows; it must say nothing and must leave the set-aside file as the only
    // one, with the same name.
    ASSERT_NO_FATAL_FAILURE(start());
    settle();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u" | "_s).toStdString();
    EXPECT_EQ(QDir(folder).entryList({u"Quorvilla.db.empty-*"_s}, QDir::Files | QDir::Hidden), aside);
}

} // namespace
