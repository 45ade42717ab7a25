// The QR tool window on a host document: its defaults, the business card's vCard, the
// percent boxes, and what "生成" draws, read back with zbar.
#include "CodeDecoding.h"
#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "codes/QRCodeCreater.h"
#include "codes/Registration.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "support/DrawDocumentFixture.h"
#include "support/TypedBoxes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace qv;

namespace {

class QRWindowTest : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        w = std::make_unique<QRCodeCreater>();
    }
    void TearDown() override {
        w.reset();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }
    int shapeCount() const { return doc.ActivePage().Shapes().Count(); }
    // zbar's reading of every shape on the page, as binary bytes.
    QByteArray decodePage() {
        const draw::ShapeRange all = doc.ActivePage().Shapes().All();
        return test::Zbar(test::RenderCode(all, 4, 4), {QStringLiteral("-Sqrcode.binary")});
    }

    std::unique_ptr<QRCodeCreater> w;
};

} // namespace

TEST_F(QRWindowTest, DefaultsDrawOneBlackCodeFromTheOriginThatZbarReads) {
    EXPECT_EQ(w->windowTitle(), "二维码");
    EXPECT_EQ(w->QRSetCombo[0]->currentText(), "Automatic");
    EXPECT_EQ(w->QRSetCombo[1]->currentText(), "L - 7%");
    EXPECT_EQ(w->QRSetCombo[2]->currentText(), "Automatic");
    EXPECT_EQ(w->QRSetCombo[3]->currentText(), "UTF-8");
    EXPECT_EQ(w->QRSetCombo[0]->count(), 41);
    EXPECT_EQ(w->QRSetCombo[2]->count(), 9);
    EXPECT_EQ(w->BKAreaPercent->text(), "100");
    EXPECT_EQ(w->WAreaPercent->text(), "0");
    EXPECT_TRUE(w->OptionQRNormal->isChecked());
    EXPECT_FALSE(w->FrameNormal->isHidden());
    EXPECT_TRUE(w->FrameBCard->isHidden());
    EXPECT_EQ(w->BCardLabel[9]->text(), "地址：");
    EXPECT_TRUE(OpenFormList.contains("QRCodeCreater"));
    EXPECT_LE(w->sizeHint().height(), 768);

    w->TextCommon->setText(QStringLiteral("Quorvilla 二维码"));
    const qsizetype steps = doc.UndoList().size();
    w->Command1_Click();
    ASSERT_EQ(shapeCount(), 1);
    const draw::Shape code = doc.ActivePage().Shapes().Item(1);
    double x = 0, y = 0, width = 0, height = 0;
    code.GetBoundingBox(x, y, width, height);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y + height, 0);
    // These 19 bytes need version 2 at level L: 25 modules of 1 mm.
    EXPECT_DOUBLE_EQ(width, 25);
    EXPECT_EQ(code.Fill().UniformColor().CMYKBlack(), 100);
    EXPECT_EQ(decodePage(), QStringLiteral("Quorvilla 二维码").toUtf8());
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), "GeneralQR");
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(QRWindowTest, BusinessCardLinesAndEscapes) {
    QString empty[10];
    const QString none = BusinessCardText(empty);
    EXPECT_EQ(none.split("\r\n"),
              QStringList({"BEGIN:VCARD", "VERSION:3.0", "FN:", "TEL;CELL;VOICE:", "TEL;WORK;VOICE:", "TEL;WORK;FAX:",
                           "EMAIL;PREF;INTERNET:", "URL:", "ORG:", "ROLE:", "TITLE:", "ADR;WORK;POSTAL:",
                           "REV:2012-12-27T08:30:02Z", "END:VCARD"}));
    EXPECT_FALSE(none.endsWith("\r\n"));

    QString fields[10] = {"张三", "A;B公司", "设计部", "经理", "13800000000", "010-1", "010-2", "a@b.c",
                          "https://x.y/?a=1,2", "北京\\海淀\r\n中关村"};
    const QStringList lines = BusinessCardText(fields).split("\r\n");
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[2], "FN:张三");
    EXPECT_EQ(lines[3], "TEL;CELL;VOICE:13800000000");
    EXPECT_EQ(lines[7], "URL:https://x.y/?a=1\\,2");
    EXPECT_EQ(lines[8], "ORG:A\\;B公司");
    EXPECT_EQ(lines[11], "ADR;WORK;POSTAL:北京\\\\海淀\\n中关村");

    // The card drawn by the window reads back as its vCard.
    w->OptionBCard->click();
    EXPECT_TRUE(w->FrameNormal->isHidden());
    EXPECT_FALSE(w->FrameBCard->isHidden());
    for (int i = 0; i < 10; ++i)
        w->BusinessCard[i]->setText(fields[i]);
    w->Command1_Click();
    EXPECT_EQ(decodePage(), BusinessCardText(fields).toUtf8());
}

TEST_F(QRWindowTest, PercentBoxes) {
    struct Case {
        QLineEdit* box;
        QString typed, shown;
    };
    for (const Case& c : {Case{w->BKAreaPercent, "abc", "100"}, Case{w->BKAreaPercent, "-50", "50"},
                          Case{w->BKAreaPercent, "80", "80"}, Case{w->WAreaPercent, "x", "0"},
                          Case{w->WAreaPercent, "-12.5", "12.5"}, Case{w->WAreaPercent, "", "0"}}) {
        c.box->setText(c.typed);
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
    }
    // White squares of 40 %: a second curve above the dark one.
    w->WAreaPercent->setText("40");
    w->TextCommon->setText("QV");
    w->Command1_Click();
    EXPECT_EQ(shapeCount(), 2);
}

// The dot boxes key by key: what is typed stays until the box is left, then a text that
// is no number falls back (dark "100", white "0") and a negative number loses its sign.
TEST_F(QRWindowTest, DotBoxesTypedKeyByKeyAreReadWhenLeft) {
    ASSERT_TRUE(test::ShowActive(w.get()));
    using test::Leave;
    struct Case {
        QLineEdit* box;
        test::Typing typing;
        Leave leave;
        QString typed, left;
    } cases[] = {
        {w->BKAreaPercent, {3, false, "80"}, Leave::Stay, "80", "80"},
        {w->BKAreaPercent, {3, false, "80"}, Leave::Tab, "80", "80"},
        {w->BKAreaPercent, {3, false, {}}, Leave::Tab, "", "100"},
        {w->BKAreaPercent, {0, true, "-50"}, Leave::Click, "-50", "50"},
        {w->WAreaPercent, {1, false, "20"}, Leave::Stay, "20", "20"},
        {w->WAreaPercent, {1, false, {}}, Leave::Click, "", "0"},
        {w->WAreaPercent, {0, true, "-12.5"}, Leave::Tab, "-12.5", "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.typed.toStdString());
        c.box->setText(c.box == w->BKAreaPercent ? "100" : "0");
        test::TypeInto(c.box, c.typing);
        EXPECT_EQ(c.box->text(), c.typed);
        test::LeaveBox(c.box, c.leave, c.box == w->BKAreaPercent ? w->WAreaPercent : w->BKAreaPercent);
        EXPECT_EQ(c.box->text(), c.left);
    }
}

// The code is drawn with the dark dots the user typed: "100" emptied and 80, then 生成,
// makes squares of 0.8 mm, so the 25 modules of 1 mm span 24.8 mm.
TEST_F(QRWindowTest, TheCodeIsDrawnWithTheTypedDotSize) {
    ASSERT_TRUE(test::ShowActive(w.get()));
    w->TextCommon->setText(QStringLiteral("Quorvilla 二维码"));
    test::TypeInto(w->BKAreaPercent, {3, false, "80"});
    test::ClickOn(w->Command1);
    EXPECT_EQ(w->BKAreaPercent->text(), "80");
    ASSERT_EQ(shapeCount(), 1);
    double x = 0, y = 0, width = 0, height = 0;
    doc.ActivePage().Shapes().Item(1).GetBoundingBox(x, y, width, height);
    EXPECT_NEAR(width, 24.8, 1e-6);
    EXPECT_NEAR(x, 0.1, 1e-6);
}

TEST_F(QRWindowTest, BarCodeOfTheTextWhateverFrameShows) {
    w->OptionBCard->click();
    w->OptionBarcode->click();
    EXPECT_FALSE(w->FrameBCard->isHidden());
    w->TextCommon->setText("AB-12");
    w->Command1_Click();
    ASSERT_EQ(shapeCount(), 1);
    const draw::Shape bars = doc.ActivePage().Shapes().Item(1);
    EXPECT_EQ(bars.Name(), "AB-12");
    EXPECT_NEAR(bars.SizeWidth(), 20, 1e-9);
    EXPECT_EQ(test::Zbar(test::RenderCode(doc.ActivePage().Shapes().All(), 2, 40)), "AB-12");

    // A character Code 39 lacks: "字符无效", nothing drawn, the group closed.
    w->TextCommon->setText("A*B");
    w->Command1_Click();
    EXPECT_EQ(ui->messages(), QStringList({"字符无效"}));
    EXPECT_EQ(shapeCount(), 1);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(QRWindowTest, TextTooLongForVersion40DrawsNothingAndSaysSo) {
    w->QRSetCombo[1]->setCurrentIndex(3);
    w->TextCommon->setText(QString(3000, u'A'));
    w->Command1_Click();
    EXPECT_EQ(shapeCount(), 0);
    EXPECT_EQ(takeNotices(), QStringList({"文本过长，无法生成二维码！"}));
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    // The chosen version and mask are used: version 5 is 37 modules wide.
    w->QRSetCombo[0]->setCurrentIndex(5);
    w->QRSetCombo[2]->setCurrentIndex(4);
    w->TextCommon->setText("short");
    w->Command1_Click();
    ASSERT_EQ(shapeCount(), 1);
    EXPECT_DOUBLE_EQ(doc.ActivePage().Shapes().Item(1).SizeWidth(), 37);
    EXPECT_EQ(decodePage(), "short");
}

TEST_F(QRWindowTest, IconOpensOneWindowByName) {
    ClearFormRegistry();
    RegisterCodesTools();
    QWidget* first = OpenForm("QRCodeCreater");
    ASSERT_NE(qobject_cast<QRCodeCreater*>(first), nullptr);
    EXPECT_EQ(OpenForm("QRCodeCreater"), first);
    UnloadForm("QRCodeCreater");
    ClearFormRegistry();
}
