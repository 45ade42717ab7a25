// The rule of a number box, run when the user has finished with the box: a window with a
// box whose rule quietly corrects an empty text and refuses "0" with the program's own
// message box, a button that uses the value, and another box to go to.
#include "common/BoxRule.h"

#include "support/RealMessageBoxes.h"
#include "support/TypedBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

const QString Refusal = QStringLiteral("份数不能为0");

struct CountWindow : QWidget {
    CountWindow() {
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(QStringLiteral("2"), this);
        other = new QLineEdit(this);
        use = new QPushButton(QStringLiteral("应用"), this);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(other), static_cast<QWidget*>(use)})
            layout->addWidget(w);
        SetBoxRule(box, [this] {
            ++rulesRun;
            if (box->text().isEmpty()) {
                box->setText(QStringLiteral("3"));
                return true;
            }
            if (box->text() == QStringLiteral("0")) {
                platform::ui().MsgBox(Refusal);
                box->setText(QStringLiteral("1"));
                return false;
            }
            return true;
        });
        const auto useValue = [this] {
            if (ApplyBoxRules({box}))
                used << box->text();
        };
        connect(use, &QPushButton::clicked, this, useValue);
        connect(box, &QLineEdit::returnPressed, this, useValue);
    }
    QLineEdit* box;
    QLineEdit* other;
    QPushButton* use;
    QStringList used;
    int rulesRun = 0;
};

class BoxRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages = std::make_unique<RealMessageBoxes>();
        w = std::make_unique<CountWindow>();
        ASSERT_TRUE(ShowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        messages.reset();
    }
    std::unique_ptr<RealMessageBoxes> messages;
    std::unique_ptr<CountWindow> w;
};

// Typing keeps every key; leaving runs the rule; a refusal told on a click that left the
// box stops that click, so the button does not use the corrected value.
TEST_F(BoxRuleTest, TypedTextStaysUntilLeftAndARefusalStopsTheClickThatLeft) {
    enum class Then { Stay, Tab, ClickOther, ClickUse, Enter };
    struct Case {
        const char* what;
        Typing typing;
        Then then;
        QString shown;
        QStringList told, used;
    } cases[] = {
        {"Backspace on 2, then 5", {1, false, QStringLiteral("5")}, Then::Stay, QStringLiteral("5"), {}, {}},
        {"emptied, staying", {1, false, {}}, Then::Stay, QString(), {}, {}},
        {"select all, 15", {0, true, QStringLiteral("15")}, Then::Tab, QStringLiteral("15"), {}, {}},
        {"emptied, Tab", {1, false, {}}, Then::Tab, QStringLiteral("3"), {}, {}},
        {"emptied, a click on the other box", {1, false, {}}, Then::ClickOther, QStringLiteral("3"), {}, {}},
        {"emptied, the button", {1, false, {}}, Then::ClickUse, QStringLiteral("3"), {}, {QStringLiteral("3")}},
        {"7, the button", {1, false, QStringLiteral("7")}, Then::ClickUse, QStringLiteral("7"), {}, {QStringLiteral("7")}},
        {"0, Tab", {1, false, QStringLiteral("0")}, Then::Tab, QStringLiteral("1"), {Refusal}, {}},
        {"0, Enter", {1, false, QStringLiteral("0")}, Then::Enter, QStringLiteral("1"), {Refusal}, {}},
        {"0, the button", {1, false, QStringLiteral("0")}, Then::ClickUse, QStringLiteral("1"), {Refusal}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window active again after the last case's message box.
        ASSERT_TRUE(ShowActive(w.get()));
        w->box->setText(QStringLiteral("2"));
        w->other->setFocus();
        w->used.clear();
        messages->texts.clear();
        TypeInto(w->box, c.typing);
        ASSERT_EQ(QApplication::focusWidget(), w->box);
        switch (c.then) {
        case Then::Stay: break;
        case Then::Tab: QTest::keyClick(w->box, Qt::Key_Tab); break;
        case Then::ClickOther: ClickOn(w->other); break;
        case Then::ClickUse: ClickOn(w->use); break;
        case Then::Enter: QTest::keyClick(w->box, Qt::Key_Return); break;
        }
        EXPECT_EQ(w->box->text(), c.shown);
        EXPECT_EQ(messages->texts, c.told);
        EXPECT_EQ(w->used, c.used);
    }
    // After a refusal the next click is the user's own: the value now shown is used.
    ASSERT_TRUE(ShowActive(w.get()));
    messages->texts.clear();
    ClickOn(w->use);
    EXPECT_EQ(w->used, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(messages->texts.isEmpty()) << "nothing said again";
}

// Another window taking the focus does not leave the box: nothing is said, the typed text
// stays, and the rule runs when the user comes back and leaves it.
TEST_F(BoxRuleTest, AnotherWindowDoesNotLeaveTheBox) {
    TypeInto(w->box, {1, false, QStringLiteral("0")});
    QWidget elsewhere;
    ASSERT_TRUE(ShowActive(&elsewhere));
    EXPECT_EQ(w->box->text(), QStringLiteral("0"));
    EXPECT_TRUE(messages->texts.isEmpty());
    ASSERT_TRUE(ShowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->box);
    QTest::keyClick(w->box, Qt::Key_Tab);
    EXPECT_EQ(messages->texts, QStringList{Refusal});
    EXPECT_EQ(w->box->text(), QStringLiteral("1"));
}

// A window going away with a typed text in its box runs no rule: nothing is said and
// nothing is read from the window being destroyed.
TEST_F(BoxRuleTest, AWindowDestroyedWithTypedTextRunsNoRule) {
    TypeInto(w->box, {1, false, QStringLiteral("0")});
    ASSERT_EQ(QApplication::focusWidget(), w->box);
    const int before = w->rulesRun;
    w->box->hide();
    EXPECT_EQ(w->rulesRun, before + 1) << "a box hidden under the user is left";
    w->box->show();
    ASSERT_TRUE(ShowActive(w.get()));
    TypeInto(w->box, {1, false, QStringLiteral("0")});
    ASSERT_EQ(QApplication::focusWidget(), w->box);
    messages->texts.clear();
    delete w->box;
    w->box = nullptr;
    w.reset();
    EXPECT_TRUE(messages->texts.isEmpty()) << messages->texts.join(u'|').toStdString();

    // The window itself destroyed with the typed box in it.
    w = std::make_unique<CountWindow>();
    ASSERT_TRUE(ShowActive(w.get()));
    TypeInto(w->box, {1, false, QStringLiteral("0")});
    ASSERT_EQ(QApplication::focusWidget(), w->box);
    messages->texts.clear();
    w.reset();
    EXPECT_TRUE(messages->texts.isEmpty()) << messages->texts.join(u'|').toStdString();
}

// What the program writes follows the rule at once; a text the rule has seen is not ruled
// again when a command reads it.
TEST_F(BoxRuleTest, ProgramTextIsRuledAtOnceAndSettledTextNotAgain) {
    w->box->setText(QString());
    EXPECT_EQ(w->box->text(), QStringLiteral("3"));
    const int before = w->rulesRun;
    EXPECT_TRUE(ApplyBoxRules({w->box, nullptr, w->other}));
    EXPECT_EQ(w->rulesRun, before);
    TypeInto(w->box, {1, false, QStringLiteral("0")});
    EXPECT_FALSE(ApplyBoxRulesIn(w.get()));
    EXPECT_EQ(w->box->text(), QStringLiteral("1"));
    EXPECT_TRUE(ApplyBoxRulesIn(w.get()));
    EXPECT_EQ(messages->texts, QStringList{Refusal});
}

} // namespace
