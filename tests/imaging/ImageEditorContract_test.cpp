// One contract for both image-editor backends: the in-memory model and GIMP through its
// Script-Fu server (a private gimp-console on a free loopback port, ended with the test). The
// documents and layers are built through each backend's own means.
#include "automation/imaging/GimpEditor.h"
#include "automation/imaging/MemoryEditor.h"
#include "support/GimpTestServer.h"

#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::imaging;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds documents for one backend and hands out its Application.
class World {
public:
    virtual ~World() = default;
    virtual Application& app() = 0;
    // Each new document becomes the application's active one, which DocumentsLayersAndTexts checks
    // right after the second call.
    virtual int newDocument() = 0;
    // Answers the new text layer's id; with visible false the layer starts hidden, as Visible
    // later reports.
    virtual int addText(int doc, const QString& text, bool visible) = 0;
    virtual int addPixels(int doc) = 0;
    // A group holding one text layer; answers the group.
    virtual int addGroupWithText(int doc, const QString& text) = 0;
};

// Builds everything straight into a MemoryEditor through AddDocument and AddLayer, so the contract
// reads back exactly what was placed.
class MemoryWorld : public World {
public:
    // Installs the onOpen hook so Open behaves in the model as it does in GIMP for the two cases
    // the contract checks.
    MemoryWorld() {
        // The model reads no files: a flat picture it opens has one layer "Background",
        // as GIMP names it; a file that is not there is refused, as GIMP refuses it.
        editor.onOpen = [](MemoryEditor& e, int doc, const QString& file) {
            // The refusal of a missing path is what
            // OpenedPicturesAndTheirLayersLocksOpacityAndVisibility expects from Open.
            if (!QFileInfo::exists(file)) throw AutomationError(u"cannot open "_s + file);
            // A visible pixel layer, so a freshly opened picture reports Visible true.
            const int layer = e.AddLayer(doc, KindPixels, true);
            e.layers[layer].name = u"Background"_s;
        };
    }
    Application& app() override { return editor; }
    int newDocument() override { return editor.AddDocument(); }
    int addText(int doc, const QString& text, bool visible) override {
        return editor.AddLayer(doc, KindText, visible, text);
    }
    int addPixels(int doc) override { return editor.AddLayer(doc, KindPixels, true); }
    // The group is added first; the text then gets the group as its last argument and sits inside
    // it.
    int addGroupWithText(int doc, const QString& text) override {
        const int group = editor.AddLayer(doc, KindGroup, true);
        // Being inside the group, this text layer is not among the document's ArtLayers, which
        // count four, not five.
        editor.AddLayer(doc, KindText, true, text, group);
        return group;
    }
    MemoryEditor editor;
};

// Listening on port 0 lets the system choose a free loopback port; the server closes when s goes
// out of scope, so the port is free and nothing answers on it.
quint16 FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class GimpWorld : public World {
public:
    // gimp is declared before editor, so it is built first and Port() is ready when the editor is
    // given it.
    GimpWorld() : editor(gimp.Port()) {}
    bool ready() const { return gimp.Ready(); }
    Application& app() override { return editor; }
    int newDocument() override { return gimp.NewImage(); }
    int addText(int doc, const QString& text, bool visible) override { return gimp.AddText(doc, text, visible); }
    int addPixels(int doc) override { return gimp.AddPixels(doc); }
    // Same order as the model: the group first, then one visible text layer inside it.
    int addGroupWithText(int doc, const QString& text) override {
        const int group = gimp.AddGroup(doc);
        gimp.AddText(doc, text, true, group);
        return group;
    }
    // Owns the gimp-console process; it must outlive editor, and members are destroyed in reverse
    // order, so editor goes first.
    test::GimpTestServer gimp;
    GimpEditor editor;
};

// The parameter names the backend: "memory" or "gimp".
class EditorContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (QString::fromUtf8(GetParam()) == u"memory") {
            world = std::make_unique<MemoryWorld>();
            return;
        }
        // The GIMP case is skipped, not failed, where gimp-console is absent.
        if (!test::GimpTestServer::Available())
            GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
        auto gimp = std::make_unique<GimpWorld>();
        // A failed ASSERT in SetUp ends the test before its body runs; the server log is printed
        // to show why GIMP did not answer.
        ASSERT_TRUE(gimp->ready()) << "GIMP's Script-Fu server did not answer:\n"
                                   << gimp->gimp.Log().toStdString();
        world = std::move(gimp);
    }
    std::unique_ptr<World> world;
};

TEST_P(EditorContract, DocumentsLayersAndTexts) {
    const int first = world->newDocument();
    const int doc = world->newDocument();
    // The document made last is the active one.
    EXPECT_EQ(world->app().ActiveDocument(), doc);
    EXPECT_NE(first, doc);
    // Quotes, backslashes and a parenthesized Scheme call: if this text were not escaped into one
    // Scheme string, the expression sent to GIMP would break apart.
    const QString tricky = u"引号\"与\\反斜杠\") (gimp-quit 0) (\""_s;
    const int text = world->addText(doc, tricky, true);
    const int hidden = world->addText(doc, u"hidden"_s, false);
    const int pixels = world->addPixels(doc);
    const int group = world->addGroupWithText(doc, u"inside"_s);

    const std::vector<int> layers = world->app().ArtLayers(doc);
    ASSERT_EQ(layers.size(), 4u);
    // group was added last, so it comes first; text, added first, comes last.
    EXPECT_EQ(std::vector<int>(layers.begin(), layers.end()),
              (std::vector<int>{group, pixels, hidden, text})); // topmost first
    EXPECT_EQ(world->app().Kind(text), int(KindText));
    EXPECT_EQ(world->app().Kind(pixels), int(KindPixels));
    EXPECT_EQ(world->app().Kind(group), int(KindGroup));
    EXPECT_TRUE(world->app().Visible(text));
    EXPECT_FALSE(world->app().Visible(hidden));
    // The text is read back character for character, escapes undone.
    EXPECT_EQ(world->app().TextContents(text), tricky);

    // Backslash, quotes, a CR LF pair and non-ASCII characters must all survive a write and a
    // read.
    const QString written = u"新\\文本 \"x\"\r\n第二行"_s;
    world->app().SetTextContents(text, written);
    EXPECT_EQ(world->app().TextContents(text), written);
    // Text of a pixel layer is an error, not an empty string.
    EXPECT_THROW(world->app().TextContents(pixels), AutomationError);
}

TEST_P(EditorContract, OpenedPicturesAndTheirLayersLocksOpacityAndVisibility) {
    QTemporaryDir dir;
    // The path itself holds quotes and parentheses, so Open must escape the file name as well.
    const QString file = dir.filePath(u"引号\"q\" (gimp-quit 0).png"_s);
    // A flat 8 by 6 picture, which opens as one layer.
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file, "png"));
    EXPECT_TRUE(world->app().StillThere());

    const int doc = world->app().Open(file);
    EXPECT_EQ(world->app().ActiveDocument(), doc);
    const std::vector<int> layers = world->app().ArtLayers(doc);
    ASSERT_EQ(layers.size(), 1u);
    const int layer = layers.front();
    EXPECT_EQ(world->app().LayerName(layer), u"Background"_s);
    EXPECT_FALSE(world->app().AllLocked(layer));
    world->app().SetAllLocked(layer, true);
    EXPECT_TRUE(world->app().AllLocked(layer));
    world->app().SetAllLocked(layer, false);
    EXPECT_FALSE(world->app().AllLocked(layer));
    // A fresh layer reads 100 and reads 0 after SetOpacity(0).
    EXPECT_DOUBLE_EQ(world->app().Opacity(layer), 100);
    world->app().SetOpacity(layer, 0);
    EXPECT_DOUBLE_EQ(world->app().Opacity(layer), 0);
    EXPECT_TRUE(world->app().Visible(layer));
    world->app().SetVisible(layer, false);
    EXPECT_FALSE(world->app().Visible(layer));

    // A missing file throws, and the application is still there afterwards.
    EXPECT_THROW(world->app().Open(dir.filePath(u"missing.png"_s)), AutomationError);
    EXPECT_TRUE(world->app().StillThere());
}

// Each TEST_P above runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, EditorContract, ::testing::Values("memory", "gimp"));

// SchemeString wraps the text in double quotes and puts a backslash before each quote and
// backslash; other characters pass as they are.
TEST(ScriptFu, SchemeStringEscapesQuotesAndBackslashes) {
    EXPECT_EQ(ScriptFuClient::SchemeString(u"a\"b\\c中"_s), u"\"a\\\"b\\\\c中\""_s);
    // IntegersOf gathers integers in order, from nested vectors too, negatives included.
    EXPECT_EQ(IntegersOf(u"(2 #(7 -5))"_s), (std::vector<long long>{2, 7, -5}));

    // GIMP reads no literal of 1,024 bytes: a long text goes in pieces, a surrogate pair
    // never cut in two.
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    // The expected pieces count 199, then 200 and then 52 UTF-16 units before escaping: 199 of the
    // wide character plus the two-unit emoji would make 201, so the emoji opens the second piece,
    // and 198 plus 52 make the 250 quotes.
    const QString text = QString(199, u'中') + emoji + QString(250, u'"');
    const QString expr = ScriptFuClient::SchemeString(text);
    // The pieces are joined with string-append, each a quoted string with its quotes escaped.
    EXPECT_EQ(expr, u"(string-append \""_s + QString(199, u'中') + u"\" \""_s + emoji +
                        QString(198, u'"').replace(u"\""_s, u"\\\""_s) + u"\" \""_s +
                        QString(52, u'"').replace(u"\""_s, u"\\\""_s) + u"\")"_s);
}

TEST(ScriptFu, NoServerIsAnError) {
    // FreePort gives a port where nothing listens.
    ScriptFuClient client(FreePort(), 500);
    EXPECT_FALSE(client.Answers());
    // Run throws rather than answering empty when no server is reached.
    EXPECT_THROW(client.Run(u"(gimp-image-list)"_s), AutomationError);
}

} // namespace
