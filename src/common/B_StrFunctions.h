#pragma once
// Text routines shared by the tools of every subsystem: time stamps, splitting at a
// separator, random texts, the double-byte test, similarity of two texts, simplified and
// traditional Chinese, and Chinese numerals.
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace qv {

// The clock GetTimeString and GetUnixTime read. A null function restores the system clock;
// tests install a fixed one.
void SetClock(std::function<QDateTime()> clock);

// The local date and time of the clock above: the program's "now" and "today".
QDateTime ClockNow();
// The date of ClockNow. The system clock's is kept for up to a minute within its day
// (read again at midnight, or when the clock is set back): asking for the local time reads
// the time zone's file each time, dearer than drawing a month.
QDate ClockToday();

// The current local date and time as 14 digits, yyyyMMddHHmmss.
QString GetTimeString();

// Seconds since 1970-01-01 00:00:00 UTC. (The older code took local time less 8 hours,
// which is the same number on a UTC+8 machine and wrong everywhere else.)
qint32 GetUnixTime();

// Splits Text at the first occurrence of Sep. False, with Before and After untouched, when
// Text or Sep is empty. Otherwise True; Before receives the text in front of Sep and After
// the text behind it, but an empty part is not written (the caller's value stays). When
// Sep does not occur, Before stays and After receives the whole text.
bool SplitStrByFirst(const QString& Text, const QString& Sep, QString& Before, QString& After);

// Count random capital letters (Letters) or digits; "" for Count 0, one character for a
// Count below 0. Draws from Rnd().
QString GetRandomString(qint32 Count, bool Letters);

// True when a character takes two bytes in code page 936 (GBK): Chinese characters and
// full-width signs. The converter is fixed, whatever the machine's locale; a character
// GBK cannot represent counts as single-byte.
bool HasDoubleByteChar(const QString& Text);

// 1 - Levenshtein distance / length of the longer text, rounded to Digits decimals
// (halves to even); 0 when either text is empty. Case matters.
float GetSimilarity(const QString& A, const QString& B, qint16 Digits);

// Character-for-character conversion between simplified and traditional Chinese through
// OpenCC's character tables (first candidate). The result has the input's length;
// characters outside code page 936, or without a mapping, stay as they are.
QString ToSimplifiedChinese(const QString& Text);
QString ToTraditionalChinese(const QString& Text);

// Number in Chinese numerals. Style 0 uses the plain characters ("一十二"), Style 1 or -1
// the financial ones ("壹拾贰"). DigitByDigit writes each digit ("二○二四"); otherwise
// positionally with the units ten, hundred, thousand and the groups 万, 亿, 兆. A number
// above 9999999999999990 in size is converted after a message that it may be rounded.
QString SpellNumberInChinese(double Number, qint16 Style, bool DigitByDigit);

} // namespace qv
