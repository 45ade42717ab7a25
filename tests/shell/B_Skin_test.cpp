// Skinning and unskinning windows: which widgets take the skin, what comes back, how the
// skin spreads and when the engine frees its pictures.
#include "shell/B_Skin.h"
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinState.h"
#include "shell/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

using namespace skintest;

// A form with a control of every family, one group nested in a container.
struct TestForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* button;
    QPushButton* toggle;
    QGroupBox* group;
    QCheckBox* check;
    QRadioButton* option1;
    QRadioButton* option2;
    QComboBox* list;
    QComboBox* editable;
    QProgressBar* progress;
    QListWidget* listBox;
    QTableWidget* grid;
    QLineEdit* text;
    QTextEdit* memo;
    QLabel* label;

    // The check box and both option buttons sit inside the group box, so skinning has to reach
    // controls nested one level down.
    TestForm() {
        QWidget* f = form.get();
        f->setGeometry(50, 50, 420, 330);
        button = new QPushButton(QStringLiteral("&OK"), f);
        button->setGeometry(10, 10, 75, 23);
        toggle = new QPushButton(QStringLiteral("Toggle"), f);
        toggle->setCheckable(true);
        toggle->setGeometry(90, 10, 75, 23);
        group = new QGroupBox(QStringLiteral("Group"), f);
        group->setGeometry(10, 40, 180, 100);
        check = new QCheckBox(QStringLiteral("Check"), group);
        check->setTristate(true);
        check->setGeometry(10, 20, 150, 20);
        option1 = new QRadioButton(QStringLiteral("One"), group);
        option1->setGeometry(10, 45, 150, 20);
        option2 = new QRadioButton(QStringLiteral("Two"), group);
        option2->setGeometry(10, 70, 150, 20);
        list = new QComboBox(f);
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        list->setGeometry(200, 10, 120, 22);
        editable = new QComboBox(f);
        editable->setEditable(true);
        editable->setGeometry(200, 40, 120, 22);
        progress = new QProgressBar(f);
        progress->setGeometry(200, 70, 150, 16);
        progress->setValue(50);
        listBox = new QListWidget(f);
        listBox->addItems({QStringLiteral("x"), QStringLiteral("y")});
        listBox->setGeometry(200, 95, 100, 60);
        grid = new QTableWidget(3, 3, f);
        grid->setGeometry(10, 160, 250, 100);
        text = new QLineEdit(QStringLiteral("text"), f);
        text->setGeometry(270, 160, 100, 22);
        memo = new QTextEdit(f);
        memo->setGeometry(270, 190, 120, 60);
        label = new QLabel(QStringLiteral("label"), f);
        label->setGeometry(10, 270, 100, 20);
    }
};

// TearDown destroys the form and expects a zero count and a stopped engine, so every test must
// unskin or destroy what it skinned.
class SkinEngine : public ::testing::Test {
protected:
    void TearDown() override {
        t.reset();
        EXPECT_EQ(SkinnedWindowCount, 0);
        EXPECT_FALSE(SkinStarted);
    }
    std::unique_ptr<TestForm> t = std::make_unique<TestForm>();
};

TEST_F(SkinEngine, SkinningAFormSkinsEveryControlInsideOnce) {
    // A single SkinWindow on the form starts the engine, loads the pictures and gives each control
    // a state with its family; the group box counts as CommandButton, and the vertical header, the
    // editable combo's line edit and the text widgets count as Other.
    EXPECT_EQ(SkinWindow(t->form.get()), 1);
    EXPECT_TRUE(SkinStarted);
    EXPECT_FALSE(ButtonFaces.isNull());
    struct Case {
        QWidget* w;
        SkinFamily family;
    } cases[] = {
        {t->form.get(), SkinFamily::DialogOrForm},
        {t->button, SkinFamily::CommandButton},
        {t->toggle, SkinFamily::CommandButton},
        {t->group, SkinFamily::CommandButton},
        {t->check, SkinFamily::CheckBox},
        {t->option1, SkinFamily::OptionButton},
        {t->option2, SkinFamily::OptionButton},
        {t->list, SkinFamily::ComboBox},
        {t->editable, SkinFamily::ComboBox},
        {t->editable->lineEdit(), SkinFamily::Other},
        {t->progress, SkinFamily::ProgressBar},
        {t->listBox, SkinFamily::List},
        {t->grid, SkinFamily::BorderedGrid},
        {t->grid->horizontalHeader(), SkinFamily::Header},
        {t->grid->verticalHeader(), SkinFamily::Other},
        {t->text, SkinFamily::Other},
        {t->memo, SkinFamily::Other},
        {t->label, SkinFamily::Other},
    };
    for (const Case& c : cases) {
        const SkinState* state = FindSkinState(c.w);
        ASSERT_NE(state, nullptr) << c.w->metaObject()->className();
        EXPECT_EQ(state->family, c.family) << c.w->metaObject()->className();
    }
    const int count = SkinnedWindowCount;
    int inside = 0; // widgets of the form's own window, owned windows left out
    for (QWidget* w : t->form->findChildren<QWidget*>())
        inside += w->window() == t->form.get();
    // The form itself is not among its children, hence the added one.
    EXPECT_EQ(count, inside + 1);
    // Skinning again returns 0 for the form and for a control already skinned through it, and the
    // count does not grow.
    EXPECT_EQ(SkinWindow(t->form.get()), 0);
    EXPECT_EQ(SkinWindow(t->button), 0);
    EXPECT_EQ(SkinnedWindowCount, count);
    EXPECT_EQ(UnskinWindow(t->form.get()), 1);
}

// Null and unskinned windows return 0 and leave the count at 0, yet the first call starts the
// engine; skinning and unskinning a real button lets TearDown see it stop again.
TEST_F(SkinEngine, NullAndUnskinnedWindowsAnswerZero) {
    EXPECT_EQ(UnskinWindow(nullptr), 0);
    EXPECT_EQ(UnskinWindow(t->button), 0);
    EXPECT_EQ(SkinWindow(nullptr), 0);
    EXPECT_EQ(SkinnedWindowCount, 0);
    // The first call started the engine all the same; a real window keeps it going.
    EXPECT_TRUE(SkinStarted);
    EXPECT_EQ(SkinWindow(t->button), 1);
    EXPECT_EQ(UnskinWindow(t->button), 1);
}

// Skinning one control spreads neither up to its form nor down to its header, and unskinning that
// last window stops the engine.
TEST_F(SkinEngine, SkinningOneControlSkinsOnlyThatControl) {
    EXPECT_EQ(SkinWindow(t->grid), 1);
    EXPECT_EQ(SkinnedWindowCount, 1);
    EXPECT_TRUE(IsSkinned(t->grid));
    EXPECT_FALSE(IsSkinned(t->form.get()));
    EXPECT_FALSE(IsSkinned(t->grid->horizontalHeader()));
    EXPECT_FALSE(IsSkinned(t->button));
    EXPECT_EQ(UnskinWindow(t->grid), 1);
    EXPECT_FALSE(SkinStarted); // the last skinned window is gone
}

TEST_F(SkinEngine, UnskinGivesBackEveryControlItsLookAndProperties) {
    ShowActive(t->form.get());
    QWidget* header = t->grid->horizontalHeader();
    const QImage before = Grab(t->form.get());
    struct Saved {
        QWidget* w;
        bool tracking;
        QRegion mask;
    };
    std::vector<Saved> saved;
    // Mouse tracking and mask are saved for every child before skinning, so each can be checked
    // after unskinning.
    for (QWidget* w : t->form->findChildren<QWidget*>())
        saved.push_back({w, w->hasMouseTracking(), w->mask()});

    ASSERT_EQ(SkinWindow(t->form.get()), 1);
    const QImage skinned = Grab(t->form.get());
    EXPECT_NE(skinned, before);
    // The progress bar's geometry is in form coordinates, which match the grab of the whole form.
    EXPECT_EQ(skinned.pixel(t->progress->geometry().topLeft()), SkinOutline);
    // Skinning gives the button a mask and turns on its mouse tracking; unskinning must undo both.
    EXPECT_FALSE(t->button->mask().isEmpty());
    EXPECT_TRUE(t->button->hasMouseTracking());
    // Some life in the skin before it goes: a fade running, hot glyphs and header items.
    // (Qt marks a widget under the mouse on entry: each entry is paired with a leave.)
    Enter(t->button, QPoint(5, 5));
    Leave(t->button);
    Enter(t->check, QPoint(5, 5));
    // Moving with the left button held records SkinPressed as the check box's old state.
    Move(t->check, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(FindSkinState(t->check)->oldState, SkinPressed);
    Leave(t->check);
    // Mouse moves reach the header through its viewport; x 20 is inside its first section.
    Move(qobject_cast<QAbstractItemView*>(header)->viewport(), QPoint(20, 5));
    Pump(50);
    // A live fade timer on the button makes unskinning stop a running timer, not just free idle
    // states.
    EXPECT_TRUE(FindSkinState(t->button)->fadeTimer->isActive());

    ASSERT_EQ(UnskinWindow(t->form.get()), 1);
    EXPECT_EQ(SkinnedWindowCount, 0);
    EXPECT_FALSE(SkinStarted);
    // Unskinning the last window frees the shared pictures as well.
    EXPECT_TRUE(ButtonFaces.isNull());
    for (const Saved& s : saved) {
        EXPECT_FALSE(IsSkinned(s.w)) << s.w->metaObject()->className();
        EXPECT_EQ(s.w->hasMouseTracking(), s.tracking) << s.w->metaObject()->className();
        EXPECT_EQ(s.w->mask(), s.mask) << s.w->metaObject()->className();
    }
    const QImage after = Grab(t->form.get());
    QRect diff;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                diff |= QRect(x, y, 1, 1);
    EXPECT_TRUE(diff.isNull()) << diff.x() << "," << diff.y() << " " << diff.width() << "x" << diff.height();
    // The filters are gone: events change nothing any more.
    Enter(t->button, QPoint(5, 5));
    // After unskinning, an entry creates no state again, so the filters are no longer installed.
    EXPECT_EQ(FindSkinState(t->button), nullptr);
}

TEST_F(SkinEngine, DestroyingASkinnedFormFreesTheEngineAndANewSkinStartsOver) {
    ASSERT_EQ(SkinWindow(t->form.get()), 1);
    Enter(t->button, QPoint(5, 5)); // a running fade timer must not outlive its button
    // Destroying the skinned form, with its button's fade running, must stop the engine and free
    // the pictures without any call to UnskinWindow.
    t->form.reset();
    EXPECT_EQ(SkinnedWindowCount, 0);
    EXPECT_FALSE(SkinStarted);
    EXPECT_TRUE(ButtonFaces.isNull());
    // Running events after the destruction lets any pending timer event fire with its button
    // already gone.
    Pump(40);

    t = std::make_unique<TestForm>();
    // A new form restarts the engine and reloads the pictures from scratch.
    EXPECT_EQ(SkinWindow(t->form.get()), 1);
    EXPECT_TRUE(SkinStarted);
    EXPECT_FALSE(OptionFrames.isNull());
    // A control deleted on its own leaves the count.
    const int count = SkinnedWindowCount;
    delete t->label;
    // Deleting one control takes exactly one from the count and leaves the rest skinned.
    EXPECT_EQ(SkinnedWindowCount, count - 1);
}

TEST_F(SkinEngine, ComboDropListTakesTheSkinWhenItShowsAndLeavesWithTheForm) {
    ShowActive(t->form.get());
    ASSERT_EQ(SkinWindow(t->form.get()), 1);
    const int count = SkinnedWindowCount;
    // The drop list is a direct child of the combo that is its own window; showing it skins it as
    // a List and adds one to the count.
    t->list->showPopup();
    QWidget* dropList = nullptr;
    // The last direct child that is a window is taken as the drop list.
    for (QWidget* w : t->list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            dropList = w;
    ASSERT_NE(dropList, nullptr);
    ASSERT_TRUE(IsSkinned(dropList));
    EXPECT_EQ(FindSkinState(dropList)->family, SkinFamily::List);
    EXPECT_EQ(SkinnedWindowCount, count + 1);
    t->list->hidePopup();
    // Unskinning the form also unskins the drop list it owns.
    EXPECT_EQ(UnskinWindow(t->form.get()), 1);
    EXPECT_FALSE(IsSkinned(dropList));
}

TEST_F(SkinEngine, WindowsTakeTheSkinFromAnOwnerOrByActivation) {
    ShowActive(t->form.get());
    ASSERT_EQ(SkinWindow(t->form.get()), 1);
    // A dialog the form owns takes the skin as it shows.
    auto* dialog = new QDialog(t->form.get());
    dialog->show();
    EXPECT_TRUE(IsSkinned(dialog));
    dialog->close();
    // Activation goes back to the form, so the next step starts with the skinned form active.
    t->form->activateWindow();
    WaitUntil([&] { return t->form->isActiveWindow(); }, 2000);

    // Another form that becomes active as the skinned form loses the activation.
    auto other = std::make_unique<QWidget>();
    other->setGeometry(500, 50, 100, 100);
    other->show();
    // Showing an unowned window does not skin it; only taking the activation from the skinned form
    // does.
    EXPECT_FALSE(IsSkinned(other.get()));
    other->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return other->isActiveWindow(); }, 2000));
    EXPECT_TRUE(IsSkinned(other.get()));
    EXPECT_EQ(UnskinWindow(other.get()), 1);
    EXPECT_EQ(UnskinWindow(t->form.get()), 1);
    // The dialog owned by the form leaves the skin together with it.
    EXPECT_FALSE(IsSkinned(dialog));
}

} // namespace
} // namespace qv
