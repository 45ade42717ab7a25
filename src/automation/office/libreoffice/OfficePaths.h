#pragma once
// Paths as LibreOffice names them. The office makes a file URL of a path with its own
// runtime (osl): it reads the path's bytes in the text encoding of the locale (Latin-1 in the
// C locale, so that each byte of a name in UTF-8 becomes a character of its own), encodes
// another set of characters than Qt does (`[ ] ; { }` among them), and names a profile after
// the folder as it really is, its symbolic links resolved (a home reached through a link, as
// on desktops whose /home is one). The program asks the same runtime, in the same locale:
// the names it works out are the office's own, whatever the spelling of the path.
#include <QString>

namespace qv::office {

// The installation whose runtime the program loads and whose office it starts.
inline constexpr char kOfficeProgramFolder[] = "/usr/lib/libreoffice/program";

// The file URL of the path `path` (made absolute) as the office writes it, its links kept:
// the URL a document is loaded or stored by. "" when it cannot be made.
QString OfficeFileUrl(const QString& path);
// The path of a file URL the office gave; "" for a URL that is no local file.
QString OfficeLocalPath(const QString& url);

// The URL the office names the profile `installation` by (a folder's path, or a file URL as
// -env:UserInstallation gives it): as it reads its user installation, made absolute against
// the working folder with every link resolved, an existing folder's without a final slash.
// Given as -env:UserInstallation, it is the profile the office takes, in any locale; its
// single instance is named after it (SingleInstancePipe.h). "" when it cannot be made.
QString OfficeProfileUrl(const QString& installation);
// The URL of the profile an office started without -env:UserInstallation takes: the
// installation's bootstraprc's UserInstallation ($SYSUSERCONFIG/libreoffice/4, the
// configuration folder as the office finds it: $XDG_CONFIG_HOME where that names something,
// else ~/.config, which it makes), worked out as above.
QString UsersOfficeProfileUrl();

} // namespace qv::office
