#pragma once
// Whose is the office's pipe. The UNO runtime puts a pipe's socket into the system's
// temporary folder, which every account can write, under a name that follows from the
// user's id and the pipe's name: another account may listen there before the user's office
// does. Its program would take the connection, the bridge's handshake and every call, and
// an office launched onto a name another account holds cannot take it and connects to that
// listener again and again. The program talks only to a pipe of the user's own and never
// launches an office onto a name another account holds: it says so instead. The same holds
// for the pipe of the profile's single instance, which every office start calls first.
#include "automation/office/OfficeError.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv::office {

// The failure of a start because a name of the office's pipes is another account's, the
// message naming the socket file and the account.
class PipeOfAnotherAccount : public OfficeError {
public:
    using OfficeError::OfficeError;
};

// The socket file of the pipe `pipeName` of this user where the UNO runtime makes it:
// OSL_PIPE_<uid>_<name> in /tmp, in /var/tmp where /tmp is not writable.
QByteArray OfficePipePath(const QString& pipeName);

// Whether an office of the user's listens on the pipe (the socket file the user's and the
// listener running as the user). Throws PipeOfAnotherAccount when the pipe's name is held by
// another account, OfficeError when by a file of the user's that is no socket: no office of
// the user's can listen there.
bool UsersOfficeListens(const QString& pipeName);

// The socket files of the single instance of the LibreOffice profile `profileUrl`
// (SingleInstancePipe.h) of this user, in both temporary folders: /tmp, /var/tmp.
QList<QByteArray> SingleInstancePaths(const QString& profileUrl);

// Whether an office of the user's runs on the profile `profileUrl`: a process of the user's
// listens on its single instance where the office looks (OfficePipePath's folder), and an
// office started with that profile hands its request over to it and ends. Throws
// PipeOfAnotherAccount, naming the socket file and the account, when in either temporary
// folder that file is another account's or its listener runs as another account: an office
// started with the profile would hang on that listener, or hand it the start's arguments.
bool UsersOfficeRunsOn(const QString& profileUrl);

// Throws as UsersOfficeRunsOn does, from the files alone (whose they are), while an office
// started with the profile comes up: its own single instance is not called.
void NoSingleInstanceOfAnotherAccount(const QString& profileUrl);

} // namespace qv::office
