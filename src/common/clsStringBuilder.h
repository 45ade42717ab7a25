#pragma once
// A growable text buffer: the content and a capacity that grows and shrinks by whole
// chunks (8192 characters at first), so that long texts are built without copying the
// whole text at every append.
#include <QString>
#include <Qt>

namespace qv {

class clsStringBuilder {
public:
    void Append(const QString& Text);
    void AppendByVal(QString Text) { Append(Text); }
    void AppendNL(const QString& Text);
    QString toString() const { return m_content; }

    // Replaces the content; an empty text empties it and releases the buffer.
    void setTheString(const QString& Text);
    QString TheString() const { return m_content; }

    // Inserts Text before the 0-based position Index.
    // Throws std::out_of_range ("Subscript out of range") when Index > Length.
    void Insert(qsizetype Index, const QString& Text);
    void InsertByVal(qsizetype Index, QString Text) { Insert(Index, Text); }
    // Removes Length characters at the 0-based Index.
    // Throws std::out_of_range when Index or Index + Length lies beyond the content.
    void Remove(qsizetype Index, qsizetype Length);

    // The 1-based position of the first occurrence of Text that starts at or after the
    // 1-based Start (the first character when Start <= 0) and lies wholly within the
    // content; 0 when there is none (an empty Text included).
    qsizetype Find(const QString& Text, qsizetype Start = 0,
                   Qt::CaseSensitivity Compare = Qt::CaseSensitive) const;

    // Shrinks the buffer by whole chunks while more than one chunk is spare.
    void HeapMinimize();
    // Empties the content and releases the buffer.
    void Clear();

    qsizetype Length() const { return m_content.size(); }
    qsizetype Capacity() const { return m_capacity; }
    qsizetype ChunkSize() const { return m_chunk; }
    // A chunk of at least one character.
    void setChunkSize(qsizetype characters) { m_chunk = characters > 0 ? characters : 1; }

private:
    void growFor(qsizetype length);
    QString m_content;
    qsizetype m_capacity = 0; // in characters
    qsizetype m_chunk = 8192;
};

} // namespace qv
