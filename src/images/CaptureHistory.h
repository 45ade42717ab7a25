#pragma once
// The capture overlay's history of pictures: entry 1 is the frozen screen, every later
// entry the picture after one more annotation. Annotations only touch the selection, so
// an entry keeps (as lossless PNG) only the area that differs from the frozen screen: the
// union of the selections its annotations were drawn in. A step and an undo thus cost
// the size of the selection, not of the screen.
//
// Entries are counted from 1 as HistoryCount and HistoryTop count them.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QVector>

namespace qv {

class CaptureHistory {
public:
    // Starts over with Screen as entry 1 (HistoryCount = HistoryTop = 1).
    void Reset(const QImage& Screen);
    const QImage& Screen() const { return m_screen; }

    // Commits Picture as the entry after the current one: the entries past it are dropped,
    // HistoryCount and HistoryTop become that entry. Changed is the area this step drew
    // in (the selection).
    void Commit(const QImage& Picture, const QRect& Changed);

    // Makes Picture that of entry Index (1 .. Count), touching only the areas in which
    // the picture now shown and that entry differ from the screen.
    void Restore(QImage& Picture, int Index);

    // Cuts back to entry 1 without touching any picture.
    void Truncate() { m_entries.resize(1); HistoryCount = HistoryTop = 1; }
    int Count() const { return m_entries.size(); }

    int HistoryCount = 1;
    int HistoryTop = 1;

private:
    struct Entry {
        QRect Area;     // where it differs from the screen (empty for entry 1)
        QByteArray Png; // the picture over Area
    };
    QImage m_screen;
    QVector<Entry> m_entries;
    QRect m_shown; // the area where the picture shown differs from the screen
};

} // namespace qv
