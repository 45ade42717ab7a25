#pragma once
// The text a notice shows for a failure. The user reads Chinese: an automation server's
// refusal and the engines' own refusals carry Chinese texts, and those are shown as they
// are. A failure without one (a standard-library exception, an English text from a
// library) is told in a plain Chinese sentence, and its own words go to standard error so
// that the fault can still be traced.
#include <QString>

#include <exception>

namespace qv::platform {

// The Chinese text of `e`; writes what() to standard error when the user is not shown it.
// (Where a server or library explains a refusal in English, the thrower writes those words
// to standard error itself and throws the Chinese text.)
QString UserText(const std::exception& e);

// The same for the exception being handled, including ones not derived from std::exception.
// REQUIRES: called inside a catch block.
QString CurrentUserText();

// Whether `text` holds a Chinese character: the test a refusal's text passes to be shown.
bool HoldsChinese(const QString& text);

} // namespace qv::platform
