#pragma once
// What the user is told when the start could not make, write or bring in the user's data
// (common/ShippedSettings): what went wrong, what is kept and what is not. Until now only
// standard error heard of it, while hot keys were missing and new plans silently not kept.
#include "common/ShippedSettings.h"

#include <QString>

namespace qv {

// The message, in Chinese; "" when the start was whole.
QString UserDataNotice(const ShippedSettingsResult& prepared);

// Writes the problem to standard error at once and shows the message once, in a message
// box (platform::ui()) when the event loop runs: after the start has shown the icon bar,
// so that the box lies in front of it. Nothing when the start was whole.
// REQUIRES: a QCoreApplication.
void TellUserDataProblem(const ShippedSettingsResult& prepared);

} // namespace qv
