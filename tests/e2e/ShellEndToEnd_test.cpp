// The program's own binary on a real X server: it starts, shows its main window, and a
// real key press of Ctrl+Shift+Alt+W (through XTest) shows the farewell window, which
// counts down and closes itself, and then the program leaves.
#include "support/HugePageMode.h"
#include "support/SanitizerBuild.h"
#include "ProgramCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

QString textProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto cookie = xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
    QString text;
    if (r) {
        text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                 xcb_get_property_value_length(r));
        std::free(r);
    }
    return text;
}

// The caption as the window manager reads it: the UTF-8 _NET_WM_NAME, else WM_NAME.
QString windowName(xcb_connection_t* c, xcb_window_t w) {
    static const char atomName[] = "_NET_WM_NAME";
    auto cookie = xcb_intern_atom(c, 0, sizeof atomName - 1, atomName);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, cookie, nullptr);
    QString name;
    if (atom) {
        name = textProperty(c, w, atom->atom);
        std::free(atom);
    }
    return name.isEmpty() ? textProperty(c, w, XCB_ATOM_WM_NAME) : name;
}

bool findWindow(xcb_connection_t* c, xcb_window_t root, const QString& title) {
    auto cookie = xcb_query_tree(c, root);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, cookie, nullptr);
    if (!tree)
        return false;
    bool found = false;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (windowName(c, children[i]) == title) {
            auto attrCookie = xcb_get_window_attributes(c, children[i]);
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, attrCookie, nullptr);
            found = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
        }
    }
    std::free(tree);
    return found;
}

void fakeKey(xcb_connection_t* c, xcb_key_symbols_t* syms, xcb_window_t root, xcb_keysym_t sym, bool press) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, sym);
    ASSERT_NE(codes, nullptr);
    xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes[0], XCB_CURRENT_TIME, root, 0, 0, 0);
    std::free(codes);
    xcb_flush(c);
}

TEST(ShellEndToEnd, StartsShowsMainWindowAndLeavesOnHotKeyThreeAfterTheFarewell) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
    qv::e2e::ProgramCopy copy;
    ASSERT_EQ(copy.Lay(QStringLiteral(QV_PROGRAM_PATH), QStringLiteral(QV_PROGRAM_DB)).toStdString(), "");

    QProcess program;
    program.setProcessEnvironment(copy.Environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(copy.Program(), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    QElapsedTimer t;
    t.start();
    bool shown = false;
    while (!shown && t.elapsed() < 20000 && program.state() == QProcess::Running) {
        shown = findWindow(c, root, "TrelvanQuorvilla");
        if (!shown)
            QThread::msleep(100);
    }
    ASSERT_TRUE(shown) << "main window with caption TrelvanQuorvilla did not appear";

    xcb_key_symbols_t* syms = xcb_key_symbols_alloc(c);
    const xcb_keysym_t keys[] = {0xffe3 /*Control_L*/, 0xffe1 /*Shift_L*/, 0xffe9 /*Alt_L*/, 0x0077 /*w*/};
    const QString farewell = QStringLiteral("感谢您对Trelvan软件的支持！");
    bool farewellSeen = false;
    // The hot keys are grabbed as the program finishes loading: press until the farewell
    // window shows, and no more, so that one farewell is all there is.
    for (int attempt = 0; attempt < 10 && !farewellSeen && program.state() == QProcess::Running; ++attempt) {
        for (xcb_keysym_t k : keys)
            fakeKey(c, syms, root, k, true);
        for (int i = 3; i >= 0; --i)
            fakeKey(c, syms, root, keys[i], false);
        QElapsedTimer wait;
        wait.start();
        while (!farewellSeen && wait.elapsed() < 1500 && program.state() == QProcess::Running) {
            farewellSeen = findWindow(c, root, farewell);
            if (!farewellSeen)
                QThread::msleep(50);
        }
    }
    xcb_key_symbols_free(syms);
    EXPECT_TRUE(farewellSeen) << "the farewell window did not appear before the program left";
    // The window counts down for about four seconds, then the program leaves.
    const bool left = program.waitForFinished(20000);
    xcb_disconnect(c);
    if (!left) {
        program.kill();
        program.waitForFinished(3000);
    }
    ASSERT_TRUE(left) << "Ctrl+Shift+Alt+W did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // Leaving ran its whole road: the window's place was stored.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "e2e");
        db.setDatabaseName(copy.UserDatabase());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select ConfigValue from Config where Description='MainFormSizePosition'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().count('|'), 3);
    }
    QSqlDatabase::removeDatabase("e2e");
}

using qv::test::kSanitizerHeap;

// A process's environment as it was started (/proc/<pid>/environ), its entries separated
// by NULs. The C library's loader cuts GLIBC_TUNABLES there at each ':' in place, so each of
// its settings reads as an entry of its own.
QByteArray startedWith(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the system gives the process's heap huge pages when touched: the THPeligible of
// every [heap] mapping in /proc/<pid>/smaps.
bool heapTakesHugePages(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool inHeap = false, seen = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.split(' ').value(0).contains('-')) { // a mapping's first line: "from-to perms ..."
            inHeap = line.endsWith("[heap]");
        } else if (inHeap && line.startsWith("THPeligible:")) {
            if (!line.endsWith('1'))
                return false;
            seen = true;
        }
    }
    return seen;
}

// The dynamic loader the program names (its PT_INTERP), as a launcher would start it.
QString loaderOf(const QString& program) {
    QFile f(program);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray elf = f.readAll();
    if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)))
        return {};
    Elf64_Ehdr header;
    std::memcpy(&header, elf.constData(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr ph;
        const qsizetype at = qsizetype(header.e_phoff) + qsizetype(i) * header.e_phentsize;
        if (at + qsizetype(sizeof ph) > elf.size())
            return {};
        std::memcpy(&ph, elf.constData() + at, sizeof ph);
        if (ph.p_type == PT_INTERP && qsizetype(ph.p_offset + ph.p_filesz) <= elf.size())
            return QString::fromLocal8Bit(elf.constData() + ph.p_offset); // NUL-terminated
    }
    return {};
}

// Whether a process of this machine can be given a huge-page mode of its own.
bool hugePageModesCanBeGiven(const char* modeFile) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(qv::test::SeeHugePageMode(modeFile) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's first start (its user's copy made from the database beside the program),
// with the user's own C library setting, on the test's X server.
class FirstStarts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        ASSERT_EQ(copy.Lay(QStringLiteral(QV_PROGRAM_PATH), QStringLiteral(QV_PROGRAM_DB)).toStdString(), "");
        ASSERT_TRUE(modes.isValid());
        x = xcb_connect(nullptr, &screenNo);
        ASSERT_EQ(xcb_connection_has_error(x), 0);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
    }
    void TearDown() override {
        if (x)
            xcb_disconnect(x);
    }

    // A file that reads as the system's huge-page mode `mode`.
    QByteArray modeFile(const char* name, const char* mode) {
        const QString path = modes.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(QByteArray(mode) + '\n');
        return QFile::encodeName(path);
    }

    // Starts `program` with `arguments` (the system's huge-page mode read from `modePath`,
    // or the machine's own when empty), waits for its main window and checks what it was
    // started with; the program is ended afterwards.
    void startAndCheck(const QString& program, const QStringList& arguments, const QByteArray& modePath,
                       bool startedAgain) {
        QFile::remove(copy.UserDatabase());
        QProcessEnvironment env = copy.Environment();
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=7"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!modePath.isEmpty())
            p.setChildProcessModifier([&modePath] {
                if (qv::test::SeeHugePageMode(modePath.constData()) != 0)
                    ::_exit(97);
            });
        p.start(program, arguments);
        ASSERT_TRUE(p.waitForStarted(10000));
        const auto stop = qScopeGuard([&p] { qv::e2e::StopProgram(p); });
        QElapsedTimer t;
        t.start();
        bool shown = false;
        while (!shown && t.elapsed() < 20000 && p.state() == QProcess::Running) {
            shown = findWindow(x, root, "TrelvanQuorvilla");
            if (!shown)
                p.waitForFinished(100); // and sees it end
        }
        ASSERT_TRUE(shown) << "main window with caption TrelvanQuorvilla did not appear; the program "
                           << (p.state() == QProcess::Running ? std::string("runs")
                                                               : "ended with " + std::to_string(p.exitCode()));
        EXPECT_TRUE(QFile::exists(copy.UserDatabase())) << "the shipped database beside the program was not found";
        const QList<QByteArray> entries = startedWith(p.processId()).split('\0');
        const bool withSwitch =
            entries.contains("glibc.malloc.hugetlb=1") || entries.contains("GLIBC_TUNABLES=glibc.malloc.hugetlb=1");
        EXPECT_EQ(withSwitch, startedAgain) << "the C library's switch at the program's start";
        EXPECT_TRUE(entries.contains("GLIBC_TUNABLES=glibc.malloc.tcache_count=7")) << "the user's own setting was lost";
        // The machine's own mode decides what the heap gets.
        QFile machineMode(QString::fromLatin1(qv::test::kHugePageModeFile));
        const bool machineOnRequest = machineMode.open(QIODevice::ReadOnly) && machineMode.readAll().contains("[madvise]");
        if (startedAgain && !kSanitizerHeap && machineOnRequest)
            EXPECT_TRUE(heapTakesHugePages(p.processId())) << "a stretch of the heap is left in small pages";
    }

    qv::e2e::ProgramCopy copy;
    QTemporaryDir modes;
    int screenNo = 0;
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
};

// The program starts itself again with the C library's heap in huge pages, whoever starts
// it, only where the switch does something (the system gives huge pages on request). It
// keeps the C library settings the user gave it.
TEST_F(FirstStarts, WithTheHeapInHugePagesWhereTheSwitchActs) {
    const struct {
        const char* name;
        const char* mode; // as the system's file reads
        bool startedAgain;
    } cases[] = {
        {"huge pages on request", "always [madvise] never", true},
        {"huge pages always", "[always] madvise never", false},
        {"no huge pages", "always madvise [never]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray modePath = modeFile(c.name, c.mode);
        ASSERT_FALSE(modePath.isEmpty());
        if (!hugePageModesCanBeGiven(modePath.constData()))
            GTEST_SKIP() << "this machine gives no process a mount namespace of its own";
        startAndCheck(copy.Program(), {}, modePath, c.startedAgain);
    }
}

// Started through the dynamic loader, as launchers start it, the program runs on as it is
// (the loader, started again, would find no program to load) and finds the shipped
// database beside its own file, also when the launcher names it by a link in another
// folder. Where the machine gives no process a huge-page mode of its own, the program
// reads the machine's: it never starts again through the loader whatever the mode.
TEST_F(FirstStarts, ThroughTheDynamicLoaderDirectlyAndByALink) {
    const QString loader = loaderOf(copy.Program());
    ASSERT_FALSE(loader.isEmpty()) << "the program names no dynamic loader";
    QTemporaryDir launcherFolder;
    ASSERT_TRUE(launcherFolder.isValid());
    const QString link = launcherFolder.filePath(QStringLiteral("quorvilla"));
    ASSERT_TRUE(QFile::link(copy.Program(), link));
    QByteArray modePath = modeFile("on request", "always [madvise] never");
    ASSERT_FALSE(modePath.isEmpty());
    if (!hugePageModesCanBeGiven(modePath.constData()))
        modePath.clear();
    for (const QString& program : {copy.Program(), link}) {
        SCOPED_TRACE(program.toStdString());
        startAndCheck(loader, {program}, modePath, false);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
