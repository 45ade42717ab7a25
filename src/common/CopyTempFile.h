#pragma once
// The temporary files a start makes beside the user's settings database (the first copy
// on its way, `.Quorvilla.db.new-XXXXXX`; the test of whether the folder takes a write,
// `.Quorvilla.db.probe-XXXXXX`), and the sweep of those that starts killed on their way
// left behind. A start holds its file's lock (flock) for the file's whole life, so a later
// start can tell a file nobody writes any more from one a start beside it is still
// writing. Used by ShippedCopy.
#include <QByteArray>
#include <QString>

namespace qv::shipped {

// A new file beside `target`, named ".<target's name>.<kind>-XXXXXX", readable by its owner
// only, locked until it goes, and removed when it goes unless kept.
class TempFile {
public:
    TempFile(const QString& target, const char* kind);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // 0 when made, else the system's error number.
    int error() const { return m_error; }
    QString path() const;
    // Writes all of `bytes`; 0 or the system's error number.
    int write(const QByteArray& bytes);
    // Its name is another's now: nothing is left to remove.
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
};

// Removes, with their journals, the temporary files beside `target` whose lock nobody
// holds: what starts killed on their way left. A file a start beside this one still
// writes is left alone, and so is everything when the folder takes no change.
void SweepLeftTempFiles(const QString& target);

} // namespace qv::shipped
