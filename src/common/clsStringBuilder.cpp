/*
 * Keeps m_capacity as the size reserved in m_content; growFor raises it in whole chunks before
 * each append or insert, HeapMinimize lowers it and Clear resets it.
 */
#include "common/clsStringBuilder.h"

#include <stdexcept>

namespace qv {

namespace {
[[noreturn]] void subscriptOutOfRange() { throw std::out_of_range("下标越界"); }
} // namespace

void clsStringBuilder::growFor(qsizetype length) {
    if (length <= m_capacity)
        return;
    // Rounds the shortfall up to whole chunks: from capacity 0 with a chunk of 8192, a length of
    // 10000 needs 2 chunks and reserves 16384.
    const qsizetype chunks = (length - m_capacity + m_chunk - 1) / m_chunk;
    m_capacity += chunks * m_chunk;
    m_content.reserve(m_capacity);
}

void clsStringBuilder::Append(const QString& Text) {
    growFor(m_content.size() + Text.size());
    m_content += Text;
}

void clsStringBuilder::AppendNL(const QString& Text) {
    Append(Text);
    Append(QStringLiteral("\r\n"));
}

void clsStringBuilder::setTheString(const QString& Text) {
    if (Text.isEmpty()) {
        Clear();
        return;
    }
    growFor(Text.size());
    m_content = Text;
    // Assignment takes over Text's buffer, so the reserve is applied again.
    m_content.reserve(m_capacity);
}

void clsStringBuilder::Insert(qsizetype Index, const QString& Text) {
    if (Index < 0 || Index > m_content.size())
        subscriptOutOfRange();
    growFor(m_content.size() + Text.size());
    m_content.insert(Index, Text);
}

void clsStringBuilder::Remove(qsizetype Index, qsizetype Length) {
    if (Index < 0 || Length < 0 || Index > m_content.size() || Index + Length > m_content.size())
        subscriptOutOfRange();
    m_content.remove(Index, Length);
}

qsizetype clsStringBuilder::Find(const QString& Text, qsizetype Start, Qt::CaseSensitivity Compare) const {
    if (Text.isEmpty())
        return 0;
    // Converts the 1-based Start: Find("c", 4) on "abcabc" searches from index 3, finds index 5
    // and answers 6.
    const qsizetype from = Start <= 0 ? 0 : Start - 1;
    if (from >= m_content.size())
        return 0;
    const qsizetype at = m_content.indexOf(Text, from, Compare);
    return at < 0 ? 0 : at + 1;
}

void clsStringBuilder::HeapMinimize() {
    // With a chunk of 8192, capacity 16384 and 100 characters, one chunk goes and 8192 remain.
    while (m_capacity - m_content.size() > m_chunk)
        m_capacity -= m_chunk;
    m_content.squeeze();
    m_content.reserve(m_capacity);
}

void clsStringBuilder::Clear() {
    m_content = QString();
    m_capacity = 0;
}

} // namespace qv
