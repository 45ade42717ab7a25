#pragma once
// The like-patterns of the system's name filters: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" one of a set, "[!abc]" one outside it.
// Everything else stands for itself.
#include <QRegularExpression>
#include <QString>

namespace qv {

// A regular expression that matches exactly the texts `pattern` matches, without regard to
// case unless `caseSensitive`. An unclosed "[" stands for itself.
QRegularExpression LikeToRegularExpression(const QString& pattern, bool caseSensitive = false);

// True when the whole of `text` matches `pattern` (case-insensitive).
bool IsLike(const QString& text, const QString& pattern);

} // namespace qv
