#include "automation/imaging/GimpEditor.h"

#include "automation/imaging/PortOwners.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <algorithm>

namespace qv::imaging {

std::vector<long long> IntegersOf(const QString& Answer) {
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    std::vector<long long> out;
    for (auto it = number.globalMatch(Answer); it.hasNext();)
        out.push_back(it.next().captured().toLongLong());
    return out;
}

namespace {
// The ids of an "(n #(ids))" answer.
std::vector<int> IdsOf(const QString& answer) {
    const std::vector<long long> all = IntegersOf(answer);
    std::vector<int> ids;
    for (size_t i = 1; i < all.size(); ++i)
        ids.push_back(int(all[i]));
    return ids;
}
int FirstIntegerOf(const QString& answer) {
    const std::vector<long long> all = IntegersOf(answer);
    if (all.empty())
        throw AutomationError(QStringLiteral("图像编辑程序的应答无法识别：") + answer);
    return int(all.front());
}
} // namespace

std::vector<int> GimpEditor::Documents() {
    std::vector<int> ids = IdsOf(m_client.Run(QStringLiteral("(gimp-image-list)")));
    std::sort(ids.begin(), ids.end()); // ids grow with each new image: newest last
    return ids;
}

std::vector<int> GimpEditor::ArtLayers(int Document) {
    return IdsOf(m_client.Run(QStringLiteral("(gimp-image-get-layers %1)").arg(Document)));
}

int GimpEditor::Kind(int Layer) {
    if (FirstIntegerOf(m_client.Run(QStringLiteral("(car (gimp-item-is-text-layer %1))").arg(Layer))) != 0)
        return KindText;
    if (FirstIntegerOf(m_client.Run(QStringLiteral("(car (gimp-item-is-group %1))").arg(Layer))) != 0)
        return KindGroup;
    return KindPixels;
}

bool GimpEditor::Visible(int Layer) {
    return FirstIntegerOf(m_client.Run(QStringLiteral("(car (gimp-item-get-visible %1))").arg(Layer))) != 0;
}

QString GimpEditor::TextContents(int Layer) {
    // The server's answer carries its length in 16 bits and a longer one arrives cut, so
    // the text comes in pieces of at most 8,000 characters (a code takes at most 8 bytes
    // with its space), and a piece that comes back short fails rather than being taken
    // (and later written back) as the text.
    const QString textOf = QStringLiteral("(car (gimp-text-layer-get-text %1))").arg(Layer);
    const int length = FirstIntegerOf(m_client.Run(QStringLiteral("(string-length %1)").arg(textOf)));
    constexpr int kPiece = 8000;
    QString text;
    text.reserve(length);
    for (int from = 0; from < length; from += kPiece) {
        const int to = std::min(length, from + kPiece);
        const std::vector<long long> codes = IntegersOf(m_client.Run(
            QStringLiteral("(map char->integer (string->list (substring %1 %2 %3)))").arg(textOf).arg(from).arg(to)));
        if (codes.size() != size_t(to - from))
            throw AutomationError(QStringLiteral("图层%1的文本没有完整取回").arg(Layer));
        for (const long long code : codes) {
            const char32_t c = char32_t(code);
            text += QString::fromUcs4(&c, 1);
        }
    }
    return text;
}

void GimpEditor::SetTextContents(int Layer, const QString& Text) {
    m_client.Run(QStringLiteral("(gimp-text-layer-set-text %1 %2)").arg(Layer).arg(ScriptFuClient::SchemeString(Text)));
}

double FirstNumberOf(const QString& Answer) {
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d*)?([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(Answer);
    if (!m.hasMatch())
        throw AutomationError(QStringLiteral("图像编辑程序的应答无法识别：") + Answer);
    return m.captured().toDouble();
}

namespace {
// A Scheme string expression's value as character codes: no Scheme string is parsed.
QString StringByCodes(const ScriptFuClient& client, const QString& expression) {
    QString text;
    for (const long long code :
         IntegersOf(client.Run(QStringLiteral("(map char->integer (string->list %1))").arg(expression)))) {
        const char32_t c = char32_t(code);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}
} // namespace

int GimpEditor::Open(const QString& File) {
    const QString name = ScriptFuClient::SchemeString(File);
    const int image = FirstIntegerOf(
        m_client.Run(QStringLiteral("(car (gimp-file-load RUN-NONINTERACTIVE %1 %1))").arg(name)));
    try {
        m_client.Run(QStringLiteral("(gimp-display-new %1)").arg(image));
    } catch (const AutomationError&) {
        // gimp-console has no displays; the image is open and scriptable without one.
    }
    return image;
}

QString GimpEditor::LayerName(int Layer) {
    return StringByCodes(m_client, QStringLiteral("(car (gimp-item-get-name %1))").arg(Layer));
}

bool GimpEditor::AllLocked(int Layer) {
    const std::vector<long long> locks = IntegersOf(m_client.Run(
        QStringLiteral("(list (car (gimp-item-get-lock-content %1)) (car (gimp-item-get-lock-position %1)) "
                       "(car (gimp-layer-get-lock-alpha %1)))")
            .arg(Layer)));
    if (locks.size() != 3)
        throw AutomationError(QStringLiteral("图层%1的锁定状态没有完整取回").arg(Layer));
    return locks[0] != 0 && locks[1] != 0 && locks[2] != 0;
}

void GimpEditor::SetAllLocked(int Layer, bool Locked) {
    const int on = Locked ? 1 : 0;
    m_client.Run(QStringLiteral("(begin (gimp-item-set-lock-content %1 %2) (gimp-item-set-lock-position %1 %2) "
                                "(gimp-layer-set-lock-alpha %1 %2))")
                     .arg(Layer)
                     .arg(on));
}

double GimpEditor::Opacity(int Layer) {
    return FirstNumberOf(m_client.Run(QStringLiteral("(gimp-layer-get-opacity %1)").arg(Layer)));
}

void GimpEditor::SetOpacity(int Layer, double Opacity) {
    m_client.Run(QStringLiteral("(gimp-layer-set-opacity %1 %2)").arg(Layer).arg(Opacity, 0, 'f', 3));
}

void GimpEditor::SetVisible(int Layer, bool Visible) {
    m_client.Run(QStringLiteral("(gimp-item-set-visible %1 %2)").arg(Layer).arg(Visible ? 1 : 0));
}

bool GimpEditor::StillThere() { return m_client.Answers(); }

namespace {

// The GIMP this program started last: its port, its process, and until when its start is
// waited for.
struct OwnStart {
    quint16 port = 0;
    qint64 pid = 0;
    QDeadlineTimer until;
};
OwnStart& ownStart() {
    static OwnStart start;
    return start;
}

// The process runs: it is there and has not ended (an ended one nobody waited for stays a
// zombie until its new parent reaps it, which not every system's first process does).
bool runs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')'); // the name in brackets may hold anything
    const char state = end >= 0 && end + 2 < text.size() ? text.at(end + 2) : 'X';
    return state != 'Z' && state != 'X';
}

// A GIMP this program started is still coming up: its process runs, its server does not
// listen yet, and the time given to it has not passed.
bool startUnderWay() {
    const OwnStart& s = ownStart();
    return s.pid > 0 && !s.until.hasExpired() && runs(s.pid) && !ListenedOnlyByUser(s.port);
}

// A loopback port nobody listens on now.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw AutomationError(QStringLiteral("没有可供 GIMP 使用的本机端口"));
    return probe.serverPort();
}

// The user's server on the port, when one answers there.
std::unique_ptr<Application> usersServerOn(quint16 port) {
    if (port == 0 || !ListenedOnlyByUser(port))
        return nullptr;
    auto editor = std::make_unique<GimpEditor>(port);
    if (!editor->Client().Answers())
        return nullptr;
    return editor;
}

} // namespace

void UseGimpEditor() {
    Connector& c = EditorConnector();
    c.Running = []() -> std::unique_ptr<Application> {
        if (auto own = usersServerOn(ownStart().port))
            return own;
        return usersServerOn(GimpScriptFuPort);
    };
    c.Start = [] {
        // One start at a time: a GIMP asked for again while the last one comes up, or once
        // it serves, is the same GIMP.
        if (startUnderWay() || EditorConnector().Running())
            return;
        // A port another account (or a server of the user's that does not answer) holds
        // is left to it: the program's GIMP serves on a free one.
        const quint16 port = Listened(GimpScriptFuPort) ? freePort() : GimpScriptFuPort;
        qint64 pid = 0;
        if (!QProcess::startDetached(GimpProgram,
                                     {QStringLiteral("-b"),
                                      QStringLiteral("(plug-in-script-fu-server 1 \"127.0.0.1\" %1 \"\")").arg(port)},
                                     QString(), &pid))
            throw AutomationError(QStringLiteral("无法启动 GIMP：") + GimpProgram);
        ownStart() = OwnStart{port, pid, QDeadlineTimer(GimpStartTimeoutMs)};
    };
}

} // namespace qv::imaging
