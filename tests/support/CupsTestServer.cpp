#include "support/CupsTestServer.h"

#include "platform/Spooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <pwd.h>
#include <unistd.h>

namespace qv::test {

namespace {

QString pt(double v) { return QString::number(v, 'f', 2); }

bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

constexpr QFileDevice::Permissions Public = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther;

// Hands the job's file to the folder the device URI names, whole or not at all.
const char* const KeepBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keep "Unknown" "Keeps every job in a folder"'
  exit 0
fi
dir="${DEVICE_URI#keep:}"
out="$dir/job-$1.pdf"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

bool isRoot() { return ::geteuid() == 0; }

void chownToLp(const QString& path) {
    if (!isRoot())
        return;
    if (const passwd* lp = ::getpwnam("lp")) {
        const group* g = ::getgrnam("lp");
        if (::chown(QFile::encodeName(path).constData(), lp->pw_uid, g ? g->gr_gid : lp->pw_gid) != 0)
            ADD_FAILURE() << "chown lp " << path.toStdString();
    }
}

CupsTestServer*& shared() {
    static CupsTestServer* server = nullptr;
    return server;
}

class StopServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { CupsTestServer::StopShared(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new StopServerEnvironment);

} // namespace

QString TestPpd(const TestPrinterModel& printer) {
    QStringList l;
    l << QStringLiteral("*PPD-Adobe: \"4.3\"") << QStringLiteral("*FormatVersion: \"4.3\"")
      << QStringLiteral("*FileVersion: \"1.0\"") << QStringLiteral("*LanguageVersion: English")
      << QStringLiteral("*LanguageEncoding: ISOLatin1") << QStringLiteral("*PCFileName: \"QVTEST.PPD\"")
      << QStringLiteral("*Manufacturer: \"Quorvilla\"") << QStringLiteral("*Product: \"(%1)\"").arg(printer.model)
      << QStringLiteral("*ModelName: \"%1\"").arg(printer.model) << QStringLiteral("*ShortNickName: \"%1\"").arg(printer.model)
      << QStringLiteral("*NickName: \"%1\"").arg(printer.model) << QStringLiteral("*PSVersion: \"(3010.000) 0\"")
      << QStringLiteral("*LanguageLevel: \"3\"")
      << QStringLiteral("*ColorDevice: %1").arg(printer.color ? u"True" : u"False")
      << QStringLiteral("*DefaultColorSpace: %1").arg(printer.color ? u"RGB" : u"Gray")
      << QStringLiteral("*FileSystem: False") << QStringLiteral("*Throughput: \"20\"")
      << QStringLiteral("*LandscapeOrientation: Plus90") << QStringLiteral("*TTRasterizer: Type42")
      << QStringLiteral("*cupsVersion: 2.4") << QStringLiteral("*cupsManualCopies: True")
      // The filters turn every document into PDF (pdftopdf applies N-up, pages, copies);
      // the backend keeps it.
      << QStringLiteral("*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"");
    const QString first = printer.papers.empty() ? QStringLiteral("A4") : printer.papers.front().name;
    for (const char* keyword : {"PageSize", "PageRegion"}) {
        const QString k = QString::fromLatin1(keyword);
        l << QStringLiteral("*OpenUI *%1: PickOne").arg(k) << QStringLiteral("*OrderDependency: 10 AnySetup *%1").arg(k)
          << QStringLiteral("*Default%1: %2").arg(k, first);
        for (const auto& p : printer.papers)
            l << QStringLiteral("*%1 %2/%2: \"<</PageSize[%3 %4]>>setpagedevice\"").arg(k, p.name, pt(p.width), pt(p.height));
        l << QStringLiteral("*CloseUI: *%1").arg(k);
    }
    l << QStringLiteral("*DefaultImageableArea: %1").arg(first);
    for (const auto& p : printer.papers)
        l << QStringLiteral("*ImageableArea %1/%1: \"12 12 %2 %3\"").arg(p.name, pt(p.width - 12), pt(p.height - 12));
    l << QStringLiteral("*DefaultPaperDimension: %1").arg(first);
    for (const auto& p : printer.papers)
        l << QStringLiteral("*PaperDimension %1/%1: \"%2 %3\"").arg(p.name, pt(p.width), pt(p.height));
    if (printer.customSizes) {
        l << QStringLiteral("*VariablePaperSize: True") << QStringLiteral("*MaxMediaWidth: \"841.89\"")
          << QStringLiteral("*MaxMediaHeight: \"1190.55\"") << QStringLiteral("*HWMargins: 12 12 12 12")
          << QStringLiteral("*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"")
          << QStringLiteral("*ParamCustomPageSize Width: 1 points 283.46 841.89")
          << QStringLiteral("*ParamCustomPageSize Height: 2 points 283.46 1190.55")
          << QStringLiteral("*ParamCustomPageSize WidthOffset: 3 points 0 0")
          << QStringLiteral("*ParamCustomPageSize HeightOffset: 4 points 0 0")
          << QStringLiteral("*ParamCustomPageSize Orientation: 5 int 0 0");
    }
    if (!printer.trays.isEmpty()) {
        l << QStringLiteral("*OpenUI *InputSlot/Media Source: PickOne")
          << QStringLiteral("*OrderDependency: 20 AnySetup *InputSlot")
          << QStringLiteral("*DefaultInputSlot: %1").arg(printer.trays.front());
        for (qsizetype i = 0; i < printer.trays.size(); ++i)
            l << QStringLiteral("*InputSlot %1/%1: \"<</MediaPosition %2>>setpagedevice\"").arg(printer.trays[i]).arg(i + 1);
        l << QStringLiteral("*CloseUI: *InputSlot");
    }
    if (printer.duplex)
        l << QStringLiteral("*OpenUI *Duplex/Two-Sided: PickOne") << QStringLiteral("*OrderDependency: 30 AnySetup *Duplex")
          << QStringLiteral("*DefaultDuplex: None") << QStringLiteral("*Duplex None/Off: \"<</Duplex false>>setpagedevice\"")
          << QStringLiteral("*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"")
          << QStringLiteral("*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"")
          << QStringLiteral("*CloseUI: *Duplex");
    if (printer.color)
        l << QStringLiteral("*OpenUI *ColorModel/Color Mode: PickOne")
          << QStringLiteral("*OrderDependency: 40 AnySetup *ColorModel") << QStringLiteral("*DefaultColorModel: RGB")
          << QStringLiteral("*ColorModel RGB/Color: \"<</ProcessColorModel /DeviceRGB>>setpagedevice\"")
          << QStringLiteral("*ColorModel Gray/Grayscale: \"<</ProcessColorModel /DeviceGray>>setpagedevice\"")
          << QStringLiteral("*CloseUI: *ColorModel");
    l << QStringLiteral("*OpenUI *Resolution/Resolution: PickOne")
      << QStringLiteral("*OrderDependency: 50 AnySetup *Resolution") << QStringLiteral("*DefaultResolution: 600dpi")
      << QStringLiteral("*Resolution 300dpi/300 dpi: \"<</HWResolution[300 300]>>setpagedevice\"")
      << QStringLiteral("*Resolution 600dpi/600 dpi: \"<</HWResolution[600 600]>>setpagedevice\"")
      << QStringLiteral("*CloseUI: *Resolution") << QStringLiteral("*DefaultFont: Courier")
      << QStringLiteral("*Font Courier: Standard \"(001.004S)\" Standard ROM");
    return l.join(u'\n') + u'\n';
}

TestPrinterModel OfficePrinterModel() {
    TestPrinterModel printer;
    printer.papers = {{QStringLiteral("A4"), 595.28, 841.89},
                   {QStringLiteral("A3"), 841.89, 1190.55},
                   {QStringLiteral("B5"), 515.91, 728.50},
                   {QStringLiteral("A4.Fullbleed"), 595.28, 841.89},
                   {QStringLiteral("185x260mm"), 524.41, 737.01}};
    printer.trays = {QStringLiteral("Upper"), QStringLiteral("Lower"), QStringLiteral("Manual"), QStringLiteral("Envelope")};
    printer.duplex = true;
    printer.color = true;
    printer.customSizes = true;
    printer.model = QStringLiteral("Quorvilla Office Printer");
    return printer;
}

TestPrinterModel MonoPrinterSpec() {
    TestPrinterModel printer;
    printer.papers = {{QStringLiteral("A4"), 595.28, 841.89}, {QStringLiteral("A5"), 419.53, 595.28}};
    printer.model = QStringLiteral("Quorvilla Mono Printer");
    return printer;
}

bool CupsTestServer::Available() {
    return QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")) && QFileInfo::exists(QStringLiteral("/usr/sbin/lpadmin")) &&
           QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf")) && isRoot();
}

CupsTestServer& CupsTestServer::Shared() {
    if (!shared()) {
        auto* server = new CupsTestServer;
        if (!server->start())
            ADD_FAILURE() << "the private CUPS server did not start";
        shared() = server;
    }
    return *shared();
}

std::unique_ptr<CupsTestServer> CupsTestServer::StartOwn() {
    std::unique_ptr<CupsTestServer> server(new CupsTestServer);
    if (!server->start())
        return nullptr;
    return server;
}

void CupsTestServer::StopShared() {
    delete shared();
    shared() = nullptr;
}

CupsTestServer::CupsTestServer() : m_dir(std::make_unique<QTemporaryDir>()) {}

CupsTestServer::~CupsTestServer() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (m_started) {
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_oldServer);
        else
            qunsetenv("CUPS_SERVER");
        if (m_hadHome)
            qputenv("HOME", m_oldHome);
        else
            qunsetenv("HOME");
        platform::SetSpooler(nullptr);
    }
}

bool CupsTestServer::start() {
    const QString root = m_dir->path();
    // Filters and the backend run as lp: every folder on the way must let it through.
    QFile::setPermissions(root, Public);
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "home", "bin", "bin/backend"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out"})
        chownToLp(root + u'/' + QString::fromLatin1(sub));
    // A server folder of our own: the system's filters and backends, and the keeping one.
    for (const char* sub : {"filter", "daemon", "driver", "notifier", "monitor", "cgi-bin"})
        if (QFileInfo::exists(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub)))
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub), root + QStringLiteral("/bin/") + QString::fromLatin1(sub));
    if (!writeFile(root + QStringLiteral("/bin/backend/keep"), KeepBackend, Public))
        return false;

    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = probe.serverPort();
    }
    m_socket = root + QStringLiteral("/cups.sock");
    m_home = root + QStringLiteral("/home");

    QByteArray files;
    if (isRoot())
        files += "User lp\nGroup lp\n";
    files += "ServerRoot " + QFile::encodeName(root) + "/etc\n"
             "ServerBin " + QFile::encodeName(root) + "/bin\n"
             "RequestRoot " + QFile::encodeName(root) + "/spool\n"
             "TempDir " + QFile::encodeName(root) + "/spool/tmp\n"
             "CacheDir " + QFile::encodeName(root) + "/cache\n"
             "StateDir " + QFile::encodeName(root) + "/state\n"
             "AccessLog " + QFile::encodeName(root) + "/log/access_log\n"
             "ErrorLog " + QFile::encodeName(root) + "/log/error_log\n"
             "PageLog " + QFile::encodeName(root) + "/log/page_log\n"
             "Printcap " + QFile::encodeName(root) + "/etc/printcap\n"
             "FileDevice No\n";
    QByteArray conf = "Listen 127.0.0.1:" + QByteArray::number(m_port) + "\n"
                      "Listen " + QFile::encodeName(m_socket) + "\n"
                      "Browsing No\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n"
                      "LogLevel warn\nMaxCopies 999\nMaxJobs 0\nPreserveJobHistory No\nJobRetryLimit 0\n"
                      "DefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    if (!writeFile(root + QStringLiteral("/etc/cups-files.conf"), files) ||
        !writeFile(root + QStringLiteral("/etc/cupsd.conf"), conf))
        return false;

    m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    m_cupsd.setStandardOutputFile(root + QStringLiteral("/log/stdout"));
    m_cupsd.setStandardErrorFile(root + QStringLiteral("/log/stderr"));
    // A test run that is killed must not leave its scheduler behind.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(20000);
    for (;;) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200))
            break;
        if (deadline.hasExpired() || m_cupsd.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }

    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_oldServer = qgetenv("CUPS_SERVER");
    m_hadHome = qEnvironmentVariableIsSet("HOME");
    m_oldHome = qgetenv("HOME");
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(m_port));
    qputenv("HOME", QFile::encodeName(m_home));
    m_started = true;
    platform::SetSpooler(nullptr);
    return true;
}

bool CupsTestServer::Admin(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")}),
            QStringList{QStringLiteral("-h"), m_socket} + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << ": "
                      << p.readAll().toStdString();
        return false;
    }
    return true;
}

QString CupsTestServer::OutputFolder(const QString& queue) const { return m_dir->path() + QStringLiteral("/out/") + queue; }

bool CupsTestServer::AddQueue(const QString& name, const QString& ppdText, bool sharedQueue) {
    const QString ppd = m_dir->path() + QStringLiteral("/") + name + QStringLiteral(".ppd");
    if (!writeFile(ppd, ppdText.toUtf8(), Public))
        return false;
    QDir().mkpath(OutputFolder(name));
    chownToLp(OutputFolder(name));
    return Admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("keep:") + OutputFolder(name), QStringLiteral("-P"), ppd, QStringLiteral("-o"),
                  QStringLiteral("printer-is-shared=") + (sharedQueue ? QStringLiteral("true") : QStringLiteral("false"))});
}

bool CupsTestServer::DeleteQueue(const QString& name) { return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

bool CupsTestServer::Pause(const QString& name) { return Admin(QStringLiteral("cupsdisable"), {name}); }

bool CupsTestServer::Resume(const QString& name) { return Admin(QStringLiteral("cupsenable"), {name}); }

void CupsTestServer::CancelAllJobs() {
    Admin(QStringLiteral("cancel"), {QStringLiteral("-a")});
    const QDeadlineTimer deadline(20000);
    for (;;) {
        bool empty = true;
        for (const QString& name : platform::spooler().Destinations())
            empty = empty && platform::spooler().JobCount(name) <= 0;
        if (empty || deadline.hasExpired())
            return;
        QThread::msleep(50);
    }
}

QString CupsTestServer::WaitForOutput(const QString& queue, int jobId, int timeoutMs) const {
    const QString path = OutputFolder(queue) + QStringLiteral("/job-%1.pdf").arg(jobId);
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
    return path;
}

void CupsTestServer::ForgetUserOptions() const { QFile::remove(m_home + QStringLiteral("/.cups/lpoptions")); }

} // namespace qv::test
