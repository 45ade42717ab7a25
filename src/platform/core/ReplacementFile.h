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
// would then be replaced by a cut one. False, and the old file untouched, otherwise.
bool CommitWhole(QSaveFile& file);

} // namespace qv::platform
