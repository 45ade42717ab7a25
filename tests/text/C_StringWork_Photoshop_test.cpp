// The named text operations over the image editor's text layers, on the in-memory
// editor: which layers are worked, which operations run, starting an editor, failures.
#include "automation/imaging/MemoryEditor.h"
#include "text/C_StringWork_Photoshop.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::imaging;
using namespace Qt::Literals::StringLiterals;

namespace {

class TextOpsInEditor : public ::testing::Test {
protected:
    void SetUp() override {
        saved = EditorConnector();
        doc = editor->AddDocument();
        shown = editor->AddLayer(doc, KindText, true, u"a12 abc"_s);
        hidden = editor->AddLayer(doc, KindText, false, u"h12"_s);
        empty = editor->AddLayer(doc, KindText, true, QString());
        group = editor->AddLayer(doc, KindGroup, true);
        inner = editor->AddLayer(doc, KindText, true, u"g12"_s, group);
        pixels = editor->AddLayer(doc, KindPixels, true);
        EditorConnector().Running = [this]() -> std::unique_ptr<Application> {
            if (!running)
                return nullptr;
            // Hands out a view of the shared model.
            struct View : Application {
                explicit View(MemoryEditor* e) : e(e) {}
                std::vector<int> Documents() override { return e->Documents(); }
                std::vector<int> ArtLayers(int d) override { return e->ArtLayers(d); }
                int Kind(int l) override { return e->Kind(l); }
                bool Visible(int l) override { return e->Visible(l); }
                QString TextContents(int l) override { return e->TextContents(l); }
                void SetTextContents(int l, const QString& t) override { e->SetTextContents(l, t); }
                MemoryEditor* e;
            };
            return std::make_unique<View>(editor.get());
        };
        EditorConnector().Start = [this] { ++starts; };
    }
    void TearDown() override { EditorConnector() = saved; }
    QString text(int layer) const { return editor->layers[layer].text; }

    Connector saved;
    std::unique_ptr<MemoryEditor> editor = std::make_unique<MemoryEditor>();
    bool running = true;
    int starts = 0;
    int doc = 0, shown = 0, hidden = 0, empty = 0, group = 0, inner = 0, pixels = 0;
    StringWorkParams params;
};

TEST_F(TextOpsInEditor, OnlyVisibleTopLevelTextLayersWithText) {
    params.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, params);
    EXPECT_EQ(text(shown), u"a 12  abc"_s);
    EXPECT_EQ(text(hidden), u"h12"_s);
    EXPECT_EQ(text(inner), u"g12"_s);
    EXPECT_EQ(text(empty), QString());
    for (const QString& call : editor->calls)
        EXPECT_FALSE(call.startsWith(u"SetTextContents %1"_s.arg(empty)) ||
                     call.startsWith(u"TextContents %1"_s.arg(pixels)))
            << call.toStdString();
    EXPECT_EQ(starts, 0);
}

TEST_F(TextOpsInEditor, OperationsThatRunAndThoseThatDoNot) {
    struct Case {
        QString op, expected;
    };
    const Case cases[] = {
        {u"自定义替换"_s, u"a12 X"_s},           // plain, case-sensitive
        {u"数字自变"_s, u"a13 abc"_s},
        {u"阿数->中数"_s, u"a十二 abc"_s},
        {u"删除头尾及重复空格"_s, u"a12 abc"_s},
        {u"删除空行"_s, u"a12 abc"_s},           // nothing on image layers
        {u"累加"_s, u"a12 abc"_s},
        {u"计算"_s, u"a12 abc"_s},
        {u"折叠"_s, u"a12 abc"_s},
    };
    for (const Case& c : cases) {
        editor->layers[shown].text = u"a12 abc"_s;
        editor->calls.clear();
        StringWorkParams p;
        p.FindText = u"abc"_s;
        p.ReplaceText = u"X"_s;
        p.Expression = u"x+1"_s;
        p.SimpleDigits = true;
        DoTextOpInPhotoshop(c.op, p);
        EXPECT_EQ(text(shown), c.expected) << c.op.toStdString();
        if (c.op == u"删除空行" || c.op == u"累加" || c.op == u"计算" || c.op == u"折叠") {
            EXPECT_FALSE(editor->calls.join(u'|').contains(u"SetTextContents"_s)) << c.op.toStdString();
        }
    }
    editor->layers[shown].text = u"ABC"_s;
    params.FindText = u"abc"_s;
    params.ReplaceText = u"x"_s;
    DoTextOpInPhotoshop(u"自定义替换"_s, params);
    EXPECT_EQ(text(shown), u"ABC"_s);
}

TEST_F(TextOpsInEditor, NoEditorRunningStartsOneAndDoesNothingElse) {
    running = false;
    params.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, params);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(editor->calls.isEmpty());
}

TEST_F(TextOpsInEditor, FailuresEndQuietly) {
    editor->failAfter = 4; // Documents, ArtLayers, Visible, then Kind refuses
    params.GapFlags = u"11"_s;
    EXPECT_NO_THROW(DoTextOpInPhotoshop(u"数字空隔"_s, params));
    EXPECT_EQ(text(shown), u"a12 abc"_s);

    // An editor without a document.
    auto savedRunning = EditorConnector().Running;
    EditorConnector().Running = []() -> std::unique_ptr<Application> { return std::make_unique<MemoryEditor>(); };
    EXPECT_NO_THROW(DoTextOpInPhotoshop(u"数字空隔"_s, params));
    EditorConnector().Running = savedRunning;
}

} // namespace
