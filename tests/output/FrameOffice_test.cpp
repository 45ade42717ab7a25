// The advanced Office options frame: its state at load, the enabling clicks, and the
// page-range filter as the user types and leaves the box.
#include "output/FrameOffice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Types `text` key by key, full-width characters too.
void type(QLineEdit* edit, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QColor labelBack(const FrameOffice& frame) { return frame.LabelWordPages->palette().color(QPalette::Window); }

TEST(FrameOffice, LoadsWithItsItemsAndDefaults) {
    FrameOffice frame;
    EXPECT_EQ(frame.title(), QStringLiteral("Word-Excel-PPT  高级打印设置"));
    EXPECT_EQ(frame.WordAdv->text(), QStringLiteral("Word"));
    EXPECT_EQ(frame.LabelWordPages->text(), QStringLiteral("页码:"));
    EXPECT_EQ(frame.LabelWordNUp->text(), QStringLiteral("多版:"));
    EXPECT_EQ(frame.LabelPPTContent->text(), QStringLiteral("内容及排版:"));
    EXPECT_EQ(frame.LabelPPTColor->text(), QStringLiteral("颜色:"));
    EXPECT_EQ(frame.ExcelBW->text(), QStringLiteral("黑白打印"));
    EXPECT_EQ(frame.IgnorePrintArea->text(), QStringLiteral("按工作表中已定义的打印区域"));
    EXPECT_EQ(items(frame.WordNUp), QStringList({u"1版"_qs, u"2版"_qs, u"4版"_qs, u"6版"_qs, u"8版"_qs, u"16版"_qs}));
    EXPECT_EQ(items(frame.ComboPPTContent),
              QStringList({u"1张讲义"_qs, u"2张讲义"_qs, u"3张讲义"_qs, u"4张讲义"_qs, u"6张讲义"_qs, u"9张讲义"_qs,
                           u"幻灯片"_qs, u"备注页"_qs, u"大纲"_qs}));
    EXPECT_EQ(items(frame.ComboPPTColor), QStringList({u"灰度"_qs, u"黑白"_qs, u"彩色"_qs}));

    EXPECT_FALSE(frame.WordAdv->isChecked());
    EXPECT_TRUE(frame.WordPages->text().isEmpty());
    EXPECT_FALSE(frame.WordPages->isEnabled());
    EXPECT_EQ(frame.WordNUp->currentText(), QStringLiteral("1版"));
    EXPECT_FALSE(frame.WordNUp->isEnabled());
    EXPECT_TRUE(frame.PPTAdv->isChecked());
    EXPECT_EQ(frame.ComboPPTContent->currentText(), QStringLiteral("9张讲义"));
    EXPECT_EQ(frame.ComboPPTColor->currentText(), QStringLiteral("黑白"));
    EXPECT_TRUE(frame.ComboPPTContent->isEnabled() && frame.ComboPPTColor->isEnabled());
    EXPECT_TRUE(frame.ExcelAdv->isChecked() && frame.ExcelBW->isChecked() && frame.IgnorePrintArea->isChecked());
    EXPECT_TRUE(frame.ExcelBW->isEnabled() && frame.IgnorePrintArea->isEnabled());
    EXPECT_TRUE(frame.PagesAccepted());
    for (const char* name : {"WordAdv", "WordPages", "WordNUp", "PPTAdv", "ComboPPTContent", "ComboPPTColor", "ExcelAdv",
                             "ExcelBW", "IgnorePrintArea"})
        EXPECT_NE(frame.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST(FrameOffice, EachOptionEnablesItsOwnControls) {
    FrameOffice frame;
    frame.show();
    const struct {
        QCheckBox* option;
        std::vector<QWidget*> controls;
    } groups[] = {{frame.WordAdv, {frame.WordPages, frame.WordNUp}},
                  {frame.PPTAdv, {frame.ComboPPTContent, frame.ComboPPTColor}},
                  {frame.ExcelAdv, {frame.ExcelBW, frame.IgnorePrintArea}}};
    for (const auto& group : groups) {
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(group.option, Qt::LeftButton, {}, QPoint(5, group.option->height() / 2));
            for (QWidget* control : group.controls)
                EXPECT_EQ(control->isEnabled(), group.option->isChecked())
                    << group.option->objectName().toStdString() << " " << control->objectName().toStdString();
        }
    }
    // The other groups do not follow a click.
    frame.WordAdv->setChecked(true);
    frame.WordAdv_Click();
    frame.PPTAdv->setChecked(false);
    frame.PPTAdv_Click();
    EXPECT_TRUE(frame.WordPages->isEnabled());
    EXPECT_FALSE(frame.ComboPPTColor->isEnabled());
    EXPECT_TRUE(frame.ExcelBW->isEnabled());
}

// Each key is judged (the label and the print button follow it) but nothing typed is
// rewritten: the range is cleaned when the box is left.
TEST(FrameOffice, TypedRangesAreJudgedAtEachKeyAndCleanedWhenLeft) {
    FrameOffice frame;
    frame.WordAdv->setChecked(true);
    frame.WordAdv_Click();
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QSignalSpy spy(&frame, &FrameOffice::PagesAcceptedChanged);
    const QColor normal = labelBack(frame);
    EXPECT_NE(normal, QColor(255, 0, 0));

    const struct {
        const char16_t* typed;
        const char16_t* cleaned;
        bool accepted;
    } cases[] = {{u"1-3，5_8", u"1-3,5-8", true},
                 {u"5-2", u"5-2", false},
                 {u"1-3,", u"1-3,", false},
                 {u"-3", u"3", true},
                 {u"1-3,5-8,10a", u"1-3,5-8,10", true},
                 {u"", u"", true}};
    for (const auto& c : cases) {
        frame.WordPages->clear();
        frame.WordPages->setFocus();
        spy.clear();
        type(frame.WordPages, QString::fromUtf16(c.typed));
        const std::string typed = QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(frame.WordPages->text(), QString::fromUtf16(c.typed)) << typed;
        EXPECT_EQ(frame.PagesAccepted(), c.accepted) << typed;
        EXPECT_EQ(labelBack(frame), c.accepted ? normal : QColor(255, 0, 0)) << typed;
        if (!spy.isEmpty())
            EXPECT_EQ(spy.last().at(0).toBool(), c.accepted) << typed;
        else
            EXPECT_TRUE(QString::fromUtf16(c.typed).isEmpty());
        QTest::keyClick(frame.WordPages, Qt::Key_Tab);
        EXPECT_EQ(frame.WordPages->text(), QString::fromUtf16(c.cleaned)) << typed;
        EXPECT_EQ(frame.PagesAccepted(), c.accepted) << typed;
    }

    // A pasted text is filtered whole, and a later good text makes the label normal again.
    frame.WordPages->setText(QStringLiteral("5-2"));
    EXPECT_FALSE(frame.PagesAccepted());
    frame.WordPages->setText(QStringLiteral("2_4，9"));
    EXPECT_EQ(frame.WordPages->text(), QStringLiteral("2-4,9"));
    EXPECT_TRUE(frame.PagesAccepted());
    EXPECT_EQ(labelBack(frame), normal);
    EXPECT_TRUE(spy.last().at(0).toBool());
}

} // namespace
