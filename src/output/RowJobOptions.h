#pragma once
// A file row's printer settings as the options of its own print job. The print run gives
// each job its row's settings instead of changing the user's default printer and stored
// options, so nothing of the user's needs restoring after a run.
//
// The checks of copies and custom sizes are shared with the settings panel's "写入驱动",
// so that a value the run refuses is refused there too, with the same words.
#include "platform/Spooler.h"

#include <QString>
#include <optional>

namespace qv {

// The settings of a file row: its columns 3 to 10.
struct RowSettings {
    QString duplex;      // "单面", "双面_左右翻", "双面_上下翻"; another text keeps the queue's
    QString orientation; // "横向" landscape, anything else portrait
    QString colour;      // "黑白" monochrome, anything else colour
    QString copies;      // a whole number of at least 1
    QString paper;       // a paper name ("A4", "自定义", "#" + code); "" keeps the queue's
    QString width;       // millimetres, for "自定义" (a fraction kept to the tenth)
    QString height;
    QString bin;         // a bin name; "" keeps the queue's
};

inline constexpr int MaxCopies = 32767;      // a DEVMODE's dmCopies is 16 bits
inline constexpr int MaxSizeTenths = 32767;  // and so are its paper sizes, in tenths of a mm

// Copies as a whole number from 1 to MaxCopies ("3", " 3 ", "3.0", full-width "３");
// nullopt for any other text ("2.5", "0", "two", "1e1", "").
std::optional<int> WholeCopies(const QString& text);
// A text that is a whole number written in digits, blanks around it allowed: ASCII or
// full-width digits, then at most a "." and zeros; nullopt for any other text (signs,
// exponents, fractions, a number past 64 bits).
std::optional<qint64> WholeNumberInDigits(const QString& text);
// A custom size in millimetres as tenths of a millimetre, rounded to the tenth ("100.5"
// gives 1005); nullopt for text that is no number above 0 or past MaxSizeTenths.
std::optional<int> SizeTenths(const QString& text);

// What a refused value is told with: the setting, the rule and the value refused.
QString CopiesRefusal(const QString& copies);
QString CustomSizeRefusal(const QString& width, const QString& height);

// The job options of `row` for a printer of these capabilities; nullopt where the settings
// cannot be printed, `why` (when given) then saying which and why: copies that are no
// whole number from 1, a paper or bin name that no table knows and that is no number, a
// paper or bin the printer cannot name, a custom size that is no number above 0 or outside
// the printer's custom range.
std::optional<platform::SpoolerOptions> RowJobOptions(const RowSettings& row, const platform::SpoolerCapabilities& caps,
                                                      QString* why = nullptr);

} // namespace qv
