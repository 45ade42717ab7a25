#include "RandomActions.h"

#include <QRegularExpression>
#include <array>

namespace qv::monkey {

namespace {

const QRect kScreen(0, 0, 1366, 768);

struct NamedKey {
    const char* name;
    std::vector<xcb_keysym_t> keys;
    int weight;
};

const std::vector<NamedKey>& keyChoices() {
    static const std::vector<NamedKey> keys{
        {"Enter", {0xff0d}, 25},       {"Escape", {0xff1b}, 20},     {"Tab", {0xff09}, 20},
        {"Shift+Tab", {0xffe1, 0xff09}, 5}, {"Backspace", {0xff08}, 8}, {"Delete", {0xffff}, 5},
        {"space", {0x0020}, 7},        {"Up", {0xff52}, 3},          {"Down", {0xff54}, 3},
        {"Left", {0xff51}, 2},         {"Right", {0xff53}, 2}};
    return keys;
}

// What a user types into the program's boxes: numbers of every shape the boxes meet
// (empty-looking, negative, decimal, huge), plain words, Chinese names and texts.
const std::array<const char16_t*, 22> kNumbers{u"0", u"1", u"2", u"5", u"10", u"-1", u"0.5", u"1.5", u"3.14", u"100",
                                               u"99999", u"1e9", u"007", u"12", u"80", u"20", u"-0", u"2147483648",
                                               u"0.001", u"4", u"300", u"."};
const std::array<const char16_t*, 14> kWords{u"abc", u"Hello", u"x", u"A1", u"test", u"*.png", u"a b", u"%",
                                             u"C:\\temp", u"..", u"Q", u"${1}", u"[0-9]+", u"(.*)"};
const std::array<const char16_t*, 14> kChinese{u"测试", u"中文", u"你好世界", u"名片", u"红色", u"第1页", u"表格",
                                               u"二维码", u"张三", u"￥100", u"正则", u"图层", u"，。", u"黑体"};

QString pick(std::mt19937_64& rng, const auto& pool) {
    return QString::fromUtf16(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)]);
}

QPoint pointIn(std::mt19937_64& rng, const QRect& r) {
    return {std::uniform_int_distribution<int>(r.left(), r.right())(rng),
            std::uniform_int_distribution<int>(r.top(), r.bottom())(rng)};
}

QString where(const QPoint& p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

} // namespace

bool IsHostWindow(const QString& caption) {
    static const QRegularExpression host(QStringLiteral("(^| - )CorelDRAW (X[4-8]|20\\d\\d)$"));
    return host.match(caption).hasMatch();
}

RandomActions::RandomActions(e2e::XDisplay& x, ActionLog& log, quint64 seed) : m_x(x), m_log(log), m_rng(seed) {}

void RandomActions::SetProgram(uint32_t pid) {
    if (pid != m_pid)
        m_farewell = false;
    m_pid = pid;
}

QString RandomActions::describe(const ShownWindow& w) const {
    QString name = w.name.isEmpty() ? QStringLiteral("(no caption)") : w.name;
    if (w.pid != m_pid)
        name += QStringLiteral(" [other program %1, pid %2]").arg(m_x.windowClass(w.id)).arg(w.pid);
    return QStringLiteral("\"%1\"").arg(name);
}

std::vector<ShownWindow> RandomActions::windows() {
    std::vector<ShownWindow> all;
    QMap<xcb_window_t, QString> now;
    for (xcb_window_t id : m_x.stacking()) {
        if (m_x.hasState(id, "_NET_WM_STATE_HIDDEN"))
            continue;
        ShownWindow w{id, m_x.name(id), m_x.geometry(id), m_x.pid(id)};
        if (w.area.isEmpty())
            continue;
        all.push_back(w);
        now.insert(id, describe(w));
        m_farewell = m_farewell || (w.pid == m_pid && w.name == QStringLiteral("感谢您对Trelvan软件的支持！"));
    }
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!m_seen.contains(it.key()))
            m_log.Event(QStringLiteral("shown  %1").arg(it.value()), false);
    for (auto it = m_seen.begin(); it != m_seen.end(); ++it)
        if (!now.contains(it.key()))
            m_log.Event(QStringLiteral("gone   %1").arg(it.value()), false);
    m_seen = now;
    return all;
}

std::vector<ShownWindow> RandomActions::ProgramWindows() {
    std::vector<ShownWindow> ours;
    for (const ShownWindow& w : windows())
        if (w.pid == m_pid)
            ours.push_back(w);
    return ours;
}

void RandomActions::Step() {
    const std::vector<ShownWindow> all = windows();
    std::vector<ShownWindow> ours;
    for (const ShownWindow& w : all)
        if (w.pid == m_pid && w.area.intersects(kScreen))
            ours.push_back(w);
    const int r = below(100);
    // With every window hidden (hot key 0) only the keyboard reaches the program: hot keys
    // mostly, the tools' own and hot key 1 among them, so that windows shown again by their
    // own hot key and windows closed while hidden meet the next hot key 0 and hot key 3.
    if (ours.empty())
        return r < 70 && HasHotKeys() ? hotKey(true) : key();
    if (r < 20 && HasHotKeys())
        return hotKey();
    if (r < 56)
        return click(all, ours);
    if (r < 72)
        return key();
    if (r < 84)
        return text();
    if (r < 92)
        return close(ours);
    return drag(all, ours);
}

void RandomActions::PauseBetween() { e2e::Pause(150 + below(550)); }

void RandomActions::hotKey(bool restHidden) {
    const HotKeyRow* row = &m_hotKeys[std::size_t(below(int(m_hotKeys.size())))];
    // Everything hidden: hot key 1 one time in four.
    if (restHidden && below(4) == 0)
        for (const HotKeyRow& closeAll : m_hotKeys)
            if (closeAll.id == 1)
                row = &closeAll;
    // Leaving the program (hot key 3) ends what the run tests: a quarter as often.
    if (row->id == 3 && below(4) != 0)
        row = &m_hotKeys[std::size_t(below(int(m_hotKeys.size())))];
    m_counts[QStringLiteral("hotkey")]++;
    m_log.Action(QStringLiteral("hotkey"),
                 QStringLiteral("%1 %2 (%3)").arg(row->id).arg(row->combination, row->description));
    m_x.keys(row->keys);
}

void RandomActions::click(const std::vector<ShownWindow>& all, const std::vector<ShownWindow>& ours) {
    const ShownWindow& target = below(10) < 4 ? ours.back() : ours[std::size_t(below(int(ours.size())))];
    const QPoint p = pointIn(m_rng, target.area & kScreen);
    const bool twice = below(10) == 0;
    // The window at that point, from the top: another program's window may lie over ours.
    QString raised;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!it->area.contains(p))
            continue;
        if (it->pid != m_pid) {
            raised = QStringLiteral(" (raised over %1)").arg(describe(*it));
            m_x.activate(target.id);
            e2e::Pause(300);
        }
        break;
    }
    m_counts[QStringLiteral("click")]++;
    m_log.Action(twice ? QStringLiteral("dblclk") : QStringLiteral("click"),
                 QStringLiteral("%1 in %2%3").arg(where(p), describe(target), raised));
    twice ? m_x.doubleClick(p) : m_x.click(p);
}

void RandomActions::key() {
    int total = 0;
    for (const NamedKey& k : keyChoices())
        total += k.weight;
    int n = below(total);
    for (const NamedKey& k : keyChoices()) {
        if ((n -= k.weight) >= 0)
            continue;
        m_counts[QStringLiteral("key")]++;
        const xcb_window_t focus = m_x.active();
        m_log.Action(QStringLiteral("key"),
                     QStringLiteral("%1 to \"%2\"").arg(QString::fromLatin1(k.name), focus ? m_x.name(focus) : QString()));
        m_x.keys(k.keys);
        return;
    }
}

void RandomActions::text() {
    const int kind = below(10);
    QString t = kind < 4 ? pick(m_rng, kNumbers) : kind < 7 ? pick(m_rng, kWords) : pick(m_rng, kChinese);
    if (below(5) == 0)
        t += pick(m_rng, kNumbers);
    m_counts[QStringLiteral("text")]++;
    const xcb_window_t focus = m_x.active();
    m_log.Action(QStringLiteral("text"),
                 QStringLiteral("\"%1\" to \"%2\"").arg(t, focus ? m_x.name(focus) : QString()));
    m_x.type(t);
}

void RandomActions::close(const std::vector<ShownWindow>& ours) {
    const ShownWindow* target = &ours[std::size_t(below(int(ours.size())))];
    // Closing the host throws away the sample document the other actions work on.
    if (IsHostWindow(target->name) && below(5) != 0) {
        std::vector<const ShownWindow*> others;
        for (const ShownWindow& w : ours)
            if (!IsHostWindow(w.name))
                others.push_back(&w);
        if (!others.empty())
            target = others[std::size_t(below(int(others.size())))];
    }
    const bool byManager = below(2) == 0;
    m_counts[QStringLiteral("close")]++;
    m_log.Action(QStringLiteral("close"), QStringLiteral("%1 %2").arg(describe(*target),
                                                                       byManager ? QStringLiteral("by the window manager")
                                                                                 : QStringLiteral("by WM_DELETE_WINDOW")));
    byManager ? m_x.requestClose(target->id) : m_x.deleteWindow(target->id);
}

void RandomActions::drag(const std::vector<ShownWindow>& all, const std::vector<ShownWindow>& ours) {
    const ShownWindow* host = nullptr;
    for (const ShownWindow& w : ours)
        if (IsHostWindow(w.name))
            host = &w;
    if (!host)
        return click(all, ours);
    const QRect area = host->area & kScreen;
    const QPoint from = pointIn(m_rng, area);
    const QPoint to = pointIn(m_rng, area);
    m_counts[QStringLiteral("drag")]++;
    m_log.Action(QStringLiteral("drag"), QStringLiteral("%1 to %2 in %3").arg(where(from), where(to), describe(*host)));
    m_x.drag(from, to);
}

} // namespace qv::monkey
