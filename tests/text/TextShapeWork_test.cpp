// The text-object panel end to end on a document: breaking apart, combining, the
// conversions, columns and strokes, each command one undo step; and the panel's life.
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "support/DrawDocumentFixture.h"
#include "text/C_CombineBreakApart.h"
#include "text/TextShapeWork.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class TextPanel : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        panel = std::make_unique<TextShapeWork>();
    }
    // The panel is destroyed before the base fixture tears down the document it worked on.
    // NewTextAlignPicker is reset to null because one test assigns it a factory, and the global
    // would otherwise stay set for later tests.
    void TearDown() override {
        panel.reset();
        NewTextAlignPicker = nullptr;
        test::DrawDocumentFixture::TearDown();
    }
    // By default the text is placed at (20, 100) in DejaVu Sans at size 12, on the fixture's
    // layer.
    draw::Shape artistic(const QString& text, double x = 20, double y = 100, double size = 12) {
        return layer.CreateArtisticText(x, y, text, 0, 0, u"DejaVu Sans"_s, size);
    }
    draw::ShapeRange pageTexts() const {
        // Recursive is set so that texts below the page's top level are found as well; the query
        // takes both artistic and paragraph texts.
        return pageShapes().FindShapes(draw::FindArgs{.Recursive = true, .Query = u"@type='text:artistic' or @type='text:paragraph'"_s});
    }
    // The stories of the page's texts, sorted.
    QStringList pageStories() const {
        QStringList out;
        for (const draw::Shape& s : pageTexts().items()) out << s.Text().Story().Text();
        // Sorting makes the comparison independent of the order the page lists shapes in, which
        // the break-apart command does not fix.
        out.sort();
        return out;
    }
    std::unique_ptr<TextShapeWork> panel;
};

TEST_F(TextPanel, LoadsWithItsDefaults) {
    EXPECT_EQ(panel->windowTitle(), u"文本对象处理"_s);
    EXPECT_TRUE(panel->IncludeSpace->isChecked());
    EXPECT_FALSE(panel->KeepDeli->isChecked());
    EXPECT_FALSE(panel->BreakIntoSingleChar->isChecked());
    EXPECT_TRUE(panel->H2H->isChecked());
    EXPECT_TRUE(panel->Delimiter->text().isEmpty());
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Another panel keeps its own options.
    panel->BreakIntoSingleChar->setChecked(true);
    panel->V2V->setChecked(true);
    // The second panel is built after the first one's options were changed, yet it still shows the
    // defaults. Options therefore live in each instance.
    TextShapeWork other;
    EXPECT_FALSE(other.BreakIntoSingleChar->isChecked());
    EXPECT_TRUE(other.H2H->isChecked());

    // The host registers a panel; the panel leaves the list itself.
    {
        // The panel is registered inside this block; its destruction at the closing brace must
        // take it off OpenFormList, which the check after the block reads.
        TextShapeWork registered;
        UpdateOpenFormList(u"TextShapeWork"_s, FormHandle(&registered), u"1"_s);
        EXPECT_TRUE(OpenFormList.contains(u"TextShapeWork"_s));
    }
    EXPECT_FALSE(OpenFormList.contains(u"TextShapeWork"_s));
}

TEST_F(TextPanel, BreaksTextsApart) {
    struct Case {
        const char* name;
        QStringList texts;
        bool paragraph;
        QString delimiters;
        bool keep, includeSpace, singleChars;
        QStringList stories; // sorted
    };
    // Traces of the cases. With blanks included, "aa bb\rcc\rdd ee" falls into five words. With
    // blanks off and "," as delimiter, "aa,bb\rcc" gives the lines "aa bb" and "cc": the comma
    // becomes a blank but the text does not split there. With "，" kept, each piece keeps the
    // delimiter that ended it: "甲，", "乙，", "丙".
    const Case cases[] = {
        {"three lines, then words", {u"aa bb\rcc\rdd ee"_s}, false, {}, false, true, false,
         {u"aa"_s, u"bb"_s, u"cc"_s, u"dd"_s, u"ee"_s}},
        {"no space break: delimiters still blanks, only lines fall apart",
         {u"aa,bb\rcc"_s, u"x,y"_s}, false, u","_s, false, false, false, {u"aa bb"_s, u"cc"_s, u"x y"_s}},
        {"kept delimiter with a blank after it", {u"甲，乙，丙"_s}, false, u"，"_s, true, true, false,
         {u"丙"_s, u"乙，"_s, u"甲，"_s}},
        {"several delimiters", {u"a;b/c"_s}, false, u" ; / "_s, false, true, false, {u"a"_s, u"b"_s, u"c"_s}},
        {"single characters", {u"ab cd"_s}, false, {}, false, true, true, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"a paragraph text becomes artistic first", {u"ab cd"_s}, true, {}, false, true, false, {u"ab"_s, u"cd"_s}},
        {"one word without single characters stays", {u"word"_s}, false, {}, false, true, false, {u"word"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text of a case starts 50 units lower, beginning at 150. Paragraph frames span y
        // down to y - 30 and x from 20 to 190, so the texts of one case do not overlap.
        double y = 150;
        draw::ShapeRange made;
        for (const QString& t : c.texts) {
            made.Add(c.paragraph ? layer.CreateParagraphText(20, y, 190, y - 30, t, 0, 0, u"DejaVu Sans"_s, 12)
                                 : artistic(t, 20, y));
            y -= 50;
        }
        made.CreateSelection();
        panel->Delimiter->setText(c.delimiters);
        panel->KeepDeli->setChecked(c.keep);
        panel->IncludeSpace->setChecked(c.includeSpace);
        panel->BreakIntoSingleChar->setChecked(c.singleChars);
        panel->BreakApartTextIntoLine_Click();
        EXPECT_EQ(pageStories(), c.stories);
        if (c.paragraph) {
            for (const draw::Shape& s : pageTexts().items()) EXPECT_TRUE(s.Text().IsArtistic());
        }

        // One undo step brings the page back.
        QStringList before = c.texts;
        before.sort();
        // The undo is checked only when the break changed the stories. In the single-word case the
        // result equals the input, so undoing there would not show whether the break was one step.
        if (c.stories != before) {
            doc.Undo();
            EXPECT_EQ(pageStories(), before);
        }
        // Emptying the page lets the next case's pageStories see only its own texts.
        pageShapes().Delete();
    }
}

TEST_F(TextPanel, BreakEndsSilentlyWithoutSelection) {
    // The text exists but is not selected, so the command must leave the page as it was.
    artistic(u"a b"_s);
    panel->BreakApartTextIntoLine_Click();
    EXPECT_EQ(pageStories(), QStringList{u"a b"_s});
}

TEST_F(TextPanel, CombinesBandsAsOneUndoStep) {
    draw::ShapeRange all;
    const QStringList words{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // i = 0..3 gives a at (20,150), b at (60,150), c at (20,120) and d at (60,120): two rows of
    // two. With V2H and "+", each column's texts are joined top to bottom, giving "a+c" and "b+d".
    for (int i = 0; i < 4; ++i) all.Add(artistic(words[i], 20 + 40 * (i % 2), 150 - 30 * (i / 2)));
    all.CreateSelection();
    panel->V2H->setChecked(true);
    panel->CombineDelimiter->setText(u"+"_s);
    panel->CombineTextTogether_Click();
    EXPECT_EQ(pageStories(), (QStringList{u"a+c"_s, u"b+d"_s}));
    // A single undo must bring back all four original words.
    doc.Undo();
    EXPECT_EQ(pageStories(), words);
}

TEST_F(TextPanel, ConversionsSkipEmptyTexts) {
    const draw::Shape para = layer.CreateParagraphText(10, 100, 60, 80, u"p"_s);
    const draw::Shape emptyPara = layer.CreateParagraphText(10, 70, 60, 50, QString());
    const draw::Shape art = artistic(u"a"_s, 10, 30);
    const draw::Shape emptyArt = artistic(QString(), 10, 10);
    // The selection holds all four texts, including the empty paragraph and the empty artistic
    // text.
    pageShapes().CreateSelection();

    panel->ParaToArt_Click();
    EXPECT_TRUE(para.Text().IsArtistic());
    EXPECT_FALSE(emptyPara.Text().IsArtistic());
    // After the undo the same selection is converted back to paragraphs. The empty artistic text
    // stays artistic, and the first paragraph, already a paragraph again, is left as one.
    doc.Undo();
    EXPECT_FALSE(para.Text().IsArtistic());

    panel->ArtToPara_Click();
    EXPECT_FALSE(art.Text().IsArtistic());
    EXPECT_TRUE(emptyArt.Text().IsArtistic());
    EXPECT_FALSE(para.Text().IsArtistic());
}

TEST_F(TextPanel, SplitsLinesIntoColumns) {
    // The first line splits at the blank and at the run of two ideographic spaces into a, b and c.
    // The empty second line adds nothing. "d  e" gives d and e, so the columns read "a\rd", "b\re"
    // and "c". The second text adds x and y.
    const draw::Shape text = artistic(u"a b\u3000\u3000c\r\rd  e"_s, 20, 100);
    const draw::Shape other = artistic(u"x y"_s, 20, 80);
    // The columns must start one unit right of the rightmost original edge. Each next column
    // starts one unit after the previous column's right edge, and all share the first text's top.
    const double right = std::max(text.RightX(), other.RightX()), top = text.TopY();
    draw::ShapeRange(QList<draw::Shape>{text, other}).CreateSelection();
    const int before = pageShapes().Count();

    panel->CommandSplitText_Click();
    draw::ShapeRange columns = pageTexts();
    // The originals stay on the page, so they are removed to leave only the new columns.
    columns.RemoveRange(draw::ShapeRange(QList<draw::Shape>{text, other}));
    ASSERT_EQ(columns.Count(), 5) << "three columns of the first text, two of the second";
    // In creation order: the newest in front, so the page lists them back to front.
    QList<draw::Shape> made = columns.items();
    std::sort(made.begin(), made.end(), [](const draw::Shape& a, const draw::Shape& b) { return a.LeftX() < b.LeftX(); });
    QStringList stories;
    for (const draw::Shape& s : made) stories << s.Text().Story().Text();
    EXPECT_EQ(stories, (QStringList{u"a\rd"_s, u"b\re"_s, u"c"_s, u"x"_s, u"y"_s}));
    double x = right;
    for (const draw::Shape& s : made) {
        EXPECT_NEAR(s.LeftX(), x + 1, 1e-6);
        EXPECT_NEAR(s.TopY(), top, 1e-6);
        x = s.RightX();
    }
    EXPECT_EQ(made[0].Text().Story().Font(), u"DejaVu Sans"_s) << "the text's attributes";
    doc.Undo();
    EXPECT_EQ(pageShapes().Count(), before);
}

TEST_F(TextPanel, BreaksCharactersIntoStrokes) {
    struct Case {
        QString character;
        QList<int> subPaths; // per curve, sorted
    };
    const Case cases[] = {
        {u"日"_s, {3}},
        {u"二"_s, {1, 1}},
        {u"口"_s, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character.toStdString());
        // Each case puts a single 72-point character on the page and selects it.
        layer.CreateArtisticText(20, 100, c.character, 0, 0, u"Noto Sans CJK SC"_s, 72).CreateSelection();
        panel->BreakIntoStrokes_Click();
        const draw::ShapeRange shapes = pageShapes();
        QList<int> counts;
        for (const draw::Shape& s : shapes.items()) {
            // Every resulting shape must have type 3 before its curve is read. For 二 this gives
            // two curves of one subpath each.
            ASSERT_EQ(s.Type(), 3);
            counts << s.Curve().SubPathCount();
        }
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts, c.subPaths);
        doc.Undo();
        // After the undo, only the original text (type 6) may remain. It is deleted so the next
        // case starts on an empty page.
        ASSERT_EQ(pageShapes().Count(), 1);
        EXPECT_EQ(pageShapes().Item(1).Type(), 6);
        pageShapes().Delete();
    }
}

TEST_F(TextPanel, OpensANewAlignmentPickerPerClick) {
    // Before a factory is set, the click returns null. Afterwards each click makes its own widget,
    // owned by the caller here, titled, shown and placed at the panel's position.
    EXPECT_EQ(panel->CommandTextAlign_Click(), nullptr) << "no picker without its factory";
    NewTextAlignPicker = [] { return new QWidget; };
    panel->move(120, 80);
    std::unique_ptr<QWidget> first(panel->CommandTextAlign_Click());
    std::unique_ptr<QWidget> second(panel->CommandTextAlign_Click());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->windowTitle(), u"智能段落文本对齐设置"_s);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), panel->pos());
}

} // namespace
