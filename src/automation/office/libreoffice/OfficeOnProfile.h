#pragma once
// Whether a LibreOffice already runs on the user's profile. Every office listens on a pipe of
// its profile's own (its single instance, OSL_PIPE_<uid>_SingleOfficeIPC_<hash of the
// profile>), and an soffice started on that profile hands its command line over to the office
// that listens there and ends.
#include <QString>

namespace qv::office {

// Whether something listens on the single-instance pipe of the LibreOffice profiles in
// `profiles` (UsersOfficeProfiles()): an office runs on that profile, whoever listens. Looked
// up in the system's table of local sockets: nothing is sent to it.
bool OfficeRunsOnProfile(const QString& profiles);

} // namespace qv::office
