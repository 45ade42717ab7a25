#include "text/C_StringWork_RegExpRuns.h"

#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "automation/office/Spreadsheet.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/AutomationError.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_Matches.h"
#include "text/C_StringWork_OfficeRun.h"
#include "text/C_StringWork_RegExpActions.h"
#include "text/C_StringWork_RegExpPlaces.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QString FailureText(const std::exception& e) {
    if (const auto* a = dynamic_cast<const AutomationError*>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

namespace {

const QChar kNul(u'\0');

bool extracting(const QString& Action) { return Action == u"提取"; }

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
        const regexp::Regex re = regexp::CompilePattern(Pattern);
        const qint32 group = FirstGroup(Groups);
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
            const std::vector<MatchPlace> places = PlacesToWork(re, T, Pattern, group);
            for (size_t k = places.size(); k-- > 0;) {
                const MatchPlace& p = places[k];
                draw::TextRange M;
                if (!platform::IgnoreErrors([&] { M = R.Range(int(p.start), int(p.start + p.length)); }))
                    continue;
                ApplyRegExpActionCDR(M, Action, T1, T2,
                                     NumberInfoFor(Action, T3, p.index, p.count));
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
        const auto textOf = [](const QVariant& v) {
            QString t = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
            return t.replace(QChar(0x00A0), u' ');
        };
        const int rows = Cells.RowsCount(), columns = Cells.ColumnsCount();

        if (extracting(Action)) {
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c) {
                    QStringList items;
                    B_RegExp::ExtractRegExpMatches(textOf(values[size_t(r - 1)][size_t(c - 1)]), Pattern, Groups, items);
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

        // The places of every cell first: the count handed on is the worked range's.
        const regexp::Regex re = regexp::CompilePattern(Pattern);
        const qint32 group = FirstGroup(Groups);
        std::vector<std::vector<MatchPlace>> perCell(size_t(rows) * size_t(columns));
        qint64 total = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                auto& places = perCell[size_t(r - 1) * size_t(columns) + size_t(c - 1)];
                places = PlacesToWork(re, textOf(values[size_t(r - 1)][size_t(c - 1)]), Pattern, group);
                total += qint64(places.size());
            }
        qint64 N = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                const auto& places = perCell[size_t(r - 1) * size_t(columns) + size_t(c - 1)];
                if (places.empty())
                    continue;
                const office::RangePtr cell = Cells.Cells(r, c);
                for (size_t k = places.size(); k-- > 0;) {
                    const MatchPlace& p = places[k];
                    const office::CellCharactersPtr M = cell->Characters(int(p.start) + 1, int(p.length));
                    ApplyRegExpActionExcel(*M, Action, T1, T2,
                                           NumberInfoFor(Action, T3, N + qint64(k), total));
                }
                N += qint64(places.size());
            }
    });
}

} // namespace qv
