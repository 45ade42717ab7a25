#pragma once
// A file row's printer settings as the options of its own print job. The print run gives
// each job its row's settings instead of changing the user's default printer and stored
// options, so nothing of the user's needs restoring after a run.
#include "platform/Spooler.h"

#include <QString>
#include <optional>

namespace qv {

// The settings of a file row: its columns 3 to 10.
struct RowSettings {
    QString duplex;      // "单面", "双面_左右翻", "双面_上下翻"; another text keeps the queue's
    QString orientation; // "横向" landscape, anything else portrait
    QString colour;      // "黑白" monochrome, anything else colour
    QString copies;      // a whole number (a fraction is rounded)
    QString paper;       // a paper name ("A4", "自定义", "#" + code); "" keeps the queue's
    QString width;       // millimetres, for "自定义"
    QString height;
    QString bin;         // a bin name; "" keeps the queue's
};

// The job options of `row` for a printer of these capabilities; nullopt where the driver
// write failed: copies that are no number or below 1, a paper or bin name that no table
// knows and that is no number, a paper or bin the printer cannot name, a custom size that
// is no number or outside the printer's custom range.
std::optional<platform::SpoolerOptions> RowJobOptions(const RowSettings& row, const platform::SpoolerCapabilities& caps);

} // namespace qv
