// The number boxes of the tool windows, each window opened through the program's own
// registrations and typed into key by key as a user types: what is typed stays in the box
// (no fallback or filter put back while the user is on the way to a number), and the
// window's rule for the box comes when the box is left by Tab.
#include "ProgramFixture.h"
#include "colour/CDRLuckyWheel.h"
#include "colour/ColorManagement.h"
#include "images/CDRKonckOut.h"
#include "output/CalendarPlan.h"
#include "shapes/EasyAlign.h"
#include "shapes/EasyAlignDistribute.h"
#include "shapes/EasyBounding.h"
#include "shapes/EasyGroup.h"
#include "shapes/PageManagement.h"
#include "support/FakeHotKeys.h"
#include "support/TypedBoxes.h"
#include "text/FontManagement.h"
#include "text/TextWork.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::StringLiterals;

namespace {

class NumberBoxes : public ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        ui->autoOk = true;
        platform::SetHotKeyBackend(std::make_unique<FakeHotKeys>());
        startProgram();
    }
    void TearDown() override {
        stopProgram();
        takeNotices();
        DrawDocumentFixture::TearDown();
    }
};

template <typename W>
std::function<QLineEdit*(QWidget*)> box(QLineEdit* W::*member) {
    return [member](QWidget* w) { return static_cast<W*>(w)->*member; };
}

struct Case {
    const char* window;
    const char* box;
    std::function<QLineEdit*(QWidget*)> find;
    std::function<void(QWidget*)> prepare; // what the user does first to see the box
    QString start;                         // what the box holds before
    Typing typing;
    QString typed, left;
};

TEST_F(NumberBoxes, EveryWindowKeepsWhatIsTypedAndRulesTheBoxWhenItIsLeft) {
    const auto none = [](QWidget*) {};
    const auto pageFrom = [](QWidget* w) { return static_cast<PageManagement*>(w)->ComboPage[0]->lineEdit(); };
    const auto allPages = [](QWidget* w) { static_cast<PageManagement*>(w)->AllPage->click(); };
    const auto rowSpacing = [](QWidget* w) { return static_cast<EasyAlignDistribute*>(w)->RowSetValue; };
    const auto rows = [](QWidget* w) { return static_cast<EasyAlignDistribute*>(w)->RowNum; };
    const auto layout = [](QWidget* w) { static_cast<EasyAlign*>(w)->CheckLayout->click(); };
    const auto gapX = [](QWidget* w) { return static_cast<EasyAlign*>(w)->Gap[0]; };
    const auto numbering = [](QWidget* w) {
        static_cast<TextWork*>(w)->OptionRegExp->click();
        static_cast<TextWork*>(w)->OptionMethod[5]->click();
    };
    const auto fontSize = [](QWidget* w) {
        static_cast<TextWork*>(w)->OptionRegExp->click();
        static_cast<TextWork*>(w)->OptionMethod[4]->click();
        static_cast<TextWork*>(w)->CheckFontSize->click();
    };
    const auto pickerSize = [](QWidget* w) { static_cast<FontManagement*>(w)->CheckSetFontSize->click(); };
    const auto fountains = [](QWidget* w) { static_cast<ColorManagement*>(w)->ShowFountain->trigger(); };
    const Case cases[] = {
        {"PageManagement", "ComboPage(0)", pageFrom, allPages, u"1"_s, {1, false, u"3"_s}, u"3"_s, u"3"_s},
        {"PageManagement", "ComboPage(0)", pageFrom, allPages, u"1"_s, {1, false, {}}, QString(), u"0"_s},
        {"EasyBounding", "OutLineWidthLimit", box(&EasyBounding::OutLineWidthLimit), none, u"2"_s,
         {1, false, u"5"_s}, u"5"_s, u"5"_s},
        {"EasyBounding", "OutLineWidthLimit", box(&EasyBounding::OutLineWidthLimit), none, u"2"_s,
         {0, true, u"-1.5"_s}, u"-1.5"_s, u"1.5"_s},
        {"EasyAlignDistribute", "RowSetValue", rowSpacing, none, u"20"_s, {2, false, u"5"_s}, u"5"_s, u"5"_s},
        {"EasyAlignDistribute", "RowSetValue", rowSpacing, none, u"20"_s, {2, false, {}}, QString(), u"0"_s},
        {"EasyAlignDistribute", "RowNum", rows, none, u"2"_s, {1, false, u"3"_s}, u"3"_s, u"3"_s},
        {"EasyAlignDistribute", "RowNum", rows, none, u"2"_s, {0, true, u"2.5"_s}, u"2.5"_s, u"25"_s},
        {"EasyGroup", "GRPRCL", box(&EasyGroup::GRPRCL), none, u"2"_s, {1, false, u"5"_s}, u"5"_s, u"5"_s},
        {"EasyGroup", "GRPRCL", box(&EasyGroup::GRPRCL), none, u"2"_s, {0, true, u"-"_s}, u"-"_s, u"-0"_s},
        {"EasyAlign", "Num", box(&EasyAlign::Num), layout, u"2"_s, {1, false, u"3"_s}, u"3"_s, u"3"_s},
        {"EasyAlign", "Num", box(&EasyAlign::Num), layout, u"2"_s, {1, false, {}}, QString(), u"0"_s},
        {"EasyAlign", "Gap(0)", gapX, layout, u"0"_s, {0, true, u"-1.5"_s}, u"-1.5"_s, u"-15"_s},
        {"TextWork", "StartNum", box(&TextWork::StartNum), numbering, u"1"_s, {1, false, u"7"_s}, u"7"_s, u"7"_s},
        {"TextWork", "StartNum", box(&TextWork::StartNum), numbering, u"1"_s, {0, true, u"a2.5.1"_s}, u"a2.5.1"_s,
         u"2.51"_s},
        {"TextWork", "TextFontSize", box(&TextWork::TextFontSize), fontSize, u"10"_s, {2, false, u"12"_s}, u"12"_s,
         u"12"_s},
        {"TextWork", "TextFontSize", box(&TextWork::TextFontSize), fontSize, u"10"_s, {2, false, {}}, QString(),
         u"10"_s},
        {"FontManagement", "TextFontSize", box(&FontManagement::TextFontSize), pickerSize, u"12"_s,
         {2, false, u"9"_s}, u"9"_s, u"9"_s},
        {"FontManagement", "TextFontSize", box(&FontManagement::TextFontSize), pickerSize, u"12"_s,
         {2, false, {}}, QString(), u"0"_s},
        {"CDRKonckOut", "MaxTrans", box(&CDRKonckOut::MaxTrans), none, u"255"_s, {3, false, u"100"_s}, u"100"_s,
         u"100"_s},
        {"CDRKonckOut", "MaxTrans", box(&CDRKonckOut::MaxTrans), none, u"255"_s, {0, true, u"300"_s}, u"300"_s,
         u"255"_s},
        {"CDRKonckOut", "MinTrans", box(&CDRKonckOut::MinTrans), none, u"0"_s, {1, false, u"7"_s}, u"7"_s, u"7"_s},
        {"CalendarPlan", "RemindGap", box(&CalendarPlan::RemindGap), none, u"1"_s, {1, false, u"15"_s}, u"15"_s,
         u"15"_s},
        {"CalendarPlan", "RemindGap", box(&CalendarPlan::RemindGap), none, u"1"_s, {0, true, u"2.5"_s}, u"2.5"_s,
         u"25"_s},
        {"CDRLuckyWheel", "PieChartWidth", box(&CDRLuckyWheel::PieChartWidth), none, u"80"_s, {2, false, u"60"_s},
         u"60"_s, u"60"_s},
        {"CDRLuckyWheel", "PieChartWidth", box(&CDRLuckyWheel::PieChartWidth), none, u"80"_s, {2, false, {}},
         QString(), u"0"_s},
        {"ColorManagement", "FountainAngle", box(&ColorManagement::FountainAngle), fountains, u"0"_s,
         {1, false, u"45"_s}, u"45"_s, u"45"_s},
        {"ColorManagement", "FountainAngle", box(&ColorManagement::FountainAngle), fountains, u"0"_s,
         {0, true, u"400"_s}, u"400"_s, u"360"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box + " \"" + c.typed.toStdString() + "\"");
        const QString name = QString::fromLatin1(c.window);
        QWidget* w = OpenForm(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(ShowActive(w));
        c.prepare(w);
        QLineEdit* edit = c.find(w);
        ASSERT_TRUE(edit->isVisible());
        edit->setText(c.start);
        TypeInto(edit, c.typing);
        EXPECT_EQ(edit->text(), c.typed) << "while typing";
        LeaveBox(edit, Leave::Tab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), c.left) << "left";
        UnloadForm(name);
        settle();
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
}

} // namespace
