#pragma once
// The office suite through LibreOffice's UNO API. "The running instance" is a LibreOffice
// that listens on the program's named pipe of the user's profile (a local socket: nothing
// leaves the machine).
// When none answers, `soffice --accept` is started: a LibreOffice that the user already
// runs with the same profile takes the request over and starts listening, else a new one
// starts with its windows but without its start centre. The attach for the user
// (AttachExcelForUser) shows the start centre when the office shows no window, so that the
// user sees it and can open a document in it; the attaches for jobs leave nothing behind on
// the screen.
//
// Documents are closed only when the system asks for that document; a shared office is
// never ended. Only an office this suite started with a private profile may be shut down.
#include "automation/office/OfficeSuite.h"

#include <QString>
#include <memory>

namespace qv::office {

// The folder of the user's LibreOffice profiles, where LibreOffice itself looks for them:
// $XDG_CONFIG_HOME/libreoffice, else ~/.config/libreoffice; an absolute path.
QString UsersOfficeProfiles();
// The pipe of the program's office for the LibreOffice profiles in `profiles`: one pipe
// per profile folder ("quorvilla_office_" and a short hash of the path), so that a program
// run with a home of its own (a test run's) never meets the office of the user's program,
// nor the other way round. Short enough for the socket's path (/tmp/OSL_PIPE_<uid>_<name>).
QString OfficePipeFor(const QString& profiles);
// The pipe of the program's office for this user: OfficePipeFor(UsersOfficeProfiles()).
QString UsersOfficePipe();

struct LibreOfficeOptions {
    // The name of the pipe the office listens on.
    QString pipeName = UsersOfficePipe();
    // The office program; "" looks for soffice in LibreOffice's folder, then on PATH.
    QString sofficePath;
    // Without windows (tests, servers). Every document is then loaded hidden: a headless
    // office does not take visible spreadsheet documents.
    bool headless = false;
    // A profile folder of our own; "" uses the user's profile, so that a running
    // LibreOffice of the user is the one attached.
    QString profileDir;
    // How long to wait for a started office to answer on the pipe.
    int startTimeoutMs = 60000;
};

class LibreOfficeSuite : public OfficeSuite {
public:
    explicit LibreOfficeSuite(LibreOfficeOptions options = {});
    ~LibreOfficeSuite() override;

    ExcelAppPtr AttachExcel() override;
    ExcelAppPtr AttachExcelForUser() override;
    quint64 WindowShownForUser() const override;
    WordAppPtr AttachWord() override;
    PowerPointAppPtr AttachPowerPoint() override;
    bool HoldsFile(const QString& path) const override;
    bool ConvertToPdf(const QString& path, const QString& pdf) override;

    // Whether the last attach had to start an office (none answered on the pipe).
    bool StartedOffice() const;
    // Ends the office when this suite started it with a private profile (never a user's
    // office); waits for it to go, bounded. Attaching afterwards starts a new one.
    void ShutDownOwnOffice();
    // Kills every office a suite of this program started and has not ended yet. Only
    // kill() is called, so that a handler of a fatal signal (or a sanitizer's last call)
    // can make sure no office outlives a program that dies without its destructors.
    static void KillOwnOffices() noexcept;

    struct Session;

private:
    std::shared_ptr<Session> session();
    void prepareProfile(const QString& soffice);

    LibreOfficeOptions m_options;
    std::shared_ptr<Session> m_session;
    bool m_started = false;
    quint64 m_shownForUser = 0;
    struct OwnProcess;
    std::unique_ptr<OwnProcess> m_process;
};

} // namespace qv::office
