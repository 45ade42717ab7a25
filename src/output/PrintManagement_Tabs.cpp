// The lower half of the print manager: the file list, the selected printer's jobs and the
// sheet summary with prices, and the buttons that act on whichever is shown.
#include "output/PrintManagement.h"

#include "common/FlexGrid.h"
#include "output/FrameOffice.h"

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Bounding box of the selected cells. Callers treat top or left below 1 as nothing to act on,
// since row 0 is the header and column 0 holds no data.
struct Selection {
    int top = -1, left = -1, bottom = -1, right = -1;
};

// With no ranges, the active cell counts as the selection, so a plain click still works. With
// several disjoint ranges, it gives their union box, so rows between them are included: rows 2-3
// plus row 6 give top 2, bottom 6.
Selection selectionOf(const FlexGrid* grid) {
    Selection s;
    const auto ranges = grid->selectedRanges();
    if (ranges.isEmpty()) {
        s.top = s.bottom = grid->ActiveRow();
        s.left = s.right = grid->ActiveCol();
        return s;
    }
    s = {ranges.front().topRow(), ranges.front().leftColumn(), ranges.front().bottomRow(), ranges.front().rightColumn()};
    for (const auto& r : ranges) {
        s.top = std::min(s.top, r.topRow());
        s.left = std::min(s.left, r.leftColumn());
        s.bottom = std::max(s.bottom, r.bottomRow());
        s.right = std::max(s.right, r.rightColumn());
    }
    return s;
}

// The current cell moves with NoUpdate so the old selection is left alone; clearing first leaves
// only the new block highlighted.
void select(FlexGrid* grid, int top, int left, int bottom, int right) {
    grid->clearSelection();
    grid->setCurrentCell(top, left, QItemSelectionModel::NoUpdate);
    grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

// Rows first..last of the texts rotated by one: `up` moves row first to last and the others
// up; otherwise row last to first and the others down. Colours stay where they are.
void rotateTexts(FlexGrid* grid, int first, int last, bool up) {
    // All texts are copied out before any are written back, so overwriting one row never loses a
    // value still needed.
    std::vector<QStringList> rows;
    for (int r = first; r <= last; ++r) {
        QStringList texts;
        for (int c = 0; c < grid->Cols(); ++c)
            texts << grid->CellText(r, c);
        rows.push_back(texts);
    }
    // Rows A, B, C rotate up to B, C, A, or down to C, A, B (the reverse-iterator rotate brings
    // the last row to the front).
    if (up)
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    else
        std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            grid->SetCellText(r, c, rows[size_t(r - first)][c]);
}

int cellNumber(const FlexGrid* grid, int row, int col) {
    bool ok = false;
    const double v = grid->CellText(row, col).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? int(std::lround(v)) : 0;
}

} // namespace

// Exactly one of the three grids is visible, and the print button's caption follows the tab. Tab 0
// shows only the third job-control button (which clears the file list there), tab 1 shows all
// three, and tab 2 leaves them as the previous tab set them.
void PrintManagement::showTab(int index) {
    m_tab = std::clamp(index, 0, 2);
    OptionFiles[size_t(m_tab)]->setChecked(true);
    GridFile->setVisible(m_tab == 0);
    GridJob->setVisible(m_tab == 1);
    GridSum->setVisible(m_tab == 2);
    const char16_t* captions[] = {u"按顺序打印", u"刷新", u"计算总价"};
    CommandPrint->setText(QString::fromUtf16(captions[m_tab]));
    if (m_tab == 0) {
        CommandJobControl[0]->setVisible(false);
        CommandJobControl[1]->setVisible(false);
        CommandJobControl[2]->setVisible(true);
    } else if (m_tab == 1) {
        for (QPushButton* b : CommandJobControl)
            b->setVisible(true);
    }
    // Before loading, the enabled state is left untouched. On the file tab, printing needs the
    // office to have accepted the pages; refresh and price are always enabled.
    if (m_loaded)
        CommandPrint->setEnabled(m_tab != 0 || Office->PagesAccepted());
}

// On the job tab with no printer chosen yet, the first data row of the printer grid becomes
// current, so the job grid has something to show.
void PrintManagement::OptionFiles_Click(int index) {
    showTab(index);
    if (m_tab == 1) {
        if (m_printers && m_printers->Count() > 0 && SelectedPrinter.isEmpty() && GridPrinter->Rows() > 1) {
            GridPrinter->SetActiveCell(1, 1);
            SelectedPrinter = GridPrinter->CellText(1, 1);
        }
        FillJobGrid();
    } else if (m_tab == 2) {
        // The summary is rebuilt from the file list each time the tab is shown, starting from an
        // empty body.
        BuildSheetSummary();
    }
}

// Cuts the grid back to its header, then appends one row per job of the selected printer. Column 1
// holds the job id that the other handlers read back with cellNumber. An unknown printer or an
// empty queue leaves only the header.
void PrintManagement::FillJobGrid() {
    GridJob->SetRows(1);
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (!printer || printer->Jobs().Count() <= 0)
        return;
    for (const PrinterJobPtr& job : printer->Jobs().Jobs()) {
        const int row = GridJob->Rows();
        GridJob->SetRows(row + 1);
        GridJob->SetCellText(row, 1, QString::number(job->JobId()));
        GridJob->SetCellText(row, 2, job->Document());
        GridJob->SetCellText(row, 3, job->Submitted().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        GridJob->SetCellText(row, 4, QString::number(job->TotalPages()));
        GridJob->SetCellText(row, 5, job->StatusText());
    }
}

// Mode 0 pauses and mode 1 resumes each selected job; any other mode cancels them and removes
// their rows.
void PrintManagement::ControlSelectedJobs(int mode) {
    const Selection s = selectionOf(GridJob);
    if (s.top < 1 || s.left < 1)
        return;
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (printer) {
        clsPrinterJobs& jobs = printer->Jobs();
        if (mode == 0 || mode == 1) {
            for (int r = s.top; r <= s.bottom; ++r) {
                const int id = cellNumber(GridJob, r, 1);
                mode == 0 ? jobs.ControlPause(id) : jobs.ControlResume(id);
            }
        } else {
            // Cancelling walks bottom to top, so RemoveItem never shifts a row still to be read.
            for (int r = s.bottom; r >= s.top; --r) {
                jobs.ControlCancel(cellNumber(GridJob, r, 1));
                GridJob->RemoveItem(r);
            }
        }
        // The queue is re-read and the grid refilled from it; the refill also runs when the
        // printer is unknown, leaving only the header.
        jobs.Refresh();
    }
    FillJobGrid();
}

// Index 0 and 1 pause or resume the whole printer on any tab. Index 2 purges the queue on the job
// tab, or, on the file tab, removes every file row except the header.
void PrintManagement::CommandJobControl_Click(int index) {
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (index == 0 && printer)
        printer->ControlPause();
    else if (index == 1 && printer)
        printer->ControlResume();
    else if (index == 2 && m_tab == 1 && printer)
        printer->ControlPurge();
    else if (index == 2 && m_tab == 0) {
        for (int r = GridFile->Rows() - 1; r >= 1; --r)
            GridFile->RemoveItem(r);
        m_panelFileRow = 0;
    }
    // The job grid is refilled whichever button was pressed.
    FillJobGrid();
}

// Index 0 moves the selected block up, 1 moves it down and 2 removes it, acting on the file rows
// or the printer's jobs according to the tab.
void PrintManagement::CommandSort_Click(int index) {
    if (m_tab == 0) {
        // Rows move or go: the panel no longer shows the row now at its place.
        m_panelFileRow = 0;
        const Selection s = selectionOf(GridFile);
        // Removal runs bottom to top, so the row indices still to visit stay valid.
        if (index == 2) {
            if (s.top < 1)
                return;
            for (int r = s.bottom; r >= s.top; --r)
                GridFile->RemoveItem(r);
            return;
        }
        if (s.left < 1 || s.top < 1)
            return;
        // Moving up needs a row above the block: that row and the block rotate up together, so
        // rows 3-4 with rows 2..4 = A B C become B C A, and the selection becomes 2-3.
        if (index == 0 && s.top >= 2) {
            rotateTexts(GridFile, s.top - 1, s.bottom, true);
            select(GridFile, s.top - 1, s.left, s.bottom - 1, s.right);
        } else if (index == 1 && s.bottom + 1 < GridFile->Rows()) {
            rotateTexts(GridFile, s.top, s.bottom + 1, false);
            select(GridFile, s.top + 1, s.left, s.bottom + 1, s.right);
        }
        return;
    }
    if (m_tab != 1)
        return;
    const Selection s = selectionOf(GridJob);
    const PrinterInfoPtr printer = printerNamed(SelectedPrinter);
    if (s.left < 1 || s.top < 1 || !printer)
        return;
    clsPrinterJobs& jobs = printer->Jobs();
    // Each selected job moves one place through the spooler, by its id. Up goes top to bottom and
    // down goes bottom to top, so the job nearest the direction of the move goes first.
    if (index == 0 && s.top >= 2) {
        for (int r = s.top; r <= s.bottom; ++r)
            jobs.PositionMoveUp(cellNumber(GridJob, r, 1));
        jobs.Refresh();
        FillJobGrid();
        // After the refill, the bottom of the selection is clamped to the grid's last row, since
        // the queue may have shrunk.
        select(GridJob, s.top - 1, 1, std::min(s.bottom - 1, GridJob->Rows() - 1), 1);
    } else if (index == 1 && s.bottom + 1 < GridJob->Rows()) {
        for (int r = s.bottom; r >= s.top; --r)
            jobs.PositionMoveDown(cellNumber(GridJob, r, 1));
        jobs.Refresh();
        FillJobGrid();
        // The new selection is made only if the refilled grid still reaches that far.
        if (s.bottom + 1 < GridJob->Rows())
            select(GridJob, s.top + 1, 1, s.bottom + 1, 1);
    } else if (index == 2) {
        for (int r = s.bottom; r >= s.top; --r) {
            jobs.ControlCancel(cellNumber(GridJob, r, 1));
            GridJob->RemoveItem(r);
        }
        jobs.Refresh();
        FillJobGrid();
    }
}

// Finds the printer by name in column 1 of the printer grid and reads its pages per side from
// column 2. Zero, negative or unreadable values count as 1, so the division in BuildSheetSummary
// never sees 0.
int PrintManagement::NUpOf(const QString& printer) const {
    for (int r = 1; r < GridPrinter->Rows(); ++r)
        if (GridPrinter->CellText(r, 1) == printer) {
            const int n = cellNumber(GridPrinter, r, 2);
            return n >= 1 ? n : 1;
        }
    // A printer the list does not have prints one page a side.
    return 1;
}

void PrintManagement::BuildSheetSummary() {
    const int w = GridSum->width() - 10;
    GridSum->SetCols(6);
    GridSum->SetRows(1);
    const char16_t* heads[] = {u"", u"纸张-颜色-单双", u"总P数", u"纸张数", u"单价", u"小计"};
    // The widths share w in thirteenths (4+2+2+2+3): w = 650 gives 200, 100, 100, 100 and 150.
    // Column 0 is hidden, and only column 4, the price, stays editable.
    const int widths[] = {0, w * 4 / 13, w * 2 / 13, w * 2 / 13, w * 2 / 13, w * 3 / 13};
    for (int c = 0; c < 6; ++c) {
        GridSum->SetCellText(0, c, QString::fromUtf16(heads[c]));
        GridSum->SetColWidth(c, widths[c]);
        GridSum->SetColumnLocked(c, c != 4);
    }
    // Finds the row keyed "paper-colour-sides" in column 1, or appends a new one.
    const auto groupRow = [this](const QString& key) {
        for (int r = 1; r < GridSum->Rows(); ++r)
            if (GridSum->CellText(r, 1) == key)
                return r;
        const int r = GridSum->Rows();
        GridSum->SetRows(r + 1);
        GridSum->SetCellText(r, 1, key);
        return r;
    };
    // Adds printed sides to column 2 and sheets to column 3, reading the running totals back
    // through cellNumber.
    const auto add = [this](int row, long sides, long sheets) {
        GridSum->SetCellText(row, 2, QString::number(cellNumber(GridSum, row, 2) + sides));
        GridSum->SetCellText(row, 3, QString::number(cellNumber(GridSum, row, 3) + sheets));
    };
    for (int r = 1; r < GridFile->Rows(); ++r) {
        const QString base = GridFile->CellText(r, ColPaper) + u'-' + GridFile->CellText(r, ColColour) + u'-';
        const QString single = base + QStringLiteral("单面"), twoSided = base + QStringLiteral("双面");
        // Any text other than single-sided, even an empty one, counts as two-sided.
        const bool doubleSided = GridFile->CellText(r, ColDuplex) != QStringLiteral("单面");
        const long g = NUpOf(GridFile->CellText(r, ColPrinter));
        const long pages = cellNumber(GridFile, r, ColPages);
        // Sides per copy after n-up is pages divided by g, rounded up: 10 pages at 4-up give 3.
        const long l = pages > 0 ? (pages + g - 1) / g : 0;
        const long c = cellNumber(GridFile, r, ColCopies);
        if (!doubleSided) {
            add(groupRow(single), l * c, l * c);
            continue;
        }
        // When a two-sided copy has an odd side count, its last side is a sheet printed on one
        // side and is counted as single-sided: l = 3 and c = 2 give 2 single sides on 2 sheets,
        // and 4 two-sided sides on 2 sheets.
        const long o = c * (l % 2);
        if (o > 0)
            add(groupRow(single), o, o);
        add(groupRow(twoSided), l * c - o, (l / 2) * c);
    }
}

// Each subtotal is sheets (column 3) times price (column 4), written with 7 significant digits;
// the total goes into the header cell of column 5 after its label. Example: 5 sheets at 0.2 give
// 1.
void PrintManagement::CalculatePrices() {
    float total = 0;
    for (int r = 1; r < GridSum->Rows(); ++r) {
        bool ok = false;
        const float price = GridSum->CellText(r, 4).trimmed().toFloat(&ok);
        // A price that cannot be read counts as none (not as the row above's product).
        const float product = ok ? float(cellNumber(GridSum, r, 3)) * price : 0.0f;
        GridSum->SetCellText(r, 5, QString::number(double(product), 'g', 7));
        total += product;
    }
    GridSum->SetCellText(0, 5, QStringLiteral("合计") + QString::number(double(total), 'g', 7));
}

} // namespace qv
