#include "ActionLog.h"

#include <cstdio>

namespace qv::monkey {

ActionLog::ActionLog(const QString& path) : m_file(path) {
    m_file.open(QIODevice::Append | QIODevice::Text);
    m_clock.start();
}

QString ActionLog::Elapsed() const {
    const qint64 ms = m_clock.elapsed();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

void ActionLog::write(const QString& line) {
    m_file.write(line.toUtf8() + '\n');
    m_file.flush();
    m_tail << line;
    if (m_tail.size() > 400)
        m_tail.removeFirst();
}

void ActionLog::Action(const QString& kind, const QString& what) {
    ++m_actions;
    write(QStringLiteral("%1  #%2  %3 %4").arg(Elapsed()).arg(m_actions, 5).arg(kind, -7).arg(what));
}

void ActionLog::Event(const QString& what, bool toTerminal) {
    const QString line = QStringLiteral("%1  ==  %2").arg(Elapsed(), what);
    write(line);
    if (toTerminal) {
        std::fprintf(stdout, "%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
}

void ActionLog::Plain(const QString& line, bool toTerminal) {
    write(line);
    if (toTerminal) {
        std::fprintf(stdout, "%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
}

QStringList ActionLog::Tail(int n) const { return m_tail.mid(std::max<qsizetype>(0, m_tail.size() - n)); }

} // namespace qv::monkey
