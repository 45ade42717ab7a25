/*
 * Records and restores the capture overlay's pictures by painting only the rectangles that differ
 * from the frozen screen. Commit keeps the picture over the union of the previous entry's area and
 * the new selection as PNG. Restore paints the screen back over the area now shown and the entry's
 * area, then draws the entry's PNG over it. m_shown ties the two together, so Reset or Commit must
 * come before any Restore.
 */
#include "images/CaptureHistory.h"

#include <QBuffer>
#include <QPainter>

namespace qv {

namespace {

void PaintArea(QImage& target, const QImage& source, const QRect& area) {
    if (area.isEmpty())
        return;
    QPainter p(&target);
    // Source mode replaces pixels, alpha included, instead of blending them over the drawings
    // being undone.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), source, area);
}

} // namespace

void CaptureHistory::Reset(const QImage& Screen) {
    m_screen = Screen;
    m_screen.setDevicePixelRatio(1);
    m_entries = {Entry{}};
    m_shown = QRect();
    HistoryCount = HistoryTop = 1;
}

void CaptureHistory::Commit(const QImage& Picture, const QRect& Changed) {
    // Areas accumulate. For example, a previous area (10,10 20×20) and Changed (25,25 10×10) give
    // (10,10 25×25), clipped to the screen.
    const int at = std::clamp(HistoryCount, 1, int(m_entries.size()));
    const QRect area = (m_entries[at - 1].Area | Changed) & m_screen.rect();
    Entry entry;
    entry.Area = area;
    QBuffer buffer(&entry.Png);
    buffer.open(QIODevice::WriteOnly);
    QImage part = Picture.copy(area);
    part.setDevicePixelRatio(1);
    part.save(&buffer, "PNG");
    // Entries past the current one are redo steps and are dropped here.
    m_entries.resize(at);
    m_entries.append(entry);
    HistoryCount = HistoryTop = int(m_entries.size());
    m_shown = area;
}

void CaptureHistory::Restore(QImage& Picture, int Index) {
    if (Index < 1 || Index > m_entries.size())
        return;
    const Entry& entry = m_entries[Index - 1];
    // Back to the screen where the current picture has drawings, then the entry's own.
    PaintArea(Picture, m_screen, m_shown | entry.Area);
    if (!entry.Area.isEmpty()) {
        QImage part;
        part.loadFromData(entry.Png, "PNG");
        QPainter p(&Picture);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(entry.Area.topLeft(), part);
    }
    m_shown = entry.Area;
}

} // namespace qv
