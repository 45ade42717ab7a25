// Plotter files: pen moves (IN, SP, PU, PD, PA, PR, LT) in plotter units of 0.025 mm
// from the page's bottom-left corner, as our own writer and most cutting and drawing
// plotters write them. Instructions end at ";", a newline or the next mnemonic. Labels
// (LB) are skipped to their terminator so that their text is not read as moves; device
// escapes (ESC . … / ESC % …) and PJL lines around the HPGL body are skipped. Scaling (SC)
// is not applied: coordinates are always taken as plotter units. Drawing instructions
// this reader does not know (arcs, circles, encoded polylines) are passed over.
#include "automation/draw/formats/Readers.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

constexpr double UnitsPerMm = 40;
// HPGL/2's coordinate range, some 27 km: what lies beyond is no drawing but a damaged
// file, and infinities would reach every box and picture made of the curve.
constexpr double MaxCoordinate = 1 << 30;

// The usual carousel: 1 black, 2 red, 3 green, 4 yellow, 5 blue, 6 magenta, 7 cyan;
// higher pens repeat the seven.
QRgb penColour(int pen) {
    static constexpr std::array<QRgb, 7> table = {0xFF000000, 0xFFFF0000, 0xFF00A000, 0xFFE0C000,
                                                  0xFF0000FF, 0xFFFF00FF, 0xFF00C0C0};
    return table[size_t((pen - 1) % 7)];
}

int whole(double v) { return int(std::clamp(v, -1e6, 1e6)); }

bool isMnemonicStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Device escapes around the HPGL body: ESC . X (with parameters up to ":" for the few
// that take them), ESC % [-]digits letter, ESC E and the like. Answers where the next
// instruction starts.
qsizetype skipEscape(const QByteArray& text, qsizetype at) {
    const qsizetype n = text.size();
    ++at;
    if (at >= n) return at;
    const char kind = text[at++];
    if (kind == '.' && at < n) {
        const char cmd = text[at++];
        if (QByteArrayView("@HIMNST").contains(cmd))
            while (at < n && text[at++] != ':') {
            }
    } else if (kind == '%') {
        while (at < n && (text[at] == '-' || (text[at] >= '0' && text[at] <= '9'))) ++at;
        if (at < n) ++at;
    }
    return at;
}

class Plotter {
public:
    explicit Plotter(const QByteArray& text) : m_text(text) {}

    void run() {
        const qsizetype n = m_text.size();
        while (m_at < n) {
            const char c = m_text[m_at];
            if (c == '\x1b') {
                m_at = skipEscape(m_text, m_at);
            } else if (c == '@') { // PJL lines
                skipLine();
            } else if (isMnemonicStart(c) && m_at + 1 < n && isMnemonicStart(m_text[m_at + 1])) {
                const QByteArray name = m_text.mid(m_at, 2).toUpper();
                m_at += 2;
                if (name == "LB") skipLabel();
                else if (name == "DT") setLabelTerminator();
                else instruction(name, parameters());
            } else {
                ++m_at;
            }
        }
        flush();
    }

    struct Key {
        int pen;
        int lineType;
        bool operator<(const Key& o) const { return pen != o.pen ? pen < o.pen : lineType < o.lineType; }
    };
    // Curves in the order their pen and line type first drew.
    std::vector<std::pair<Key, QPainterPath>> drawings() const {
        std::vector<std::pair<Key, QPainterPath>> out;
        for (const Key& k : m_order) out.emplace_back(k, m_paths.at(k));
        return out;
    }

private:
    void skipLine() {
        while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
    }

    void skipLabel() {
        while (m_at < m_text.size() && m_text[m_at] != m_labelEnd) ++m_at;
        ++m_at;
    }

    void setLabelTerminator() {
        if (m_at < m_text.size() && m_text[m_at] != ';') m_labelEnd = m_text[m_at++];
        if (m_at < m_text.size() && m_text[m_at] == ';') ++m_at;
    }

    // Numbers up to the terminator; anything unreadable ends the list.
    QList<double> parameters() {
        const qsizetype n = m_text.size();
        qsizetype end = m_at;
        while (end < n) {
            const char c = m_text[end];
            if (c == ';' || c == '\n' || c == '\r' || c == '\x1b' || isMnemonicStart(c)) break;
            ++end;
        }
        QList<double> out;
        const QByteArray body = m_text.mid(m_at, end - m_at);
        m_at = end < n && m_text[end] != '\x1b' && !isMnemonicStart(m_text[end]) ? end + 1 : end;
        for (const QByteArray& part : body.simplified().replace(' ', ',').split(',')) {
            if (part.isEmpty()) continue;
            bool ok = false;
            const double v = part.toDouble(&ok);
            if (!ok) break;
            out << v;
        }
        return out;
    }

    void instruction(const QByteArray& name, const QList<double>& p) {
        if (name == "IN") {
            flush();
            m_down = false;
            m_absolute = true;
            m_pos = {};
            m_lineType = 0;
        } else if (name == "SP") {
            flush();
            m_pen = p.isEmpty() ? 0 : whole(p[0]);
        } else if (name == "LT") {
            flush();
            m_lineType = p.isEmpty() ? 0 : whole(p[0]);
        } else if (name == "PU") {
            flush();
            m_down = false;
            moves(p);
        } else if (name == "PD") {
            m_down = true;
            moves(p);
        } else if (name == "PA") {
            m_absolute = true;
            moves(p);
        } else if (name == "PR") {
            m_absolute = false;
            moves(p);
        }
    }

    void moves(const QList<double>& p) {
        for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
            const QPointF to = m_absolute ? QPointF(p[i], p[i + 1]) : m_pos + QPointF(p[i], p[i + 1]);
            if (!(std::abs(to.x()) <= MaxCoordinate && std::abs(to.y()) <= MaxCoordinate))
                throw HostError(u"绘图仪文件已损坏：笔的移动超出了绘图仪的范围"_s);
            if (m_down && m_pen > 0) {
                if (m_run.isEmpty()) m_run << m_pos;
                m_run << to;
            }
            m_pos = to;
        }
    }

    // A pen-down run ends when the pen lifts or changes.
    void flush() {
        if (m_run.size() >= 2) {
            const Key k{m_pen, m_lineType};
            auto it = m_paths.find(k);
            if (it == m_paths.end()) {
                it = m_paths.emplace(k, QPainterPath()).first;
                m_order.push_back(k);
            }
            it->second.addPolygon(m_run);
        }
        m_run.clear();
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
    char m_labelEnd = '\x03';
    QPointF m_pos;
    bool m_down = false;
    bool m_absolute = true;
    int m_pen = 1; // files that never select a pen draw with the first
    int m_lineType = 0;
    QPolygonF m_run;
    std::map<Key, QPainterPath> m_paths;
    std::vector<Key> m_order;
};

} // namespace

bool LooksLikeHpgl(const QByteArray& head) {
    static const QList<QByteArray> starts = {"IN", "SP", "PU", "PD", "PA", "PR", "DF", "SC", "IP", "LT", "VS",
                                             "PS", "BP", "PG", "RO", "WU", "PW", "CO", "NP", "FS"};
    qsizetype i = 0;
    const qsizetype n = head.size();
    // Device escapes and PJL lines may come first.
    while (i < n) {
        const char c = head[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
            ++i;
        } else if (c == '\x1b') {
            i = skipEscape(head, i);
        } else if (c == '@') {
            while (i < n && head[i] != '\n') ++i;
        } else {
            break;
        }
    }
    if (i + 2 > n) return false;
    if (!starts.contains(head.mid(i, 2).toUpper())) return false;
    if (i + 2 == n) return true;
    const char next = head[i + 2];
    if (isMnemonicStart(next)) return starts.contains(head.mid(i + 2, 2).toUpper()); // "INSP1;"
    return next == ';' || next == '-' || next == '+' || next == '.' || next == ' ' || next == ',' || next == '\r' ||
           next == '\n' || (next >= '0' && next <= '9');
}

bool IsPlotterFile(const QString& path, const QByteArray& head) {
    static const QStringList extensions = {u"plt"_s, u"hpgl"_s, u"hgl"_s, u"hpg"_s};
    return extensions.contains(QFileInfo(path).suffix().toLower()) || LooksLikeHpgl(head);
}

bool IsPlotterFile(const QString& path) {
    QFile f(path);
    return IsPlotterFile(path, f.open(QIODevice::ReadOnly) ? f.read(SniffLength) : QByteArray());
}

ShapeRange ImportHpglFile(const Layer& layer, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"无法读取%1"_s.arg(path));
    const QByteArray text = f.readAll();
    Plotter plotter(text);
    try {
        plotter.run();
    } catch (const HostError& e) {
        throw HostError(u"%1：%2"_s.arg(path, e.message()));
    }
    const auto drawings = plotter.drawings();
    if (drawings.empty()) throw HostError(u"%1中没有找到绘图仪图形"_s.arg(path));
    const Document doc = layer.Page().Document();
    const QTransform toMm = QTransform::fromScale(1 / UnitsPerMm, 1 / UnitsPerMm);
    ShapeRange out;
    for (const auto& [key, plotted] : drawings) {
        Curve c = doc.CreateCurve();
        c.slot()->set(internal::curveFromPath(toMm.map(plotted)));
        Shape s = layer.CreateCurve(c);
        s.Fill().ApplyNoFill();
        const QRgb rgb = penColour(key.pen);
        s.Outline().Color().RGBAssign(qRed(rgb), qGreen(rgb), qBlue(rgb));
        if (key.lineType != 0) s.Outline().SetDashStyle(1);
        s.SetName(u"Pen %1"_s.arg(key.pen));
        out.Add(s);
    }
    return out;
}

} // namespace qv::draw
