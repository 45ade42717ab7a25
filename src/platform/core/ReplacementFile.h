#pragma once
// Writing a file that replaces one the user has, for writers that need a path rather than
// a QIODevice (libtiff): the new content goes to a unique temporary file in the target's
// folder, which takes the target's place in one atomic rename. Until then the old file is
// untouched, and a failure anywhere leaves it as it was. Writers that can use a
// QIODevice use QSaveFile instead.
#include <QString>

class QSaveFile;

namespace qv::platform {

class ReplacementFile {
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile(); // removes the temporary file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when no temporary file could be made beside the target.
    bool isValid() const { return !m_temp.isEmpty(); }
    QString tempPath() const { return m_temp; }
    // Puts the temporary file in the target's place (with the old file's permissions);
    // false, and the old file untouched, when the rename is refused.
    bool commit();

private:
    QString m_target;
    QString m_temp;
    bool m_committed = false;
};

// Commits a QSaveFile only when everything written reached the file: QSaveFile::commit
// alone answers true when its buffer's last flush fails (a full disk), and the old file
// would then be replaced by a cut one. False, and the old file untouched, otherwise; then
// `error`, when given, holds the system's error number of the step that failed (0 when
// the system gave none).
bool CommitWhole(QSaveFile& file, int* error = nullptr);

// The cause of a failed write as the system gave it (an errno value), in the user's
// words: a full disk, a missing permission, a read-only disk or a file beyond the size
// the system allows. "" for any other cause: Qt's own text for those ("Unknown error"
// after a failed flush) tells the user nothing.
QString WriteFailureCause(int error);

} // namespace qv::platform
