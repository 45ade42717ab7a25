#pragma once
// The office suite through LibreOffice's UNO API. "The running instance" is a LibreOffice
// that listens on the program's named pipe of the user's profile (a local socket: nothing
// leaves the machine).
// When none answers, `soffice --accept` is started: a LibreOffice that the user already
// runs with the same profile takes the request over and starts listening, else a new one
// starts with its windows but without its start centre. The attach for the user
// (AttachExcelForUser) shows the start centre when the office shows no window, so that the
// user sees it and can open a document in it: a new office launched for it shows its own as
// it comes up (LibreOfficeOptions::putInFrontWhenShown), unless the wait for it was given up;
// the attaches for jobs leave nothing behind on the screen.
//
// Documents are closed only when the system asks for that document; a shared office that
// can show the user a window is never ended. Ended are only an office this suite started with
// a private profile, a shared one without any display (it holds nothing the user can see),
// and one a start launched that cannot take its pipe (another account took the name).
//
// The office's start (the UNO runtime's own, the connection to an office still coming up,
// a new office awaited for up to a minute) and the start centre shown for the user run on a
// thread of their own, so that a call that hangs on an office which does not answer yet
// holds no caller: the caller waits through LibreOfficeOptions::wait. A request made while a
// start runs (from inside that wait) waits for the same start. The suite's end gives up what
// still runs: its waits end, the connection being made is closed (a call that waits on it
// ends), an office of the suite's own that is still starting is ended; the user's office
// goes on starting.
#include "automation/office/OfficeSuite.h"

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace qv::office {

// The folder of the user's LibreOffice profiles, where LibreOffice itself looks for them:
// $XDG_CONFIG_HOME/libreoffice where that names a folder, else ~/.config/libreoffice; an
// absolute path.
QString UsersOfficeProfiles();
// The pipe of the program's office for the LibreOffice profiles in `profiles`: one pipe
// per profile folder ("quorvilla_office_" and a short hash of the folder's URL as the office
// names it, OfficePaths.h: the same however the path is spelled), so that a program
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
    // How long the start may take to reach an office on the pipe (a call to one that does not
    // answer is broken off then), and to wait for a launched office to answer.
    int startTimeoutMs = 60000;
    // How the caller waits while the start (or the start centre) runs on its own thread:
    // called with a test of whether that has ended, it answers true once it has, false when
    // the caller gave the wait up (the program's windows: host/OfficeAttach). The attach then
    // throws platform::WaitGivenUp; the start goes on, and a later attach takes it up. Empty:
    // the caller blocks until it has ended.
    std::function<bool(const std::function<bool()>& ended)> wait;
    // Asked inside `ended`: whether the caller has given the wait up already, though it has
    // not returned yet (the program is being left, and the farewell counts down inside the
    // wait). What the wait would show the user is given up then and there, as when it returns
    // false. Empty: a wait is given up only as it returns.
    std::function<bool()> givenUp;
    // Whether the office process `pid` can show the user a window (host/OfficeAttach: it is a
    // client of the program's X server, or cannot be ruled out as one). The attach for the
    // user never shows an office that cannot: one without any display is ended and a new one
    // started; one with its windows elsewhere is named to the user, never ended. Empty: every
    // office can.
    std::function<bool(qint64 pid)> showsForUser;
    // The user's office launched for the attach for the user (no office on the user's
    // profile yet) shows its start centre by itself as it comes up, as it does started alone,
    // when both are set (and `wait`): it opens a start centre on request only once it answers
    // on the pipe, which it does after the rest of its start, seconds later. Called on the
    // caller's thread from inside `wait`: `putInFrontWhenShown` with the launched office's
    // process group, to put the first window it shows in front for the user, and with 0 when
    // the wait was given up; `showsAWindow(group)`, then, whether it shows one already (true
    // where that cannot be told). An office given up before it showed one is ended, while the
    // start still holds it, and launched again without a window.
    // Empty: the office comes without a window, and the start centre is opened on request.
    std::function<void(qint64 group)> putInFrontWhenShown;
    std::function<bool(qint64 group)> showsAWindow;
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
    // Work for the office on a thread of its own (the start, the start centre).
    class Errand;

private:
    struct Start;
    struct OwnProcess;

    // The session, started when there is none: for the user, an office launched shows its own
    // start centre where the options allow; `ownStartCentre` tells whether the office that
    // answered did.
    std::shared_ptr<Session> session(bool forUser = false, bool* ownStartCentre = nullptr);
    // Waits for `errand` through the options' wait; WaitGivenUp when the caller gave it up.
    // Waiting for `startForUser`, its office's start centre is put in front as it shows, and
    // given up, it shows nothing.
    void await(Errand& errand, Start* startForUser = nullptr);
    // Nobody waits for the start centre of `start` any more: it does not come.
    void giveUpStartCentre(Start& start);
    // Takes over what the start made (m_start has ended).
    void takeStart();
    // The session for the user: its office can show the user a window (showsForUser), else,
    // when it has no display at all, it is ended and a new one started; OfficeError when
    // that cannot be, or when the office shows its windows elsewhere (it is never ended).
    // `ownStartCentre` tells whether the office that answered showed its own start centre.
    std::shared_ptr<Session> sessionForUser(bool* ownStartCentre);
    // Ends the office `pid` without a display that answers for `session`: asked as the user
    // would, then by force. False when it still runs.
    bool endOffice(const std::shared_ptr<Session>& session, pid_t pid);
    // Gives up the errands that still run, and waits until they have stopped (up to 10 s;
    // one that has not is left to the exit).
    void endErrands();
    // The start's own work, on its thread.
    static void runStart(Errand& errand, Start& start, const LibreOfficeOptions& options);
    static void prepareProfile(Errand& errand, const LibreOfficeOptions& options, const QString& soffice,
                               const QString& profileUrl);

    LibreOfficeOptions m_options;
    std::shared_ptr<Session> m_session;
    bool m_started = false;
    quint64 m_shownForUser = 0;
    std::unique_ptr<OwnProcess> m_process;
    // The start that runs, or has ended and was not taken over yet.
    std::shared_ptr<Start> m_start;
    // The start centres being shown.
    std::vector<std::shared_ptr<Errand>> m_errands;
};

} // namespace qv::office
