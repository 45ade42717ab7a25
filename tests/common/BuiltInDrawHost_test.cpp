#include "automation/draw/Application.h"
#include "automation/draw/window/HostMainWindow.h"
#include "host/A_CheckAppRun.h"
#include "common/B_ADODB.h"
#include "host/BuiltInDrawHost.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>

using namespace qv;

namespace {

class BuiltInHost : public test::ProgramFolderFixture {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<draw::HostMainWindow*>(w)) {
                main->askSaveChanges = [](const draw::Document&) { return 1; };
                main->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (draw::Application app : draw::Application::Instances())
            app.Quit();
        CDRVersionName.clear();
        CDRApp = {};
        CDRActiveDoc = {};
        CDRMainHwnd = CDRDocHwnd = 0;
        ProgramFolderFixture::TearDown();
    }
    static draw::HostMainWindow* mainWindowOf(const draw::Application& app) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<draw::HostMainWindow*>(w); main && main->application() == app)
                return main;
        return nullptr;
    }
};

} // namespace

TEST_F(BuiltInHost, StartsTheStoredVersionWithADocumentAndTheFirstCommandAttaches) {
    const draw::Application app = StartBuiltInDrawHost();
    ASSERT_FALSE(app.IsNull());
    EXPECT_EQ(app.VersionName(), QStringLiteral("CorelDRAW 2021"));
    EXPECT_EQ(app.ClassName(), QStringLiteral("coreldraw.application.23"));
    draw::HostMainWindow* main = mainWindowOf(app);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("CorelDRAW 2021")));
    EXPECT_EQ(app.Documents().Count(), 1);

    CDRVersionName = GetPresetVersion();
    EXPECT_TRUE(CheckAppRun(true));
    EXPECT_TRUE(CDRApp == app);
    EXPECT_EQ(GetCorelWindowState(), 2);
    main->askSaveChanges = [](const draw::Document&) { return 1; };
    main->close();
    EXPECT_EQ(GetCorelWindowState(), 0) << "closing the host's window ends the host";
}

TEST_F(BuiltInHost, AStoredNameOutsideTheTableStillStartsAHost) {
    execSql(QStringLiteral("update Config set ConfigValue=? where Description='PresetVersion'"),
            {QStringLiteral("CorelDRAW 12")});
    const draw::Application app = StartBuiltInDrawHost();
    EXPECT_EQ(app.VersionName(), QString::fromUtf16(FallbackHostVersion));
    // The broken default still cannot attach, as before.
    CDRVersionName = GetPresetVersion();
    ui->answer(platform::vbOK);
    EXPECT_FALSE(CheckAppRun(false));
}
