#pragma once
// An office launcher that notes each start in a file and starts nothing: the office it
// stands for never comes, so a start through it waits out its bound (or is given up).
#include <QString>
#include <QTemporaryDir>

namespace qv::test {

class NotingOfficeLauncher {
public:
    NotingOfficeLauncher();

    QString Path() const { return m_dir.filePath(QStringLiteral("soffice")); }
    // How many times it was started, once `expected` starts are noted or 5 s have passed:
    // the launcher runs detached, so its note may come after the start returned.
    int Starts(int expected) const;

private:
    QTemporaryDir m_dir;
};

} // namespace qv::test
