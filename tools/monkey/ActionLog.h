#pragma once
// The run's log: one line per action or event, each with the time since the run began,
// written and flushed before the action is sent, so that the last line of a run that
// died is the action it died on.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

namespace qv::monkey {

class ActionLog {
public:
    // Opens (appends to) `path`.
    explicit ActionLog(const QString& path);

    // "00:01:23.456  #   57  click   ..." ; the number counts actions.
    void Action(const QString& kind, const QString& what);
    // An event of the run (a start, an ending, windows shown or gone), also on the terminal.
    void Event(const QString& what, bool toTerminal = true);
    // A line without a time (the header), also on the terminal.
    void Plain(const QString& line, bool toTerminal = true);

    int Actions() const { return m_actions; }
    QString Elapsed() const;
    qint64 ElapsedMs() const { return m_clock.elapsed(); }
    // The last `n` lines written.
    QStringList Tail(int n) const;
    QString Path() const { return m_file.fileName(); }

private:
    void write(const QString& line);

    QFile m_file;
    QElapsedTimer m_clock;
    int m_actions = 0;
    QStringList m_tail;
};

} // namespace qv::monkey
