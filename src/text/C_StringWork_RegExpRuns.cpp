#include "text/C_StringWork_RegExpRuns.h"

#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/office/Spreadsheet.h"
#include "platform/core/AutomationError.h"
#include "platform/core/FailureText.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_Matches.h"
#include "text/C_StringWork_OfficeRun.h"
#include "text/C_StringWork_RegExpActions.h"
#include "text/C_StringWork_RegExpPlaces.h"

#include <QScopeGuard>
#include <exception>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QString FailureText(const std::exception& e) { return platform::UserText(e); }

namespace {

const QChar kNul(u'\0');

bool extracting(const QString& Action) { return Action == u"提取"; }

// A cell's value as its characters read it.
QString valueText(const QVariant& v) {
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}
// The same without a copy for a text cell (most cells); others are converted into Held.
const QString& valueText(const QVariant& v, QString& Held) {
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    Held = valueText(v);
    return Held;
}

// One text shape's part to work: the edited selection when it holds a word, else the story.
draw::TextRange workedRange(const draw::Shape& S) {
    draw::TextRange R;
    platform::IgnoreErrors([&] {
        const draw::Text t = S.Text();
        if (t.IsEditing()) {
            const draw::TextRange sel = t.Selection();
            if (sel.WordsCount() >= 1)
                R = sel;
        }
    });
    if (R.IsNull())
        platform::IgnoreErrors([&] { R = S.Text().Story(); });
    return R;
}

void extractIntoDuplicate(const draw::Shape& S, const QString& T, const QString& Pattern, const QString& Groups) {
    QStringList items;
    B_RegExp::ExtractRegExpMatches(T, Pattern, Groups, items);
    if (items.isEmpty())
        return;
    for (QString& item : items)
        item.replace(kNul, u' ');
    platform::IgnoreErrors([&] {
        const draw::Shape copy = S.Duplicate();
        platform::IgnoreErrors([&] { copy.Text().Story().SetText(items.join(u'\r')); });
    });
}

// "编号" of one text: all its numbers put in by one host call. That call changes nothing
// when it fails; the numbers then go in one by one from the last, each failure passed
// over as the applier's would be.
void numberPlaces(const draw::TextRange& R, const std::vector<MatchPlace>& places, const NumberingPlan& plan,
                  std::vector<draw::TextInsertion>& insertions) {
    insertions.clear();
    for (const MatchPlace& p : places)
        insertions.push_back({int(p.start), plan.Text(p.index, p.count)});
    draw::TextRange all = R;
    if (platform::IgnoreErrors([&] { all.InsertBeforeEach(insertions); }))
        return;
    for (size_t k = places.size(); k-- > 0;) {
        const MatchPlace& p = places[k];
        draw::TextRange M;
        if (platform::IgnoreErrors([&] { M = R.Range(int(p.start), int(p.start + p.length)); }))
            platform::IgnoreErrors([&] { M.InsertBefore(insertions[k].text); });
    }
}

} // namespace

bool DoRegExpOpInCDR(const draw::ShapeRange& Shapes, const QString& Pattern, const QString& Groups,
                     const QString& Action, const QString& T1, const QString& T2, const QString& T3,
                     QString* Failure) {
    try {
        if (Shapes.Count() == 0)
            return true;
        draw::ShapeRange texts;
        if (!platform::IgnoreErrors([&] {
                texts = Shapes.FindShapes(draw::FindArgs{
                    .Recursive = true, .Query = u"@type='text:artistic' or @type='text:paragraph'"_s});
            }))
            return true;
        PlaceFinder finder(regexp::CompilePattern(Pattern), Pattern, FirstGroup(Groups));
        std::vector<MatchPlace> places;
        QString info;
        std::optional<NumberingPlan> numbering;
        if (OfficeTextActionOf(Action) == OfficeTextAction::Number)
            numbering.emplace(T3, T1, true);
        std::vector<draw::TextInsertion> insertions;
        for (int i = 1; i <= texts.Count(); ++i) {
            draw::Shape S;
            if (!platform::IgnoreErrors([&] { S = texts.Shapes(i); }))
                continue;
            const draw::TextRange R = workedRange(S);
            if (R.IsNull())
                continue;
            QString T;
            platform::IgnoreErrors([&] { T = R.Text(); });
            if (T.isEmpty())
                continue;
            if (extracting(Action)) {
                extractIntoDuplicate(S, T, Pattern, Groups);
                continue;
            }
            places.clear();
            finder.Append(T, places);
            if (numbering) {
                numberPlaces(R, places, *numbering, insertions);
                continue;
            }
            for (size_t k = places.size(); k-- > 0;) {
                const MatchPlace& p = places[k];
                draw::TextRange M;
                if (!platform::IgnoreErrors([&] { M = R.Range(int(p.start), int(p.start + p.length)); }))
                    continue;
                WriteNumberInfo(info, Action, T3, p.index, p.count);
                ApplyRegExpActionCDR(M, Action, T1, T2, info);
            }
        }
        return true;
    } catch (const std::exception& e) {
        if (Failure)
            *Failure = FailureText(e);
        return false;
    }
}

bool DoRegExpOpInExcel(const QString& Pattern, const QString& Groups, const QString& Action, const QString& T1,
                       const QString& T2, const QString& T3, bool IsWPS, QString* Failure) {
    return RunOnSelectedCells(IsWPS, Failure, [&](office::ExcelApp&, office::Worksheet& Sheet, office::Range& Cells) {
        const office::CellRows values = Cells.Values();
        const int rows = Cells.RowsCount(), columns = Cells.ColumnsCount();

        if (extracting(Action)) {
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c) {
                    QStringList items;
                    const QString text = valueText(values[size_t(r - 1)][size_t(c - 1)]).replace(QChar(0x00A0), u' ');
                    B_RegExp::ExtractRegExpMatches(text, Pattern, Groups, items);
                    int offset = 0;
                    for (const QString& item : items) {
                        const QStringList parts = item.split(kNul);
                        office::CellRows row(1);
                        for (const QString& part : parts)
                            row[0].emplace_back(part);
                        const int firstColumn = Cells.Column() + c - 1 + offset + 1;
                        const int at = Cells.Row() + r - 1;
                        Sheet.Range(at, firstColumn, at, firstColumn + int(parts.size()) - 1)->SetValues(row);
                        offset += int(parts.size());
                    }
                }
            return;
        }

        const size_t cellCount = size_t(rows) * size_t(columns);
        const auto valueAt = [&](size_t i) -> const QVariant& { return values[i / size_t(columns)][i % size_t(columns)]; };
        PlaceFinder finder(regexp::CompilePattern(Pattern), Pattern, FirstGroup(Groups));
        std::vector<MatchPlace> places;
        // Numbering hands on the count of the whole worked range: it is counted first. The
        // other actions need no count and find each cell's places right before its write.
        const bool numbering = Action == u"编号";
        qint64 total = 0;
        QString held;
        if (numbering)
            for (size_t i = 0; i < cellCount; ++i) {
                places.clear();
                finder.Append(valueText(valueAt(i), held), places);
                total += qint64(places.size());
            }

        // The text actions reach the cells in bulk writes of all their places, many cells a
        // call (the office keeps every other character's font, as the single writes would).
        // The cells worked before a failure keep their change: what is gathered is written
        // before the failure goes on to the caller.
        const OfficeTextAction textAction = OfficeTextActionOf(Action);
        std::optional<NumberingPlan> numbers;
        if (numbering)
            numbers.emplace(T3, T1, false);
        // The slots of `writes` are taken again from one bulk write to the next (the office
        // reads only the shares' writes): an insert text already in its slot, as "替换"
        // puts one text into every place, is not copied again (two atomic counts a place).
        std::vector<office::CharacterWrite> writes;
        size_t gathered = 0;
        std::vector<office::CellWrites> shares;
        const auto writeGathered = [&] {
            const auto done = qScopeGuard([&] {
                gathered = 0;
                shares.clear();
            });
            if (!shares.empty())
                Cells.WriteCellsCharacters(shares, writes);
        };
        const auto slot = [&](int start, int length) -> QString& {
            if (gathered == writes.size())
                writes.emplace_back();
            office::CharacterWrite& w = writes[gathered++];
            w.start = start;
            w.length = length;
            return w.text;
        };
        constexpr size_t kGathered = 4096; // writes
        qint64 N = 0; // the places of the cells before
        try {
            for (size_t i = 0; i < cellCount; ++i) {
                const QString& text = valueText(valueAt(i), held);
                places.clear();
                finder.Append(text, places);
                if (places.empty())
                    continue;
                const int row = int(i / size_t(columns)) + 1, column = int(i % size_t(columns)) + 1;
                if (textAction != OfficeTextAction::None) {
                    for (size_t k = 0; k < places.size(); ++k) {
                        const MatchPlace& p = places[k];
                        const QStringView match = QStringView(text).mid(p.start, p.length);
                        QString& written = slot(int(p.start) + 1, int(p.length));
                        if (numbers) {
                            QString number = numbers->Text(N + qint64(k), total);
                            written = std::move(number.append(match));
                        }
                        else if (textAction != OfficeTextAction::Replace)
                            written = OfficeActionText(textAction, T1, QString(), match);
                        else if (!written.isSharedWith(T1))
                            written = T1;
                    }
                    shares.push_back({row, column, places.size()});
                    if (gathered >= kGathered)
                        writeGathered();
                } else {
                    const office::RangePtr cell = Cells.Cells(row, column);
                    for (size_t k = places.size(); k-- > 0;) {
                        const MatchPlace& p = places[k];
                        const office::CellCharactersPtr M = cell->Characters(int(p.start) + 1, int(p.length));
                        ApplyRegExpActionExcel(*M, Action, T1, T2, QString());
                    }
                }
                N += qint64(places.size());
            }
        } catch (...) {
            writeGathered();
            throw;
        }
        writeGathered();
    });
}

} // namespace qv
