// The text window's geometry in every mode it can take: no shown control lies over
// another, and none reaches outside the control that holds it (where it would be cut).
// Each source, the basic frame, and the regular-expression frame with each match mode
// and each action, at the size the window takes and grown.
#include "common/FlexGrid.h"
#include "support/DrawDocumentFixture.h"
#include "text/TextWork.h"
#include "TextWindowUser.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

QString describe(const QWidget* w) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text().left(12);
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : name + u" \""_s + text + u'"';
}

// The parts of a composite control (a grid's scroll bars and viewport, a combo box's
// button) belong to it; only the controls the window places count.
bool partOfAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QLineEdit*>(p))
            return true;
    return false;
}

bool holds(const QWidget* outer, const QWidget* inner) {
    for (const QWidget* p = inner->parentWidget(); p; p = p->parentWidget())
        if (p == outer)
            return true;
    return false;
}

// The shown controls that lie over one another or outside their holder, as readable lines.
QStringList misplaced(QWidget* window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    struct Placed {
        QWidget* w;
        QRect r; // in the window, cut by the holders
    };
    std::vector<Placed> shown;
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || partOfAControl(w, window))
            continue;
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << describe(w) + u" reaches outside "_s + describe(w->parentWidget());
        const auto* label = qobject_cast<const QLabel*>(w);
        if ((qobject_cast<const QAbstractButton*>(w) || (label && !label->wordWrap())) &&
            (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height()))
            faults << describe(w) + u" is smaller than its caption needs"_s;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            r &= QRect(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)), p->size());
        if (!r.isEmpty())
            shown.push_back({w, r});
    }
    // A frame's title is drawn, not placed: no control of the frame may lie over it.
    for (const Placed& p : shown) {
        auto* box = qobject_cast<QGroupBox*>(p.w);
        if (!box || box->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->geometry().intersects(label))
                faults << describe(child) + u" lies over the title of "_s + describe(box);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Placed& a = shown[i];
            const Placed& b = shown[j];
            if (holds(a.w, b.w) || holds(b.w, a.w) || !a.r.intersects(b.r))
                continue;
            faults << describe(a.w) + u" overlaps "_s + describe(b.w);
        }
    return faults;
}

class TextWindowLayout : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        w = std::make_unique<TextWork>();
        w->show();
    }
    void TearDown() override {
        w.reset();
        test::DrawDocumentFixture::TearDown();
    }
    void expectNothingMisplaced(const QString& mode) {
        const QStringList faults = misplaced(w.get());
        EXPECT_TRUE(faults.isEmpty()) << mode.toStdString() << " at " << w->width() << "x" << w->height()
                                      << ":\n  " << faults.join(u"\n  "_s).toStdString();
    }
    std::unique_ptr<TextWork> w;
};

TEST_F(TextWindowLayout, NoControlOverlapsAnotherInAnyMode) {
    static const char* const sources[] = {"文本框", "表格", "CorelDraw", "Excel", "图像编辑器", "Word", "WPS表格", "WPS文档"};
    for (int source = 0; source < 8; ++source) {
        test::userClick(w->OptionTextSource[source]);
        ASSERT_EQ(w->ChosenSource(), source);
        const QSize asChosen = w->size();
        // Grown as a user drags the corner, then back.
        for (const QSize size : {asChosen, asChosen + QSize(300, 120), asChosen}) {
            w->resize(size);
            const QString at = QString::fromUtf8(sources[source]);
            test::userClick(w->OptionBasic);
            expectNothingMisplaced(at + u" 基本操作"_s);
            test::userClick(w->OptionRegExp);
            for (QRadioButton* mode : {w->OptionRegExpAll, w->OptionRegExpSubMatch}) {
                test::userClick(mode);
                expectNothingMisplaced(at + u" 正则 "_s + mode->text());
                for (QRadioButton* action : w->OptionMethod) {
                    test::userClick(action);
                    expectNothingMisplaced(at + u" 正则 "_s + mode->text() + u' ' + action->text());
                }
            }
        }
    }
}

// A sum's title over the grid's frame pushes the buttons and the grid down.
TEST_F(TextWindowLayout, TheGridMakesRoomForASumsTitle) {
    test::userClick(w->OptionTextSource[TextWork::SrcTable]);
    w->FrameTable->setTitle(u"选区合计：123456.5"_s);
    expectNothingMisplaced(u"表格 选区合计"_s);
}

} // namespace

namespace {

// The captions of the numbering, insert and fold settings, of 执行, and where "提取"
// puts its results for each source, each shown with its mode; the image editor's source
// option is named.
TEST_F(TextWindowLayout, EverySettingHasItsCaption) {
    const auto shownLabels = [this] {
        QStringList texts;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible())
                texts << l->text();
        return texts.join(u'\n');
    };
    EXPECT_FALSE(w->OptionTextSource[TextWork::SrcPs]->text().isEmpty());
    test::userClick(w->OptionBasic);
    EXPECT_TRUE(shownLabels().contains(u"Excel单列折叠成多列"_s));
    test::userClick(w->OptionRegExp);
    EXPECT_TRUE(shownLabels().contains(u"点击执行"_s));
    const struct {
        int action;
        QStringList captions;
    } cases[] = {
        {0, {u"文本框：替换框中的文本"_s, u"表格：表格末尾的新行"_s, u"CorelDraw：叠在原文本上的副本"_s,
             u"Excel、WPS表格：各单元格右侧的单元格"_s, u"Word、WPS文档：文档末尾"_s}},
        {1, {u"输入被替换或插入文本（支持回车）"_s}},
        {3, {u"输入被替换或插入文本（支持回车）"_s}},
        {5, {u"编号前缀"_s, u"编号后缀"_s}},
    };
    for (const auto& c : cases) {
        test::userClick(w->OptionMethod[c.action]);
        const QString shown = shownLabels();
        for (const QString& caption : c.captions)
            EXPECT_TRUE(shown.contains(caption)) << c.action << " " << caption.toStdString();
    }
    // The prefix and suffix captions stand beside their boxes.
    for (const QString& caption : {u"编号前缀"_s, u"编号后缀"_s}) {
        const QLabel* label = nullptr;
        for (const QLabel* l : w->FrameRegActionPara[5]->findChildren<QLabel*>())
            if (l->text() == caption)
                label = l;
        ASSERT_NE(label, nullptr);
        const QLineEdit* box = caption == u"编号前缀" ? w->TextQianZ : w->TextHouZ;
        EXPECT_LT(std::abs(label->geometry().center().y() - box->geometry().center().y()), box->height() / 2 + 1);
        EXPECT_LT(label->geometry().right(), box->geometry().left());
    }
}

} // namespace
