/*
 * Tests CorelDrawVersionList. It is a dialog that sets the current host version (CDRVersionName)
 * and the default stored in Config's PresetVersion row. Both the list and the editable combo box
 * hold the ten version names. A click sets the current choice and tells when that version is not
 * running; a double click also calls MainWindowShowSysInfo and closes the dialog; the modify
 * button stores the combo text as default. ShowCorelDrawVersionList opens one shared instance,
 * either modal or not, and VersionListLoaded is true only while a chooser exists.
 */
#include "host/A_CheckAppRun.h"
#include "host/CorelDrawVersionList.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

using namespace qv;

namespace {

class VersionChooser : public test::ProgramFolderFixture {
protected:
    // CDRVersionName and MainWindowShowSysInfo are globals a chooser reads or calls, so both are
    // cleared before each test.
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        CDRVersionName.clear();
        MainWindowShowSysInfo = nullptr;
    }
    // Closes any shared chooser and flushes deferred deletes, so the next test's
    // ShowCorelDrawVersionList builds a new one.
    void TearDown() override {
        if (CorelDrawVersionList* shared = SharedCorelDrawVersionList())
            shared->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowShowSysInfo = nullptr;
        CDRVersionName.clear();
        ProgramFolderFixture::TearDown();
    }
    // Selects the one exact match and calls the click handler directly. The test fails if the name
    // is missing or appears more than once.
    static void pick(CorelDrawVersionList& chooser, const QString& name) {
        const auto items = chooser.ListVersion->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        chooser.ListVersion->setCurrentItem(items.first());
        chooser.ListVersion_Click();
    }
    QString storedDefault() {
        return queryValue(QStringLiteral("select ConfigValue from Config where Description='PresetVersion'"))
            .toString();
    }
};

const QString notRunning2019 = QStringLiteral("没有检测到CorelDRAW 2019运行！\r\n请先打开对应的CorelDraw版本 ！");

} // namespace

// The list selects the current choice while the combo shows the stored default, so the two differ
// here. Building the chooser makes no UI call.
TEST_F(VersionChooser, LoadsBothListsAndShowsTheCurrentChoiceWithoutAttaching) {
    CDRVersionName = QStringLiteral("CorelDRAW 2019");
    CorelDrawVersionList chooser;
    EXPECT_TRUE(VersionListLoaded);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择CDR版本"));
    ASSERT_EQ(chooser.ListVersion->count(), 10);
    EXPECT_EQ(chooser.ListVersion->item(0)->text(), QStringLiteral("CorelDRAW X4"));
    EXPECT_EQ(chooser.ListVersion->item(9)->text(), QStringLiteral("CorelDRAW 2021"));
    EXPECT_EQ(chooser.PreSetVersion->count(), 10);
    EXPECT_TRUE(chooser.PreSetVersion->isEditable());
    EXPECT_EQ(chooser.PreSetVersion->currentText(), QStringLiteral("CorelDRAW 2021")) << "the stored default";
    EXPECT_EQ(chooser.ListVersion->currentItem()->text(), QStringLiteral("CorelDRAW 2019"));
    EXPECT_EQ(chooser.LabelSel->text(), QStringLiteral("CorelDRAW 2019"));
    EXPECT_TRUE(ui->calls.empty()) << "loading attaches nothing and says nothing";
    EXPECT_TRUE(chooser.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// An empty name and a name outside the ten both leave nothing selected and the label empty. Each
// chooser is destroyed at the end of its loop pass, which leaves VersionListLoaded false.
TEST_F(VersionChooser, NoCurrentChoiceSelectsNothing) {
    for (const QString& name : {QString(), QStringLiteral("CorelDRAW 9")}) {
        CDRVersionName = name;
        CorelDrawVersionList chooser;
        EXPECT_EQ(chooser.ListVersion->currentItem(), nullptr) << name.toStdString();
        EXPECT_EQ(chooser.LabelSel->text(), QString());
    }
    EXPECT_FALSE(VersionListLoaded);
}

// The click keeps 2019 as the choice and shows it in the label even though that version is not
// running. The message is answered by the queued vbOK.
TEST_F(VersionChooser, ClickOnAVersionNotRunningTellsAndKeepsTheChoice) {
    CDRVersionName = QStringLiteral("CorelDRAW X4");
    CorelDrawVersionList chooser;
    ui->answer(platform::vbOK);
    pick(chooser, QStringLiteral("CorelDRAW 2019"));
    EXPECT_EQ(ui->messages(), QStringList{notRunning2019});
    EXPECT_EQ(CDRVersionName, QStringLiteral("CorelDRAW 2019"));
    EXPECT_EQ(chooser.LabelSel->text(), QStringLiteral("CorelDRAW 2019"));
    chooser.close(); // the close box keeps the choice
    EXPECT_EQ(CDRVersionName, QStringLiteral("CorelDRAW 2019"));
    EXPECT_FALSE(VersionListLoaded);
}

// The double click calls the main window's callback once and clears the shared pointer at once.
TEST_F(VersionChooser, DoubleClickTellsTheMainWindowAndCloses) {
    int redraws = 0;
    MainWindowShowSysInfo = [&] { ++redraws; };
    ShowCorelDrawVersionList(false);
    QPointer<CorelDrawVersionList> chooser = SharedCorelDrawVersionList();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    ui->answer(platform::vbOK);
    pick(*chooser, QStringLiteral("CorelDRAW 2019"));
    chooser->ListVersion_DblClick();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(VersionListLoaded);
    EXPECT_EQ(SharedCorelDrawVersionList(), nullptr);
    // The chooser widget itself is deleted only by this flush, which is why the QPointer is
    // checked after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());
    EXPECT_EQ(CDRVersionName, QStringLiteral("CorelDRAW 2019"));
}

// A second call while the chooser is open returns the same object. Only after it is closed and the
// deletes are flushed is a new one made.
TEST_F(VersionChooser, HotKeyShowsTheSharedInstanceOnceAndThenOnlyRaisesIt) {
    ShowCorelDrawVersionList(false);
    CorelDrawVersionList* first = SharedCorelDrawVersionList();
    ASSERT_TRUE(first);
    ShowCorelDrawVersionList(false);
    EXPECT_EQ(SharedCorelDrawVersionList(), first);
    EXPECT_TRUE(first->isVisible());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShowCorelDrawVersionList(false);
    EXPECT_NE(SharedCorelDrawVersionList(), nullptr) << "a closed chooser is loaded anew";
}

// ShowCorelDrawVersionList(true) does not return until the chooser closes. So the check runs from
// a zero-delay timer queued before the call, sees the shared chooser as the active modal widget,
// and closes it to let the call return.
TEST_F(VersionChooser, DoubleClickOnTheMainWindowWaitsForTheChooser) {
    bool sawModal = false;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<CorelDrawVersionList*>(QApplication::activeModalWidget());
        sawModal = chooser && chooser == SharedCorelDrawVersionList();
        if (chooser)
            chooser->close();
    });
    ShowCorelDrawVersionList(true);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(VersionListLoaded);
}

// Storing succeeds only for text equal to one of the ten names, and it leaves the current choice
// unchanged.
TEST_F(VersionChooser, StoresOnlyOneOfTheTenNamesAsDefault) {
    CorelDrawVersionList chooser;
    chooser.PreSetVersion->setEditText(QStringLiteral("CorelDRAW X7"));
    ui->answer(platform::vbOK);
    chooser.CommandModify_Click();
    EXPECT_EQ(storedDefault(), QStringLiteral("CorelDRAW X7"));
    EXPECT_EQ(ui->messages().value(0), QStringLiteral("已成功将CorelDRAW X7设置为默认工作版本！"));
    EXPECT_TRUE(CDRVersionName.isEmpty()) << "the current choice is not changed";

    // A typed text that is no version would break the next start: refused.
    chooser.PreSetVersion->setEditText(QStringLiteral("CorelDRAW X7 "));
    // The trailing space makes the text match no name: the stored default stays X7 and the second
    // message lacks the success text.
    ui->answer(platform::vbOK);
    chooser.CommandModify_Click();
    EXPECT_EQ(storedDefault(), QStringLiteral("CorelDRAW X7"));
    EXPECT_FALSE(ui->messages().value(1).contains(QStringLiteral("已成功")));
}

// With the PresetVersion row deleted, the combo starts empty. Updating the missing row gives a
// single message that holds the failure string checked below and not the success one.
TEST_F(VersionChooser, AMissingRowIsReportedAsAFailure) {
    execSql(QStringLiteral("delete from Config where Description='PresetVersion'"));
    CorelDrawVersionList chooser;
    EXPECT_EQ(chooser.PreSetVersion->currentText(), QString());
    chooser.PreSetVersion->setEditText(QStringLiteral("CorelDRAW 2020"));
    ui->answer(platform::vbOK);
    chooser.CommandModify_Click();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_FALSE(ui->messages().first().contains(QStringLiteral("已成功")));
    EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("失败")));
}

// Without a database file, the button makes no UI call at all, not even an error message.
TEST_F(VersionChooser, WithoutADatabaseTheButtonSaysNothing) {
    removeDatabase();
    CorelDrawVersionList chooser;
    chooser.PreSetVersion->setEditText(QStringLiteral("CorelDRAW 2020"));
    chooser.CommandModify_Click();
    EXPECT_TRUE(ui->calls.empty());
}
