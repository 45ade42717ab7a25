#pragma once
// The program's binary laid out in a temporary folder as the build lays it out (the
// program and the shipped settings database beside it), started with a home and a data
// folder of the test's own: the user's data folder it makes there is never the machine's.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace qv::e2e {

class ProgramCopy {
public:
    // Copies the program and its shipped database; "" or what went wrong.
    QString Lay(const QString& program, const QString& shippedDatabase);

    QString Program() const { return m_dir.filePath(QStringLiteral("bin/Quorvilla")); }
    QString ShippedDatabase() const { return m_dir.filePath(QStringLiteral("bin/Quorvilla.db")); }
    // The home the program is started with.
    QString Home() const { return m_dir.filePath(QStringLiteral("home")); }
    // The settings database the program keeps for the user.
    QString UserDatabase() const { return m_dir.filePath(QStringLiteral("data/Quorvilla/Quorvilla.db")); }
    // The system's environment with the copy's home and data folder, on X11.
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir m_dir;
};

// Ends a started program: asked first, killed when it does not end within 3 seconds.
inline void StopProgram(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

} // namespace qv::e2e
