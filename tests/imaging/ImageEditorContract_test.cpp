// One contract for both image-editor backends: the in-memory model and GIMP through its
// Script-Fu server (gimp-console started by the fixture on a free loopback port). The
// documents and layers are built through each backend's own means.
#include "automation/imaging/GimpEditor.h"
#include "automation/imaging/MemoryEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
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
    virtual int newDocument() = 0;
    virtual int addText(int doc, const QString& text, bool visible) = 0;
    virtual int addPixels(int doc) = 0;
    // A group holding one text layer; answers the group.
    virtual int addGroupWithText(int doc, const QString& text) = 0;
};

class MemoryWorld : public World {
public:
    Application& app() override { return editor; }
    int newDocument() override { return editor.AddDocument(); }
    int addText(int doc, const QString& text, bool visible) override {
        return editor.AddLayer(doc, KindText, visible, text);
    }
    int addPixels(int doc) override { return editor.AddLayer(doc, KindPixels, true); }
    int addGroupWithText(int doc, const QString& text) override {
        const int group = editor.AddLayer(doc, KindGroup, true);
        editor.AddLayer(doc, KindText, true, text, group);
        return group;
    }
    MemoryEditor editor;
};

quint16 FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class GimpWorld : public World {
public:
    GimpWorld() : port(FreePort()), editor(port) {
        gimp.setProgram(u"gimp-console"_s);
        gimp.setArguments({u"-i"_s, u"-d"_s, u"-b"_s,
                           u"(plug-in-script-fu-server 1 \"127.0.0.1\" %1 \"\")"_s.arg(port)});
        gimp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gimp.start();
        QElapsedTimer t;
        t.start();
        while (!editor.Client().Answers() && t.elapsed() < 120000)
            QThread::msleep(200);
    }
    ~GimpWorld() override {
        gimp.kill();
        gimp.waitForFinished(5000);
    }
    bool ready() { return editor.Client().Answers(); }
    Application& app() override { return editor; }
    QString run(const QString& script) { return editor.Client().Run(script); }
    int newDocument() override { return int(IntegersOf(run(u"(car (gimp-image-new 64 64 0))"_s)).front()); }
    int addText(int doc, const QString& text, bool visible) override {
        const int layer = int(IntegersOf(run(u"(let* ((l (car (gimp-text-layer-new %1 %2 \"Sans\" 12 0)))) "
                                             u"(gimp-image-insert-layer %1 l 0 -1) l)"_s.arg(doc).arg(
                                                 ScriptFuClient::SchemeString(text))))
                                  .back());
        if (!visible)
            run(u"(gimp-item-set-visible %1 0)"_s.arg(layer));
        return layer;
    }
    int addPixels(int doc) override {
        return int(IntegersOf(run(u"(let* ((l (car (gimp-layer-new %1 64 64 1 \"p\" 100 28)))) "
                                  u"(gimp-image-insert-layer %1 l 0 -1) l)"_s.arg(doc)))
                       .back());
    }
    int addGroupWithText(int doc, const QString& text) override {
        const int group = int(IntegersOf(run(u"(let* ((g (car (gimp-layer-group-new %1)))) "
                                             u"(gimp-image-insert-layer %1 g 0 -1) g)"_s.arg(doc)))
                                  .back());
        run(u"(let* ((l (car (gimp-text-layer-new %1 %2 \"Sans\" 12 0)))) (gimp-image-insert-layer %1 l %3 0) l)"_s
                .arg(doc)
                .arg(ScriptFuClient::SchemeString(text))
                .arg(group));
        return group;
    }
    quint16 port;
    QProcess gimp;
    GimpEditor editor;
};

class EditorContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (QString::fromUtf8(GetParam()) == u"memory") {
            world = std::make_unique<MemoryWorld>();
            return;
        }
        if (QStandardPaths::findExecutable(u"gimp-console"_s).isEmpty())
            GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
        auto gimp = std::make_unique<GimpWorld>();
        ASSERT_TRUE(gimp->ready()) << "GIMP's Script-Fu server did not answer";
        world = std::move(gimp);
    }
    std::unique_ptr<World> world;
};

TEST_P(EditorContract, DocumentsLayersAndTexts) {
    const int first = world->newDocument();
    const int doc = world->newDocument();
    EXPECT_EQ(world->app().ActiveDocument(), doc);
    EXPECT_NE(first, doc);
    const QString tricky = u"引号\"与\\反斜杠\") (gimp-quit 0) (\""_s;
    const int text = world->addText(doc, tricky, true);
    const int hidden = world->addText(doc, u"hidden"_s, false);
    const int pixels = world->addPixels(doc);
    const int group = world->addGroupWithText(doc, u"inside"_s);

    const std::vector<int> layers = world->app().ArtLayers(doc);
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(std::vector<int>(layers.begin(), layers.end()),
              (std::vector<int>{group, pixels, hidden, text})); // topmost first
    EXPECT_EQ(world->app().Kind(text), int(KindText));
    EXPECT_EQ(world->app().Kind(pixels), int(KindPixels));
    EXPECT_EQ(world->app().Kind(group), int(KindGroup));
    EXPECT_TRUE(world->app().Visible(text));
    EXPECT_FALSE(world->app().Visible(hidden));
    EXPECT_EQ(world->app().TextContents(text), tricky);

    const QString written = u"新\\文本 \"x\"\r\n第二行"_s;
    world->app().SetTextContents(text, written);
    EXPECT_EQ(world->app().TextContents(text), written);
    EXPECT_THROW(world->app().TextContents(pixels), AutomationError);
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorContract, ::testing::Values("memory", "gimp"));

TEST(ScriptFu, SchemeStringEscapesQuotesAndBackslashes) {
    EXPECT_EQ(ScriptFuClient::SchemeString(u"a\"b\\c中"_s), u"\"a\\\"b\\\\c中\""_s);
    EXPECT_EQ(IntegersOf(u"(2 #(7 -5))"_s), (std::vector<long long>{2, 7, -5}));
}

TEST(ScriptFu, NoServerIsAnError) {
    ScriptFuClient client(FreePort(), 500);
    EXPECT_FALSE(client.Answers());
    EXPECT_THROW(client.Run(u"(gimp-image-list)"_s), AutomationError);
}

} // namespace
