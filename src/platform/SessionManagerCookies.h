#pragma once
// The session manager's cookies where libICE looks for them when the program connects to the
// held socket file (SessionManagerSocket).
//
// A desktop's session manager (xfce4-session, xsm, GNOME's and KDE's) lets a client in only
// with the MIT-MAGIC-COOKIE-1 it made for the listener the client reached, one per listener
// and protocol (ICE, XSMP), and files them in the user's ICE authority file (ICEAUTHORITY,
// else ~/.ICEauthority) under that listener's network id. libICE on the client's side looks
// the cookie up by the network id it connected with, which for the program is the held file's
// own name (unix/host:/proc/<pid>/fd/<n>): under it no manager files anything, and without a
// cookie every real manager refuses the program.
//
// So for the moment of the connection the cookies filed under the ids of the held file's
// listener are filed again, in that same file, under the held file's id, and taken out once
// libICE has its answer. Why there and not in a file of the program's own named by
// ICEAUTHORITY for that moment: libICE reads the variable at each look-up, and changing the
// environment while the program's other threads read it is not safe (setenv may move the
// environment under a getenv), and the programs started meanwhile (the office) would inherit
// a file that is gone by the time they join the session. The user's authority file is changed
// as the managers and iceauth change it: under libICE's lock, written whole to a new file and
// put in place in one rename, so that a reader sees the old entries or the new, never half.
//
// The cookie stays where it was: only a file owned by the user, a plain file (no link) that no
// other account may read or write, is read and written; a file shared with another account
// is left alone (the connection then goes without a cookie and the manager refuses it). The
// entries are the abstract name's listener's never: its cookie would be refused on the file.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace qv::platform {

class SessionManagerCookies {
public:
    // Files, in the ICE authority file libICE reads (IceAuthFileName), a copy of the entries
    // filed under the first of `listenerIds` that has any, under `connectionId`; an entry left
    // under `connectionId` before (a program ended meanwhile) is replaced. Nothing when the file
    // has no entry for these ids, or is not the user's alone. Holds the calling thread while
    // another program holds the file's lock (20 s at most).
    SessionManagerCookies(const QByteArrayList& listenerIds, const QByteArray& connectionId);
    // Takes the entries filed under `connectionId` out again.
    ~SessionManagerCookies();
    SessionManagerCookies(const SessionManagerCookies&) = delete;
    SessionManagerCookies& operator=(const SessionManagerCookies&) = delete;

    // How many entries were filed under the connection's id.
    int filed() const { return m_filed; }
    // Why none could be filed, for the error output; "" when there was nothing to file, or it
    // was filed.
    QString problem() const { return m_problem; }

private:
    QByteArray m_connectionId;
    int m_filed = 0;
    QString m_problem;
};

} // namespace qv::platform
