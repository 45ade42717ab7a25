// The named text operations over the image editor's text layers, on the in-memory editor
// and on a real GIMP (gimp-console serving Script-Fu on a free loopback port): which
// layers are worked, which operations run, texts with quotes, backslashes and Chinese;
// then, on the memory model, starting an editor and failures.
#include "automation/imaging/GimpEditor.h"
#include "automation/imaging/MemoryEditor.h"
#include "support/GimpTestServer.h"
#include "text/C_StringWork_Photoshop.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::imaging;
using namespace Qt::Literals::StringLiterals;

namespace {

// A view of a shared model, handed out as the running editor.
struct MemoryView : Application {
    explicit MemoryView(MemoryEditor* e) : e(e) {}
    std::vector<int> Documents() override { return e->Documents(); }
    std::vector<int> ArtLayers(int d) override { return e->ArtLayers(d); }
    int Kind(int l) override { return e->Kind(l); }
    bool Visible(int l) override { return e->Visible(l); }
    QString TextContents(int l) override { return e->TextContents(l); }
    void SetTextContents(int l, const QString& t) override { e->SetTextContents(l, t); }
    MemoryEditor* e;
};

// One backend: builds a document and reads layer texts by its own means.
class Backend {
public:
    virtual ~Backend() = default;
    virtual int newDocument() = 0;
    virtual int addText(int doc, const QString& text, bool visible, int group = 0) = 0;
    virtual int addPixels(int doc) = 0;
    virtual int addGroup(int doc) = 0;
    virtual QString text(int layer) = 0;
    virtual void setText(int layer, const QString& text) = 0;
    virtual std::unique_ptr<Application> running() = 0;
};

class MemoryBackend : public Backend {
public:
    int newDocument() override { return editor.AddDocument(); }
    int addText(int doc, const QString& text, bool visible, int group) override {
        return editor.AddLayer(doc, KindText, visible, text, group == 0 ? -1 : group);
    }
    int addPixels(int doc) override { return editor.AddLayer(doc, KindPixels, true); }
    int addGroup(int doc) override { return editor.AddLayer(doc, KindGroup, true); }
    QString text(int layer) override { return editor.layers[layer].text; }
    void setText(int layer, const QString& text) override { editor.layers[layer].text = text; }
    std::unique_ptr<Application> running() override { return std::make_unique<MemoryView>(&editor); }
    MemoryEditor editor;
};

// One GIMP for the whole suite: it takes seconds to start.
test::GimpTestServer* SharedGimp = nullptr;

class GimpBackend : public Backend {
public:
    // The tests share the machine with every other test program: calls get more time
    // than the program gives them.
    static constexpr int kCallTimeoutMs = 120000;
    explicit GimpBackend(test::GimpTestServer& gimp) : gimp(gimp), editor(gimp.Port(), kCallTimeoutMs) {}
    int newDocument() override { return gimp.NewImage(); }
    int addText(int doc, const QString& text, bool visible, int group) override {
        return gimp.AddText(doc, text, visible, group);
    }
    int addPixels(int doc) override { return gimp.AddPixels(doc); }
    int addGroup(int doc) override { return gimp.AddGroup(doc); }
    QString text(int layer) override { return editor.TextContents(layer); }
    void setText(int layer, const QString& text) override { editor.SetTextContents(layer, text); }
    std::unique_ptr<Application> running() override { return std::make_unique<GimpEditor>(gimp.Port(), kCallTimeoutMs); }
    test::GimpTestServer& gimp;
    GimpEditor editor;
};

class TextOpsOnBackends : public ::testing::TestWithParam<const char*> {
protected:
    static void TearDownTestSuite() {
        delete SharedGimp;
        SharedGimp = nullptr;
    }
    void SetUp() override {
        if (QString::fromUtf8(GetParam()) == u"memory") {
            backend = std::make_unique<MemoryBackend>();
        } else {
            if (!test::GimpTestServer::Available())
                GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
            if (!SharedGimp)
                SharedGimp = new test::GimpTestServer;
            ASSERT_TRUE(SharedGimp->Ready()) << "GIMP's Script-Fu server did not answer:\n"
                                             << SharedGimp->Log().toStdString();
            backend = std::make_unique<GimpBackend>(*SharedGimp);
        }
        saved = EditorConnector();
        EditorConnector().Running = [this] { return backend->running(); };
        EditorConnector().Start = [this] { ++starts; };
        // Bottom to top: the shown text ends on top.
        doc = backend->newDocument();
        pixels = backend->addPixels(doc);
        group = backend->addGroup(doc);
        inner = backend->addText(doc, u"g12"_s, true, group);
        empty = backend->addText(doc, QString(), true);
        hidden = backend->addText(doc, u"h12"_s, false);
        shown = backend->addText(doc, u"a12 abc"_s, true);
    }
    void TearDown() override {
        if (backend)
            EditorConnector() = saved;
    }

    std::unique_ptr<Backend> backend;
    Connector saved;
    int starts = 0;
    int doc = 0, shown = 0, hidden = 0, empty = 0, group = 0, inner = 0, pixels = 0;
};

TEST_P(TextOpsOnBackends, OnlyVisibleTopLevelTextLayersWithText) {
    StringWorkParams params;
    params.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, params);
    EXPECT_EQ(backend->text(shown), u"a 12  abc"_s);
    EXPECT_EQ(backend->text(hidden), u"h12"_s);
    EXPECT_EQ(backend->text(inner), u"g12"_s);
    EXPECT_EQ(backend->text(empty), QString());
    EXPECT_EQ(starts, 0);
}

TEST_P(TextOpsOnBackends, OperationsThatRunAndThoseThatDoNot) {
    struct Case {
        QString op, expected;
    };
    const Case cases[] = {
        {u"自定义替换"_s, u"a12 X"_s}, // plain, case-sensitive
        {u"数字自变"_s, u"a13 abc"_s},
        {u"阿数->中数"_s, u"a十二 abc"_s},
        {u"删除头尾及重复空格"_s, u"a12 abc"_s},
        {u"删除空行"_s, u"a12 abc"_s}, // nothing on image layers
        {u"累加"_s, u"a12 abc"_s},
        {u"计算"_s, u"a12 abc"_s},
        {u"折叠"_s, u"a12 abc"_s},
    };
    for (const Case& c : cases) {
        backend->setText(shown, u"a12 abc"_s);
        StringWorkParams p;
        p.FindText = u"abc"_s;
        p.ReplaceText = u"X"_s;
        p.Expression = u"x+1"_s;
        p.SimpleDigits = true;
        DoTextOpInPhotoshop(c.op, p);
        EXPECT_EQ(backend->text(shown), c.expected) << c.op.toStdString();
    }
    backend->setText(shown, u"ABC"_s);
    StringWorkParams params;
    params.FindText = u"abc"_s;
    params.ReplaceText = u"x"_s;
    DoTextOpInPhotoshop(u"自定义替换"_s, params);
    EXPECT_EQ(backend->text(shown), u"ABC"_s);
}

// Quotes, backslashes and a would-be script in the layer and in the find and replace
// texts stay text.
TEST_P(TextOpsOnBackends, QuotesBackslashesAndChineseStayText) {
    backend->setText(shown, u"他说\"漢字\" C:\\dir\\ 1"_s);
    StringWorkParams p;
    p.FindText = u"\"漢字\""_s;
    p.ReplaceText = u"\\\") (gimp-quit 0) (\""_s;
    DoTextOpInPhotoshop(u"自定义替换"_s, p);
    EXPECT_EQ(backend->text(shown), u"他说\\\") (gimp-quit 0) (\" C:\\dir\\ 1"_s);

    backend->setText(shown, u"他说\"漢字\" C:\\dir\\"_s);
    StringWorkParams t;
    DoTextOpInPhotoshop(u"繁体转简体"_s, t);
    EXPECT_EQ(backend->text(shown), u"他说\"汉字\" C:\\dir\\"_s);
}

// A text longer than one answer of GIMP's server can carry comes back whole.
TEST_P(TextOpsOnBackends, ALongTextComesBackWhole) {
    QString text; // 8,400 characters in 70 lines (one line would be a very wide layer to draw)
    for (int i = 0; i < 2800; ++i)
        text += u"a%1中"_s.arg(i % 10) + (i % 40 == 39 ? u"\n"_s : QString());
    backend->setText(shown, text);
    StringWorkParams p;
    p.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, p);
    QString expected = text;
    StringWorkParams same;
    same.GapFlags = u"11"_s;
    DoTextOpOnString(u"数字空隔"_s, expected, same);
    EXPECT_EQ(backend->text(shown), expected);
}

INSTANTIATE_TEST_SUITE_P(Editors, TextOpsOnBackends, ::testing::Values("memory", "gimp"));

// The memory model's own cases: what is asked of the editor, starting one, refusals.
class TextOpsInEditor : public ::testing::Test {
protected:
    void SetUp() override {
        saved = EditorConnector();
        doc = editor->AddDocument();
        shown = editor->AddLayer(doc, KindText, true, u"a12 abc"_s);
        empty = editor->AddLayer(doc, KindText, true, QString());
        pixels = editor->AddLayer(doc, KindPixels, true);
        EditorConnector().Running = [this]() -> std::unique_ptr<Application> {
            if (!running)
                return nullptr;
            return std::make_unique<MemoryView>(editor.get());
        };
        EditorConnector().Start = [this] { ++starts; };
    }
    void TearDown() override { EditorConnector() = saved; }
    QString text(int layer) const { return editor->layers[layer].text; }

    Connector saved;
    std::unique_ptr<MemoryEditor> editor = std::make_unique<MemoryEditor>();
    bool running = true;
    int starts = 0;
    int doc = 0, shown = 0, empty = 0, pixels = 0;
    StringWorkParams params;
};

TEST_F(TextOpsInEditor, EmptyAndPictureLayersAreNeitherReadNorWritten) {
    params.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, params);
    EXPECT_EQ(text(shown), u"a 12  abc"_s);
    for (const QString& call : editor->calls)
        EXPECT_FALSE(call.startsWith(u"SetTextContents %1"_s.arg(empty)) ||
                     call.startsWith(u"TextContents %1"_s.arg(pixels)))
            << call.toStdString();
    for (const QString& op : {u"删除空行"_s, u"累加"_s, u"计算"_s, u"折叠"_s}) {
        editor->calls.clear();
        DoTextOpInPhotoshop(op, params);
        EXPECT_FALSE(editor->calls.join(u'|').contains(u"SetTextContents"_s)) << op.toStdString();
    }
}

TEST_F(TextOpsInEditor, NoEditorRunningStartsOneAndDoesNothingElse) {
    running = false;
    params.GapFlags = u"11"_s;
    DoTextOpInPhotoshop(u"数字空隔"_s, params);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(editor->calls.isEmpty());
}

TEST_F(TextOpsInEditor, FailuresEndQuietly) {
    editor->failAfter = 3; // Documents, ArtLayers, then Visible refuses
    params.GapFlags = u"11"_s;
    EXPECT_NO_THROW(DoTextOpInPhotoshop(u"数字空隔"_s, params));
    EXPECT_EQ(text(shown), u"a12 abc"_s);

    // An editor without a document.
    EditorConnector().Running = []() -> std::unique_ptr<Application> { return std::make_unique<MemoryEditor>(); };
    EXPECT_NO_THROW(DoTextOpInPhotoshop(u"数字空隔"_s, params));
}

} // namespace
