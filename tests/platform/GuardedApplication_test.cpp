// A handler that lets an exception out — a plain signal connection, a timer, a queued
// call, a widget's own event handler — is told as a notice naming its window, and the
// program lives on: the same window answers the next event.
#include "platform/Door.h"
#include "platform/GuardedApplication.h"
#include "platform/core/AutomationError.h"
#include "support/ScriptedUi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace qv;

namespace {

// Installs a scripted UI that records notices; ui keeps a raw pointer to it and is read only
// between SetUp and TearDown, where SetUi(nullptr) replaces it.
class GuardedApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<test::ScriptedUi>();
        ui = scripted.get();
        platform::SetUi(std::move(scripted));
        // The window title is the name each expected notice begins with.
        window.setWindowTitle(QStringLiteral("测试窗口"));
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("执行"), &window);
        layout->addWidget(button);
        window.show();
    }
    void TearDown() override { platform::SetUi(nullptr); }

    test::ScriptedUi* ui = nullptr;
    QWidget window;
    QPushButton* button = nullptr;
};

// A key handler of the window's own that throws.
class ThrowingKeys : public QWidget {
public:
    // Counts every key press, including the one that throws.
    int keys = 0;

protected:
    // The counter rises before the throw, so the failed press still counts and two presses give 2.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        if (event->key() == Qt::Key_X)
            throw std::runtime_error("按键处理失败");
    }
};

TEST_F(GuardedApplicationTest, TheProgramRunsUnderTheGuard) {
    EXPECT_NE(qobject_cast<platform::GuardedApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(GuardedApplicationTest, AThrowingClickHandlerIsToldAndTheButtonWorksAgain) {
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&clicks] {
        if (++clicks == 1)
            throw std::runtime_error("第一次点击失败");
    });
    // The first click throws and the second does not: one notice and a count of 2 show the guard
    // caught the exception and the button kept working.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(ui->messages(), QStringList{QStringLiteral("测试窗口 执行失败：第一次点击失败")});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui->messages().size(), 1);
}

TEST_F(GuardedApplicationTest, FailuresOfEveryKindAreNamedAsTheDoorsNameThem) {
    // Each case pairs a thrown value with the text expected after the failure marker: an error's
    // own Chinese text passes through, out-of-memory and non-exception values get fixed texts, and
    // English texts are replaced by a generic text.
    struct Case {
        std::function<void()> thrower;
        QString told;
    } cases[] = {
        {[] { throw AutomationError(QStringLiteral("文档已关闭")); }, QStringLiteral("文档已关闭")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("内存不足")},
        {[] { throw 42; }, QStringLiteral("未知错误")},
        // An English text never reaches the notice: a failure with no Chinese text of its
        // own is told plainly.
        {[] { throw AutomationError(QStringLiteral("Page 9 does not exist")); }, QStringLiteral("程序内部错误")},
        {[] { throw std::out_of_range("MoveSector: sector index out of range"); }, QStringLiteral("程序内部错误")},
        {[] { throw std::invalid_argument("饼图文本无法分成扇区记录"); }, QStringLiteral("饼图文本无法分成扇区记录")},
    };
    for (const Case& c : cases) {
        // Cleared so each case sees only its own notice.
        ui->calls.clear();
        const auto connection = QObject::connect(button, &QPushButton::clicked, &window, c.thrower);
        QTest::mouseClick(button, Qt::LeftButton);
        // Disconnected so the next case's click does not also run this thrower.
        QObject::disconnect(connection);
        EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("测试窗口 执行失败：") + c.told});
    }
}

TEST_F(GuardedApplicationTest, TheEnglishWordsOfAFailureGoToStandardErrorInstead) {
    const auto connection = QObject::connect(button, &QPushButton::clicked, &window, [] {
        throw AutomationError(QStringLiteral("Page 9 does not exist"));
    });
    // The English text kept out of the notice must still reach standard error, for each of the two
    // error types.
    testing::internal::CaptureStderr();
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string err = testing::internal::GetCapturedStderr();
    QObject::disconnect(connection);
    EXPECT_NE(err.find("Page 9 does not exist"), std::string::npos) << err;

    const auto second = QObject::connect(button, &QPushButton::clicked, &window,
                                         [] { throw std::out_of_range("MoveSector: sector index out of range"); });
    testing::internal::CaptureStderr();
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string err2 = testing::internal::GetCapturedStderr();
    QObject::disconnect(second);
    EXPECT_NE(err2.find("MoveSector: sector index out of range"), std::string::npos) << err2;
}

TEST_F(GuardedApplicationTest, TimersAndQueuedCallsAreGuardedToo) {
    // A window's timer is named by its window.
    QTimer timer(&window);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &window, [] { throw std::runtime_error("计时失败"); });
    // A zero-interval timer and a queued call both run from the event loop, so the test waits for
    // them below.
    timer.start(0);
    // Invoked on the button, so the failure is named by the button's window.
    QMetaObject::invokeMethod(button, [] { throw std::runtime_error("排队调用失败"); }, Qt::QueuedConnection);
    // Waits at most 20 rounds of 10 ms for both notices; they are sorted because their order is
    // not fixed.
    for (int i = 0; i < 20 && ui->messages().size() < 2; ++i)
        QTest::qWait(10);
    QStringList told = ui->messages();
    told.sort();
    EXPECT_EQ(told, (QStringList{QStringLiteral("测试窗口 执行失败：排队调用失败"),
                                 QStringLiteral("测试窗口 执行失败：计时失败")}));
}

TEST_F(GuardedApplicationTest, AWidgetsOwnEventHandlerIsGuardedAndNamedByItsWindow) {
    ThrowingKeys keys;
    keys.setObjectName(QStringLiteral("ThrowingKeys"));
    keys.show();
    // The throw happens inside the widget's own event handler, not a connected slot, and is still
    // caught.
    QTest::keyClick(&keys, Qt::Key_X);
    // The window's object name is no word the user reads: the notice leaves it out.
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("执行失败：按键处理失败")});
    QTest::keyClick(&keys, Qt::Key_A);
    EXPECT_EQ(keys.keys, 2);
}

// A parentless object and nullptr both fall back to the application name; the name is restored
// afterwards so later tests see the original.
TEST(GuardedApplicationNames, AnObjectOutsideAnyWindowIsToldUnderTheProgramsName) {
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Quorvilla"));
    QObject loose;
    EXPECT_EQ(platform::GuardedApplication::DoorNameOf(&loose), QStringLiteral("Quorvilla"));
    EXPECT_EQ(platform::GuardedApplication::DoorNameOf(nullptr), QStringLiteral("Quorvilla"));
    QCoreApplication::setApplicationName(before);
}

} // namespace
