// The text window through the program's doors: the text tools' registration, hot key 8
// and icon 5 open it, its close box unloads it, and hot keys 0 and 1 act on it as on
// every tool window.
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "shell/C_HotKey.h"
#include "shell/QVIconTable.h"
#include "support/DrawDocumentFixture.h"
#include "text/Registration.h"
#include "text/TextWork.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kName = QString::fromUtf16(TextWork::FormName);

class TextWindowDoors : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        RegisterTextTools();
        OpenFormList.clear();
        MainFormShowState = 1;
    }
    void TearDown() override {
        UnloadForm(kName);
        ClearFormRegistry();
        OpenFormList.clear();
        MainFormShowState = 1;
        test::DrawDocumentFixture::TearDown();
    }
    static void deliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static bool listed() { return OpenFormList.split(QChar(0)).contains(kName); }
    // A text window shown anywhere in the program.
    static int shownTextWindows() {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TextWork*>(w) && w->isVisible())
                ++shown;
        return shown;
    }
    static void hotKey0Twice() {
        DoHotKeyCommand(0);
        DoHotKeyCommand(0);
    }
};

TEST_F(TextWindowDoors, TheCloseBoxAndHotKeyOneUnloadIt) {
    EXPECT_EQ(QVIconWindow(5), kName);
    struct Case {
        const char* door;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> close;
    };
    const Case cases[] = {
        {"hot key 8, close box", [] { DoHotKeyCommand(8); return LoadedForm(kName); },
         [](QWidget* w) { w->close(); }},
        {"icon 5, close box", [] { return OpenForm(QVIconWindow(5)); }, [](QWidget* w) { w->close(); }},
        {"hot key 8, hot key 1", [] { DoHotKeyCommand(8); return LoadedForm(kName); },
         [](QWidget*) { DoHotKeyCommand(1); }},
    };
    for (const Case& c : cases) {
        QPointer<QWidget> w = c.open();
        ASSERT_NE(w, nullptr) << c.door;
        EXPECT_TRUE(qobject_cast<TextWork*>(w.data())) << c.door;
        EXPECT_TRUE(w->isVisible()) << c.door;
        EXPECT_TRUE(listed()) << c.door;

        c.close(w);
        deliverDeletes();
        EXPECT_TRUE(w.isNull()) << c.door << ": closed but still loaded";
        EXPECT_EQ(LoadedForm(kName), nullptr) << c.door;
        EXPECT_FALSE(listed()) << c.door;

        // Hot key 0 hides and shows the open windows: a closed one stays closed.
        hotKey0Twice();
        EXPECT_EQ(shownTextWindows(), 0) << c.door;
        EXPECT_EQ(LoadedForm(kName), nullptr) << c.door;
        if (!w.isNull())
            delete w.data();
    }

    // An open one goes and comes back with hot key 0, as one window.
    DoHotKeyCommand(8);
    QPointer<QWidget> w = LoadedForm(kName);
    ASSERT_NE(w, nullptr);
    DoHotKeyCommand(0);
    EXPECT_FALSE(w->isVisible());
    DoHotKeyCommand(0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shownTextWindows(), 1);
    EXPECT_EQ(OpenFormList.count(kName), 1);
}

} // namespace
