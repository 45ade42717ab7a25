#include "support/GimpTestServer.h"

#include "support/HeldProcess.h"
#include "support/KeptGimpProfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {

namespace {
quint16 FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
int LastIdOf(const QString& answer) {
    const std::vector<long long> ids = imaging::IntegersOf(answer);
    if (ids.empty())
        throw AutomationError(u"Script-Fu: no id in "_s + answer);
    return int(ids.back());
}
} // namespace

bool GimpTestServer::Available() {
    return !QStandardPaths::findExecutable(u"gimp-console"_s).isEmpty();
}

GimpTestServer::GimpTestServer() : m_port(FreePort()) {
    // Calls of the tests share the machine with every other test program.
    m_client = std::make_unique<imaging::ScriptFuClient>(m_port, 120000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (const QString kept = KeptGimpProfile(); !kept.isEmpty())
        CopyGimpProfile(kept, m_dir.filePath(u"profile"_s));
    env.insert(u"GIMP2_DIRECTORY"_s, m_dir.filePath(u"profile"_s)); // never the user's own
    // GIMP's own temporary files (under gimp/2.10, names another account could take first)
    // stay in the server's folder too.
    QDir().mkpath(m_dir.filePath(u"tmp"_s));
    env.insert(u"TMPDIR"_s, m_dir.filePath(u"tmp"_s));
    m_gimp.setProcessEnvironment(env);
    m_gimp.setProgram(u"gimp-console"_s);
    m_gimp.setArguments({u"-i"_s, u"-d"_s, u"--no-splash"_s, u"-b"_s,
                         u"(plug-in-script-fu-server 1 \"127.0.0.1\" %1 \"\")"_s.arg(m_port)});
    m_gimp.setStandardOutputFile(m_dir.filePath(u"gimp.log"_s));
    m_gimp.setStandardErrorFile(m_dir.filePath(u"gimp.log"_s), QIODevice::Append);
    m_gimp.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that its plug-ins can be ended with it; gone with the test
    // process if that dies first.
    m_gimp.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_gimp.start();
    if (!m_gimp.waitForStarted(30000))
        return;
    m_group = m_gimp.processId();
    const imaging::ScriptFuClient probe(m_port, 1000);
    QElapsedTimer t;
    t.start();
    while (m_gimp.state() == QProcess::Running && t.elapsed() < 120000) {
        if (probe.Answers()) {
            m_ready = true;
            return;
        }
        QThread::msleep(200);
    }
}

GimpTestServer::~GimpTestServer() { Stop(); }

void GimpTestServer::Stop() {
    if (m_group == 0)
        return;
    // Its group is its own while QProcess has not reaped GIMP's main process: whatever is left
    // of it (Script-Fu and other plug-ins) goes before that.
    if (m_gimp.state() != QProcess::NotRunning) {
        bool quit = false;
        if (m_ready) {
            try {
                // GIMP goes away while it answers: no answer is expected.
                imaging::ScriptFuClient(m_port, 5000).Run(u"(gimp-quit 0)"_s);
            } catch (const std::exception&) {
            }
            quit = EndsUnreaped(pid_t(m_group), 15000);
        }
        ::kill(-pid_t(m_group), SIGKILL);
        m_gimp.waitForFinished(5000);
        // A GIMP that quit cleanly leaves a whole profile: the next servers start from it.
        if (quit && m_gimp.exitStatus() == QProcess::NormalExit && m_gimp.exitCode() == 0)
            KeepGimpProfile(m_dir.filePath(u"profile"_s));
    }
    m_group = 0;
    m_ready = false;
}

QString GimpTestServer::Log() const {
    QFile f(m_dir.filePath(u"gimp.log"_s));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString GimpTestServer::Run(const QString& Script) const { return m_client->Run(Script); }

int GimpTestServer::NewImage() const { return LastIdOf(Run(u"(car (gimp-image-new 64 64 0))"_s)); }

int GimpTestServer::AddText(int Image, const QString& Text, bool Visible, int Group) const {
    const int layer = LastIdOf(Run(u"(let* ((l (car (gimp-text-layer-new %1 %2 \"Sans\" 12 0)))) "
                                   u"(gimp-image-insert-layer %1 l %3 0) l)"_s.arg(Image)
                                       .arg(imaging::ScriptFuClient::SchemeString(Text))
                                       .arg(Group)));
    if (!Visible)
        Run(u"(gimp-item-set-visible %1 0)"_s.arg(layer));
    return layer;
}

int GimpTestServer::AddPixels(int Image) const {
    return LastIdOf(Run(u"(let* ((l (car (gimp-layer-new %1 64 64 1 \"p\" 100 28)))) "
                        u"(gimp-image-insert-layer %1 l 0 0) l)"_s.arg(Image)));
}

int GimpTestServer::AddGroup(int Image) const {
    return LastIdOf(Run(u"(let* ((g (car (gimp-layer-group-new %1)))) (gimp-image-insert-layer %1 g 0 0) g)"_s.arg(Image)));
}

} // namespace qv::test
