#pragma once
// The user's stored printer options, kept where CUPS's own tools keep them
// ($HOME/.cups/lpoptions): one line per destination, "Dest name[/instance] opt=value ...",
// the user's default destination written "Default" instead of "Dest". Read by lp, lpr and
// every CUPS client, so what the system stores here applies to the user's other programs
// too, and to nobody else's.
#include "platform/Spooler.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv::platform {

struct LpOptionsEntry {
    QString name; // "name" or "name/instance"
    bool isDefault = false;
    SpoolerOptions options;
};

using LpOptionsFile = std::vector<LpOptionsEntry>;

// The user's file: $HOME/.cups/lpoptions.
QString UserLpOptionsPath();

// The entries of `path` in file order; an empty list when the file does not exist;
// nullopt when it exists but cannot be read.
std::optional<LpOptionsFile> ReadLpOptions(const QString& path);
// Writes the entries (the folder made when missing; atomic). False on failure.
bool WriteLpOptions(const QString& path, const LpOptionsFile& entries);

// One line's options ("copies=2 media='A4 Plain'") and back; values with spaces, quotes
// or backslashes are quoted.
SpoolerOptions ParseOptionText(const QString& text);
QString OptionText(const SpoolerOptions& options);

// The entry named `name` (compared without case, as CUPS does), or null.
LpOptionsEntry* FindLpEntry(LpOptionsFile& entries, const QString& name);

} // namespace qv::platform
