// The colour replacer's runs on the document: one replacement, the pair list and its
// batch, and the exchange of the two colours.
#include "colour/ColorReplacer.h"
#include "platform/core/FailureText.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "colour/C_ColorReplacer.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/AutomationError.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Shown in Info while a replacement with showBusy runs; kIdle is put back by the guard in
// runDocumentCommand once the work ends.
const QString kBusy = u"颜色替换中，请稍候……"_s;
const QString kIdle = u"支持单元格颜色、无色替换"_s;
// The query that picks the shapes holding a PowerClip, searched recursively by rangeUsesColour so
// it can look inside each one.
const QString kPowerClips = u"!@com.powerclip.IsNull"_s;
// Seconds the notice of an unfinished replacement stays.
constexpr int kStoppedNoticeSeconds = 3;

// The user-facing text of a failure, used by both message boxes below.
QString describe(const std::exception& e) { return platform::UserText(e); }

// Whether a shape of the range, or of a PowerClip inside it, uses a colour `usesColour`
// (a query over the shape's colours) finds.
bool rangeUsesColour(const draw::ShapeRange& range, const QString& usesColour) {
    // The range's own shapes are tried first, and it returns on the first hit; only then are the
    // PowerClip containers searched, and each container's contents are checked recursively, so
    // clips nested at any depth count.
    if (range.FindShapes(draw::FindArgs{.Query = usesColour}).Count() > 0) return true;
    const draw::ShapeRange containers = range.FindShapes(draw::FindArgs{.Recursive = true, .Query = kPowerClips});
    for (const draw::Shape& container : containers.items())
        if (rangeUsesColour(container.PowerClip().Shapes().All(), usesColour)) return true;
    return false;
}

} // namespace

// ---- Scope -------------------------------------------------------------------------------

void ColorReplacer::forEachScopeRange(
    const std::function<void(const QString& place, const draw::ShapeRange& range)>& run) {
    // No query, so every shape; group members are included only while InGroup is ticked.
    const draw::FindArgs everyShape{.Recursive = InGroup->isChecked()};
    // ReplaceScope is cbScope's row, read by each caller before the run: 0 every page, 1 the
    // active page, 2 the selection; any other value runs nothing.
    switch (ReplaceScope) {
    case 0: {
        const draw::Page active = CDRActiveDoc.ActivePage();
        // Reactivates the page that was active before, also when run throws; a failure here is
        // ignored so it cannot replace the exception already under way.
        const auto restore = qScopeGuard([&] { platform::IgnoreErrors([&] { active.Activate(); }); });
        for (const draw::Page& page : CDRActiveDoc.Pages()) {
            // run is called with its page made the active one.
            page.Activate();
            // The place label goes into the notice of unfinished replacements.
            run(u"第%1页"_s.arg(page.Index()), page.Shapes().FindShapes(everyShape));
        }
        break;
    }
    case 1: run(u"当前页面"_s, CDRActiveDoc.ActivePage().Shapes().FindShapes(everyShape)); break;
    case 2: run(u"选区"_s, CDRActiveDoc.SelectionRange().FindShapes(everyShape)); break;
    default: break;
    }
}

void ColorReplacer::inv() {
    forEachScopeRange([this](const QString& place, const draw::ShapeRange& range) {
        // False means ReplaceColor could not finish this range; the place is noted, and inside a
        // batch it is prefixed with the pair, as in "第2对颜色（第1页）".
        if (!ReplaceColor(range, FindColor, ReplacementColor, FindIsNone, ReplacementIsNone, InGroup->isChecked(),
                          ReplaceFill->isChecked(), ReplaceOutline->isChecked(), ReplaceInsideText->isChecked()))
            m_stopped << (m_pairPlace.isEmpty() ? place : m_pairPlace + u"（"_s + place + u"）"_s);
    });
}

// Catching here shows the failure and ends only this replacement; in a batch the next pair still
// runs.
void ColorReplacer::DoReplace() {
    try {
        inv();
    } catch (const std::exception& e) {
        platform::ui().MsgBox(u"错误: "_s + describe(e), platform::vbCritical);
    }
}

// One notice for every collected place, shown for kStoppedNoticeSeconds, then the list is emptied
// for the next run.
void ColorReplacer::reportStopped() {
    if (m_stopped.isEmpty()) return;
    ShowInfoMessage(u"颜色替换未能完成："_s + m_stopped.join(u"、"_s), kStoppedNoticeSeconds);
    m_stopped.clear();
}

// ---- Replace once ------------------------------------------------------------------------

void ColorReplacer::runDocumentCommand(const QString& groupName, bool showBusy, const std::function<void()>& work) {
    // If the host cannot be reached, or the check throws, nothing runs and no notice appears.
    bool ready = false;
    platform::IgnoreErrors([&] { ready = CheckAppRun(true); });
    if (!ready) return;
    m_stopped.clear();
    // repaint draws the busy text at once, before the work holds the thread.
    if (showBusy) {
        Info->setText(kBusy);
        Info->repaint();
    }
    {
        // Once the group is open it is closed again and Info reset, whatever fails.
        const auto idle = qScopeGuard([&] {
            if (showBusy) Info->setText(kIdle);
        });
        // If the group cannot be opened the work still runs, ungrouped, and End is called only on
        // a group that was opened.
        std::optional<CDRCommandGroup> group;
        platform::IgnoreErrors([&] { group.emplace(groupName); });
        // Failures of the work are swallowed; the idle guard resets Info at the end of this block,
        // before reportStopped.
        platform::IgnoreErrors(work);
        if (group) platform::IgnoreErrors([&] { group->End(); });
    }
    reportStopped();
}

void ColorReplacer::cmOK_Click() {
    // Every replacement is recorded, also one that cannot start.
    AddPairToList();
    // The scope is read when the button is pressed.
    ReplaceScope = cbScope->currentRow();
    runDocumentCommand(u"替换颜色"_s, true, [this] { DoReplace(); });
}

// ---- Pair list ---------------------------------------------------------------------------

QString ColorReplacer::PairEntryText(const draw::Color& colour, bool isNone) {
    // "Y" or "N" for no colour, then '|', then the colour's own text; ParsePairEntry reads it
    // back.
    return (isNone ? u"Y"_s : u"N"_s) + u'|' + colour.ToString();
}

// An empty tag gives nullopt and leaves isNone untouched; otherwise isNone comes from the first
// part, and a missing second part gives StringAssign an empty string.
std::optional<draw::Color> ColorReplacer::ParsePairEntry(const QString& text, bool& isNone) {
    if (text.isEmpty()) return std::nullopt;
    const QStringList parts = text.split(u'|');
    isNone = parts.value(0) == u"Y"_s;
    draw::Color colour;
    colour.StringAssign(parts.value(1));
    return colour;
}

void ColorReplacer::setPairCell(int row, int col, const draw::Color& colour, bool isNone, const QString& entry) {
    // A converted copy, so the stored colour keeps its model; the cell shows RGB, and the tag
    // keeps the full entry.
    draw::Color rgb = colour.GetCopy();
    rgb.ConvertToRGB();
    Grid3->SetCellBackColor(row, col, QColor(rgb.RGBRed(), rgb.RGBGreen(), rgb.RGBBlue()));
    if (isNone) Grid3->SetCellText(row, col, u"无"_s);
    Grid3->SetCellTag(row, col, entry);
}

void ColorReplacer::AddPairToList() {
    const QString findEntry = PairEntryText(FindColor, FindIsNone);
    const QString replacementEntry = PairEntryText(ReplacementColor, ReplacementIsNone);
    // Redraw is off while the row and its two cells are filled; the guard turns it on and
    // refreshes, even if a cell fails.
    Grid3->SetAutoRedraw(false);
    const auto redraw = qScopeGuard([&] {
        Grid3->SetAutoRedraw(true);
        Grid3->Refresh();
    });
    const int row = Grid3->AddItem(QString());
    setPairCell(row, 1, FindColor, FindIsNone, findEntry);
    setPairCell(row, 2, ReplacementColor, ReplacementIsNone, replacementEntry);
}

void ColorReplacer::CommandAdd_Click() { AddPairToList(); }

void ColorReplacer::CommandDel_Click() {
    // Row 0 is the header, so fewer than two rows means no pairs.
    if (Grid3->Rows() < 2) return;
    FlexGrid::Block block;
    // No block, an inverted block or one ending on the header is refused.
    if (!Grid3->SelectedBlock(block) || block.row2 < block.row1 || block.row2 <= 0) {
        platform::ui().MsgBox(u"未选中任何行！"_s);
        return;
    }
    // The header row is never a pair.
    for (int row = block.row2; row >= std::max(block.row1, 1); --row) Grid3->RemoveItem(row);
}

// Rows 1 to Rows()-1 only. A cell with an empty tag leaves that slot's colour and its no-colour
// flag as they were, and true is still returned.
bool ColorReplacer::loadPair(int row) {
    if (row < 1 || row >= Grid3->Rows()) return false;
    if (std::optional<draw::Color> c = ParsePairEntry(Grid3->CellTag(row, 1), FindIsNone)) FindColor = *c;
    if (std::optional<draw::Color> c = ParsePairEntry(Grid3->CellTag(row, 2), ReplacementIsNone))
        ReplacementColor = *c;
    return true;
}

void ColorReplacer::Grid3_MouseDown(Qt::MouseButton, int x, int y) {
    const FlexGrid::Hit hit = Grid3->HitTest(QPoint(x, y));
    // Clicks on the header row or column load nothing.
    if (!hit.valid() || hit.row == 0 || hit.col == 0) return;
    if (!loadPair(hit.row)) return;
    ShowFindColor();
    ShowReplacementColor();
}

// ---- Batch -------------------------------------------------------------------------------

void ColorReplacer::CommandReplaceList_Click() {
    ReplaceScope = cbScope->currentRow();
    runDocumentCommand(u"替换颜色"_s, true, [this] {
        // The slots as they were, put back whatever the pairs do.
        const draw::Color find = FindColor, replacement = ReplacementColor;
        const bool findNone = FindIsNone, replacementNone = ReplacementIsNone;
        const auto putBack = qScopeGuard([&] {
            FindColor = find;
            ReplacementColor = replacement;
            FindIsNone = findNone;
            ReplacementIsNone = replacementNone;
            m_pairPlace.clear();
        });
        // Rows() is read on each pass. Each pair runs under its own IgnoreErrors, and m_pairPlace
        // names it in the notice.
        for (int row = 1; row < Grid3->Rows(); ++row) {
            m_pairPlace = u"第%1对颜色"_s.arg(row);
            platform::IgnoreErrors([&] {
                loadPair(row);
                DoReplace();
            });
        }
    });
}

// ---- Exchange ----------------------------------------------------------------------------

bool ColorReplacer::scopeUsesColour(const draw::Color& colour) {
    // The uniform condition with its place left out is the colour's condition: asked of
    // every colour a shape uses (its fills, outline, text runs, cells and members).
    const QString uniform = BuildColorQuery(colour, u"Uniform"_s);
    // Example: a condition "@fill.color…" becomes "@colors.filter($item…).count>0". A condition
    // without this prefix counts as unused.
    const QString place = u"@fill.color"_s;
    if (!uniform.startsWith(place)) return false;
    const QString usesColour = u"@colors.filter($item"_s + uniform.mid(place.size()) + u").count>0"_s;
    bool used = false;
    // In scope 0 every page is still activated after a hit; only the checking stops.
    forEachScopeRange([&](const QString&, const draw::ShapeRange& range) {
        if (!used) used = rangeUsesColour(range, usesColour);
    });
    return used;
}

draw::Color ColorReplacer::temporaryColour() {
    constexpr int kFirst = 5;
    const int count = draw::FixedPaletteColorCount(draw::KnownFixedPalette);
    draw::Color temp;
    // Colour 5 first, then the ones after it, then the ones before; when the scope uses
    // them all, colour 5 it is.
    for (int step = 0; step < count; ++step) {
        // With 10 colours: step 0 gives colour 5, step 5 gives 10, step 6 wraps to 1. With none
        // the loop is skipped and colour 5 is used.
        temp.FixedAssign(draw::KnownFixedPalette, (kFirst - 1 + step) % count + 1);
        if (!scopeUsesColour(temp)) return temp;
    }
    temp.FixedAssign(draw::KnownFixedPalette, kFirst);
    return temp;
}

void ColorReplacer::InvertColors() {
    const draw::Document doc = CDRActiveDoc;
    // Opened inside the group runDocumentCommand already opened.
    doc.BeginCommandGroup(u"Invert Colors"_s);
    const draw::Color a = FindColor, b = ReplacementColor;
    try {
        // Chosen before anything changes. The three passes go a to temp, b to a, temp to b;
        // without temp, a to b then b to a would leave both as a.
        const draw::Color temp = temporaryColour();
        FindColor = a;
        ReplacementColor = temp;
        inv();
        FindColor = b;
        ReplacementColor = a;
        inv();
        FindColor = temp;
        ReplacementColor = b;
        inv();
    } catch (const std::exception& e) {
        platform::ui().MsgBox(u"Unexpected error occured: "_s + describe(e), platform::vbCritical);
    }
    // The slots end as they began, also after a failure half-way.
    FindColor = a;
    ReplacementColor = b;
    doc.EndCommandGroup();
}

void ColorReplacer::cmInvert_Click() {
    AddPairToList();
    ReplaceScope = cbScope->currentRow();
    // showBusy is false, so Info keeps its text during the exchange.
    runDocumentCommand(u"交换颜色"_s, false, [this] { InvertColors(); });
}

} // namespace qv
