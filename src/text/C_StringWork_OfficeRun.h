#pragma once
// The frame every office run of the text window shares (not part of C_StringWork's
// interface): attaching, the document or the worked cells, screen updating off and on
// again on every way out, and the failure turned into the run's answer.
#include <QString>
#include <functional>

namespace qv {

namespace office {
class ExcelApp;
class Range;
class WordApp;
class WordDocument;
class Worksheet;
} // namespace office

// The spreadsheet's active sheet and the part of its selection inside the used range
// ("没有选中单元格" when the selection is no block of cells); nothing to work ends it
// quietly. Screen updating is off while `work` runs. False, with Failure, when an office
// call failed.
bool RunOnSelectedCells(bool IsWPS, QString* Failure,
                        const std::function<void(office::ExcelApp&, office::Worksheet&, office::Range&)>& work);

// The word processor's active document; none ends it quietly. `work` switches screen
// updating off itself (ScreenOff) where it works; the answer as above.
bool RunOnActiveDocument(bool IsWPS, QString* Failure,
                         const std::function<void(office::WordApp&, office::WordDocument&)>& work);

// Screen updating of the word processor off for a scope; on again, and the screen
// refreshed, on every way out.
class ScreenOff {
public:
    explicit ScreenOff(office::WordApp& app);
    ~ScreenOff();
    ScreenOff(const ScreenOff&) = delete;
    ScreenOff& operator=(const ScreenOff&) = delete;

private:
    office::WordApp& m_app;
};

} // namespace qv
