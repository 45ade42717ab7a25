#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include "automation/office/libreoffice/LoCommon.h"
#include "automation/office/libreoffice/LoPresentation.h"
#include "automation/office/libreoffice/LoPrinting.h"
#include "automation/office/libreoffice/LoSpreadsheet.h"
#include "automation/office/libreoffice/LoWordProcessor.h"
#include "platform/core/StrayExit.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::office {

using namespace lo;
using rtl::OUString;

namespace {

const QString ProgramFolder = QStringLiteral("/usr/lib/libreoffice/program");

// The UNO runtime of this process, started once and kept to the end: tearing it down
// while a bridge thread may still run is not safe.
Reference<css::uno::XComponentContext> localContext() {
    static Reference<css::uno::XComponentContext>* context = [] {
        auto* ctx = new Reference<css::uno::XComponentContext>();
        if (!QFileInfo::exists(ProgramFolder + QStringLiteral("/fundamentalrc")) ||
            !QFileInfo::exists(ProgramFolder + QStringLiteral("/types/offapi.rdb")))
            return ctx;
        // An office that hangs up while a call is being written (it crashed, or it was still
        // coming up) must end in an error, not end this program.
        ::signal(SIGPIPE, SIG_IGN);
        try {
            rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"),
                                toOU(QStringLiteral("vnd.sun.star.pathname:") + ProgramFolder +
                                     QStringLiteral("/fundamentalrc")));
            *ctx = cppu::defaultBootstrap_InitialComponentContext(
                toOU(QStringLiteral("file://") + ProgramFolder + QStringLiteral("/unorc")));
        } catch (const css::uno::Exception&) {
        }
        platform::OutsideRuntimeStarted();
        return ctx;
    }();
    if (!context->is())
        throw OfficeError(NoOfficeSuiteText());
    return *context;
}

QString findSoffice(const LibreOfficeOptions& options) {
    if (!options.sofficePath.isEmpty())
        return QFileInfo(options.sofficePath).isExecutable() ? options.sofficePath : QString();
    const QString bundled = ProgramFolder + QStringLiteral("/soffice");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

Reference<css::uno::XComponentContext> tryConnect(const Reference<css::uno::XComponentContext>& local,
                                                  const QString& pipeName) {
    const OUString url = toOU(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName));
    try {
        Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        Reference<css::uno::XComponentContext> remote(resolver->resolve(url), UNO_QUERY);
        // The bridge's library and its thread came with the connection.
        platform::OutsideRuntimeStarted();
        return remote;
    } catch (const css::connection::NoConnectException&) {
        return {};
    } catch (const css::uno::RuntimeException&) {
        // An office that is still coming up may drop a connection it has just accepted.
        return {};
    } catch (const css::uno::Exception& e) {
        qWarning("UNO: %s", qUtf8Printable(toQ(e.Message)));
        throw OfficeError(QStringLiteral("无法连接 LibreOffice"));
    }
}

// Whether an office accepts connections on the pipe. The UNO runtime names a pipe's socket
// OSL_PIPE_<uid>_<name> in /tmp (or /var/tmp where /tmp is not writable); a socket file left by
// an office that died refuses the connection.
bool pipeListens(const QString& pipeName) {
    const QByteArray name = QByteArrayLiteral("/OSL_PIPE_") + QByteArray::number(::getuid()) + '_' + pipeName.toUtf8();
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        const QByteArray path = folder + name;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (listens)
            return true;
    }
    return false;
}

bool answers(const Reference<css::uno::XComponentContext>& remote) {
    try {
        css::frame::Desktop::create(remote)->getComponents();
        return true;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

bool alive(const std::shared_ptr<Session>& session) {
    if (!session)
        return false;
    try {
        session->desktop->getComponents();
        return true;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

} // namespace

QString UsersOfficeProfiles() {
    // As LibreOffice finds the folder: an empty XDG_CONFIG_HOME counts as unset.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString folder = config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config;
    return QDir::cleanPath(QFileInfo(folder + QStringLiteral("/libreoffice")).absoluteFilePath());
}

QString OfficePipeFor(const QString& profiles) {
    const QByteArray path = QDir::cleanPath(QFileInfo(profiles).absoluteFilePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorvilla_office_") + QString::fromLatin1(hash);
}

QString UsersOfficePipe() { return OfficePipeFor(UsersOfficeProfiles()); }

namespace {

// The process groups of the offices started here and not yet ended, in slots a signal
// handler can read (0: a free slot).
std::array<std::atomic<pid_t>, 16> g_ownOfficeGroups{};

void rememberGroup(pid_t group) {
    for (auto& slot : g_ownOfficeGroups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, group))
            return;
    }
}

void forgetGroup(pid_t group) {
    for (auto& slot : g_ownOfficeGroups) {
        pid_t held = group;
        slot.compare_exchange_strong(held, 0);
    }
}

} // namespace

void LibreOfficeSuite::KillOwnOffices() noexcept {
    for (auto& slot : g_ownOfficeGroups)
        if (const pid_t group = slot.exchange(0); group > 0)
            ::kill(-group, SIGKILL);
}

// An office started by this suite. soffice is a launcher that runs the office as its
// child, so the office gets a process group of its own and is ended as a whole.
struct LibreOfficeSuite::OwnProcess {
    QProcess process;
    pid_t group = 0;

    bool start(const QString& program, const QStringList& args) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(program, args);
        if (!process.waitForStarted(10000))
            return false;
        group = pid_t(process.processId());
        if (group > 0)
            rememberGroup(group);
        return true;
    }
    bool waitForFinished(int ms) { return process.state() == QProcess::NotRunning || process.waitForFinished(ms); }
    ~OwnProcess() {
        if (group > 0)
            forgetGroup(group);
        if (process.state() == QProcess::NotRunning)
            return;
        if (group > 0)
            ::kill(-group, SIGKILL);
        process.waitForFinished(5000);
    }
};

// A new profile makes the office restart itself once it has set the profile up, and a
// connection made before that restart would die with it: set the profile up first.
void LibreOfficeSuite::prepareProfile(const QString& soffice) {
    const QString profile = QFileInfo(m_options.profileDir).absoluteFilePath();
    if (QFileInfo::exists(profile + QStringLiteral("/user/registrymodifications.xcu")))
        return;
    QDir().mkpath(profile);
    OwnProcess first;
    const QStringList args{QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                           QStringLiteral("--nologo"), QStringLiteral("--terminate_after_init"),
                           QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded)};
    if (!first.start(soffice, args) || !first.waitForFinished(m_options.startTimeoutMs))
        throw OfficeError(QStringLiteral("LibreOffice 没有在 %1 秒内启动完成").arg(m_options.startTimeoutMs / 1000));
}

LibreOfficeSuite::LibreOfficeSuite(LibreOfficeOptions options) : m_options(std::move(options)) {}

LibreOfficeSuite::~LibreOfficeSuite() { ShutDownOwnOffice(); }

std::shared_ptr<Session> LibreOfficeSuite::session() {
    if (alive(m_session))
        return m_session;
    m_session.reset();
    m_started = false;

    const auto local = localContext();
    Reference<css::uno::XComponentContext> remote = tryConnect(local, m_options.pipeName);
    if (!remote.is() && pipeListens(m_options.pipeName)) {
        // An office is up but too busy to answer at once: wait for it. Starting another one
        // on the same pipe would only leave a second office behind that never gets the pipe.
        const QDeadlineTimer deadline(m_options.startTimeoutMs);
        while (!(remote = tryConnect(local, m_options.pipeName)).is() && pipeListens(m_options.pipeName)) {
            if (deadline.hasExpired())
                throw OfficeError(
                    QStringLiteral("LibreOffice 没有在 %1 秒内启动完成").arg(m_options.startTimeoutMs / 1000));
            QThread::msleep(100);
        }
    }
    if (!remote.is()) {
        const QString soffice = findSoffice(m_options);
        if (soffice.isEmpty())
            throw OfficeError(NoOfficeSuiteText());
        // No start centre: most attaches are for jobs the program does in documents of its
        // own, and a start centre no one asked for would stay on the screen. The user's own
        // attach shows it (AttachExcelForUser).
        QStringList args{QStringLiteral("--accept=pipe,name=%1;urp;").arg(m_options.pipeName),
                         QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault")};
        if (m_options.headless)
            args << QStringLiteral("--headless") << QStringLiteral("--invisible");
        if (!m_options.profileDir.isEmpty()) {
            QDir().mkpath(m_options.profileDir);
            args << QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(QFileInfo(m_options.profileDir).absoluteFilePath()).toString(QUrl::FullyEncoded);
        }
        if (m_options.profileDir.isEmpty()) {
            // The user's own office: it must outlive this program.
            if (!QProcess::startDetached(soffice, args))
                throw OfficeError(QStringLiteral("无法启动 LibreOffice：") + soffice);
        } else {
            prepareProfile(soffice);
            m_process = std::make_unique<OwnProcess>();
            if (!m_process->start(soffice, args)) {
                m_process.reset();
                throw OfficeError(QStringLiteral("无法启动 LibreOffice：") + soffice);
            }
        }
        // Polls the pipe until the office being started answers.
        const auto waitForOffice = [&](const QDeadlineTimer& deadline) {
            Reference<css::uno::XComponentContext> answered;
            while (!(answered = tryConnect(local, m_options.pipeName)).is()) {
                if (deadline.hasExpired()) {
                    // Ours and unresponsive: it must not linger with our profile locked.
                    m_process.reset();
                    throw OfficeError(
                        QStringLiteral("LibreOffice 没有在 %1 秒内启动完成").arg(m_options.startTimeoutMs / 1000));
                }
                if (m_process) {
                    // An office of our own that ended without listening will not listen later.
                    if (m_process->waitForFinished(100)) {
                        m_process.reset();
                        throw OfficeError(QStringLiteral("LibreOffice 启动后没有响应就退出了"));
                    }
                } else {
                    QThread::msleep(100);
                }
            }
            return answered;
        };
        const QDeadlineTimer deadline(m_options.startTimeoutMs);
        remote = waitForOffice(deadline);
        // A new office may restart itself once, right after it came up (a changed
        // installation, a new profile); a connection made before that dies with it.
        if (m_process ? m_process->waitForFinished(1000) : (QThread::msleep(1000), false)) {
            m_process.reset();
            throw OfficeError(QStringLiteral("LibreOffice 启动后没有响应就退出了"));
        }
        if (!answers(remote))
            remote = waitForOffice(deadline);
        m_started = true;
    }

    auto session = std::make_shared<Session>();
    session->context = remote;
    session->headless = m_options.headless;
    session->desktop = Uno([&] { return css::frame::Desktop::create(remote); });
    m_session = session;
    return session;
}

ExcelAppPtr LibreOfficeSuite::AttachExcel() { return MakeExcelApp(session()); }

ExcelAppPtr LibreOfficeSuite::AttachExcelForUser() {
    m_shownForUser = 0;
    const auto s = session();
    m_shownForUser = ShowStartCentre(*s);
    return MakeExcelApp(s);
}

quint64 LibreOfficeSuite::WindowShownForUser() const { return m_shownForUser; }

WordAppPtr LibreOfficeSuite::AttachWord() { return MakeWordApp(session()); }

PowerPointAppPtr LibreOfficeSuite::AttachPowerPoint() { return MakePowerPointApp(session()); }

bool LibreOfficeSuite::HoldsFile(const QString& path) const {
    if (!alive(m_session))
        return false;
    const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    try {
        Reference<css::container::XEnumeration> all = m_session->desktop->getComponents()->createEnumeration();
        while (all->hasMoreElements()) {
            Reference<css::frame::XModel> model(all->nextElement(), UNO_QUERY);
            if (model.is() && LocalPath(model->getURL()) == wanted)
                return true;
        }
    } catch (const css::uno::Exception&) {
    }
    return false;
}

bool LibreOfficeSuite::ConvertToPdf(const QString& path, const QString& pdf) {
    if (!QFileInfo(path).isFile())
        return false;
    // A copy: the user's own open document (same URL) is never the one loaded and closed.
    QTemporaryDir work;
    const QString copy = work.filePath(QFileInfo(path).fileName());
    if (!work.isValid() || !QFile::copy(path, copy))
        return false;
    const auto model = LoadDocument(*session(), FileUrl(copy), false, "com.sun.star.document.OfficeDocument", true);
    bool stored = false;
    try {
        ExportDocumentPdf(model, pdf);
        stored = true;
    } catch (const OfficeError&) {
    }
    CloseDocument(model);
    return stored;
}

bool LibreOfficeSuite::StartedOffice() const { return m_started; }

void LibreOfficeSuite::ShutDownOwnOffice() {
    if (!m_process)
        return;
    if (alive(m_session)) {
        try {
            m_session->desktop->terminate();
        } catch (const css::uno::Exception&) {
            // The bridge goes down with the office: an answer may never come.
        }
    }
    m_session.reset();
    // Whatever has not ended by then is ended by force with its process group.
    m_process->waitForFinished(20000);
    m_process.reset();
    m_started = false;
}

} // namespace qv::office
