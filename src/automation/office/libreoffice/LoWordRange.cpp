/*
 * Maps story positions of a Writer document onto text cursors, so a WordRange can work in flat
 * character offsets. storyParts walks the body in order and lays every paragraph and every table
 * cell end to end, each with its terminator counted. Every range operation rebuilds that list,
 * finds the parts its offsets fall in and gets a cursor from cursorIn. Nothing is cached, so a
 * range keeps its offsets across edits while the text they cover shifts. positionOf runs the
 * mapping backwards for the controller's selection, and the free functions build ranges, text
 * boxes and selection answers for the document and application handles.
 */
#include "automation/office/libreoffice/LoWordRange.h"

#include "automation/office/libreoffice/LoCharacterFont.h"
#include "automation/office/libreoffice/LoWordTable.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTableCursor.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <functional>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;
using Props = Reference<css::beans::XPropertySet>;
using TextRange = Reference<css::text::XTextRange>;

// Counted as two characters after each cell's text, the CR Chr(7) that ends a cell in the story.
const QString CellMark = QStringLiteral("\r\a");

// One stretch of the story: a body paragraph (its CR included) or a table cell (its
// mark included).
struct Part {
    // Exactly one of paragraph and cellText is set; table, row and column are filled only for
    // cells.
    TextRange paragraph;                  // a body paragraph
    Reference<css::text::XText> cellText; // a table cell
    Reference<css::text::XTextTable> table;
    int row = 0, column = 0;
    qsizetype start = 0, length = 0; // in the story
    QString text;                    // without the CR or the mark
};

Reference<css::text::XText> bodyOf(const Model& model) {
    return Reference<css::text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
}

// Offsets run on without gaps. A paragraph "Hi", a one-cell table holding "ab" and an empty
// paragraph give the parts [0,3), [3,7) and [7,8). Cells come in the order getCellNames lists
// them, and a cell whose name does not parse is skipped and takes no positions.
std::vector<Part> storyParts(const Model& model) {
    std::vector<Part> parts;
    qsizetype at = 0;
    auto items = Reference<css::container::XEnumerationAccess>(bodyOf(model), UNO_QUERY_THROW)->createEnumeration();
    while (items->hasMoreElements()) {
        Reference<css::lang::XServiceInfo> item(items->nextElement(), UNO_QUERY);
        // Items that are not XServiceInfo, and content that is neither a paragraph nor a table,
        // add nothing to the story.
        if (!item.is())
            continue;
        if (item->supportsService(OUString("com.sun.star.text.Paragraph"))) {
            Part p;
            p.paragraph.set(item, UNO_QUERY_THROW);
            p.text = toQ(p.paragraph->getString());
            p.start = at;
            // +1 for the paragraph's CR, which getString leaves out.
            p.length = p.text.size() + 1;
            at += p.length;
            parts.push_back(std::move(p));
        } else if (item->supportsService(OUString("com.sun.star.text.TextTable"))) {
            Reference<css::text::XTextTable> table(item, UNO_QUERY_THROW);
            for (const OUString& name : table->getCellNames()) {
                Part p;
                p.table = table;
                if (!ParseWriterCellName(toQ(name), p.row, p.column))
                    continue;
                p.cellText.set(table->getCellByName(name), UNO_QUERY_THROW);
                p.text = toQ(p.cellText->getString());
                p.start = at;
                p.length = p.text.size() + CellMark.size();
                at += p.length;
                parts.push_back(std::move(p));
            }
        }
    }
    return parts;
}

// A cursor over [from, to) of one part's text (offsets inside the part, clipped to its
// text: no write reaches a CR or a cell mark).
Reference<css::text::XTextCursor> cursorIn(const Model& model, const Part& p, qsizetype from, qsizetype to) {
    // Clipping moves an offset that lands on the CR or the cell mark to the end of the text, so 5
    // to 7 in a 5-character paragraph gives an empty cursor at its end.
    from = std::min(from, p.text.size());
    to = std::min(to, p.text.size());
    Reference<css::text::XTextCursor> c;
    // A paragraph cursor is made from the body's text, which lets cursor() extend it later into
    // following paragraphs with gotoRange.
    if (p.paragraph.is())
        c = bodyOf(model)->createTextCursorByRange(p.paragraph->getStart());
    else {
        c = p.cellText->createTextCursor();
        c->gotoStart(false);
    }
    // The cursor is first collapsed at from, then extended by to-from characters with selection
    // on.
    MoveRight(c, from, false);
    MoveRight(c, to - from, true);
    return c;
}

class LoWordRange final : public FontSetters<WordRange, LoFontTraits<WordFontLimits>> {
public:
    // Offsets are stored as given and checked against the story only when a cursor is built.
    LoWordRange(Model model, qsizetype start, qsizetype end) : m_model(std::move(model)), m_start(start), m_end(end) {}

    int Start() const override { return int(m_start); }
    int End() const override { return int(m_end); }

    QString Text() const override {
        CheckOpen(m_model);
        return Uno([&] {
            QString out;
            for (const Part& p : storyParts(m_model)) {
                // Each part is clipped to the range. For [1,5) over the storyParts example, part
                // [0,3) gives "i\r" and part [3,7) gives "ab", so the result is "i\rab".
                const qsizetype from = std::max(m_start, p.start), to = std::min(m_end, p.start + p.length);
                // Terminators do appear in the returned text, although no cursor ever covers them.
                if (from < to)
                    out += (p.text + (p.paragraph.is() ? QStringLiteral("\r") : CellMark)).mid(from - p.start, to - from);
            }
            return out;
        });
    }
    void SetText(const QString& text) override {
        // The range then ends right after the new text: [2,6) set to "xy" becomes [2,4). A range
        // crossing a table throws in cursor() before anything is written.
        Uno([&] { cursor()->setString(toOU(text)); });
        m_end = m_start + text.size();
    }
    void InsertAfter(const QString& text) override {
        Uno([&] {
            // An empty range at m_end gives a collapsed cursor, so setString inserts there without
            // replacing; afterwards this range grows to cover the insert.
            LoWordRange after(m_model, m_end, m_end);
            after.cursor()->setString(toOU(text));
        });
        m_end += text.size();
    }
    void Select() override {
        Uno([&] {
            Reference<css::view::XSelectionSupplier>(m_model->getCurrentController(), UNO_QUERY_THROW)
                ->select(css::uno::Any(TextRange(cursor(), UNO_QUERY_THROW)));
        });
    }

    CharacterFont Font() const override {
        return Uno([&] {
            // Reads the first character of the range; an empty range reads the character before
            // it, so [4,4) reads [3,4), and an empty range at 0 reads [0,1).
            const qsizetype from = m_end > m_start || m_start == 0 ? m_start : m_start - 1;
            LoWordRange first(m_model, from, from + 1);
            return ReadCharacterFont(Props(first.cursor(), UNO_QUERY_THROW), WordUnderlineSingle, WordUnderlineNone);
        });
    }

    // A cursor over the range: inside one cell, or over body paragraphs with no table
    // between them.
    Reference<css::text::XTextCursor> cursor() const {
        // The story is rebuilt here, so the bounds below follow the document as it is now.
        CheckOpen(m_model);
        const std::vector<Part> parts = storyParts(m_model);
        const qsizetype storyEnd = parts.empty() ? 0 : parts.back().start + parts.back().length;
        // The end of the story is itself a valid offset, so an empty range there passes.
        if (m_start < 0 || m_end < m_start || m_end > storyEnd)
            throw OfficeError(QStringLiteral("区域%1-%2超出文档").arg(m_start).arg(m_end));
        size_t first = 0;
        // first becomes the part holding m_start; a start at the story's end stays on the last
        // part.
        while (first + 1 < parts.size() && m_start >= parts[first].start + parts[first].length)
            ++first;
        // The part of the range's last character.
        size_t last = first;
        // An empty range keeps last equal to first. Otherwise m_end-1 is the last covered
        // character, so [0,3) in the storyParts example ends in part 0 even though 3 starts part
        // 1.
        while (m_end > m_start && last + 1 < parts.size() && m_end - 1 >= parts[last].start + parts[last].length)
            ++last;
        const Part& a = parts[first];
        const Part& b = parts[last];
        // A range inside one part needs only offsets relative to that part.
        if (first == last)
            return cursorIn(m_model, a, m_start - a.start, m_end - a.start);
        // A span over several parts is allowed only across body paragraphs; any cell among them,
        // at either end included, throws.
        for (size_t i = first; i <= last; ++i)
            if (!parts[i].paragraph.is())
                throw OfficeError(QStringLiteral("区域%1-%2跨越了段落与表格").arg(m_start).arg(m_end));
        // Two collapsed cursors mark the ends, and the first is extended to the second, so the
        // clipping in cursorIn still keeps a final CR out of the span.
        auto c = cursorIn(m_model, a, m_start - a.start, m_start - a.start);
        auto end = cursorIn(m_model, b, m_end - b.start, m_end - b.start);
        c->gotoRange(end->getStart(), true);
        return c;
    }

private:
    // Hands a fresh cursor over the range, as a property set, to the given setter; cursor()
    // applies the same bound and table checks as for text.
    void format(const std::function<void(const Props&)>& set) override {
        Uno([&] { set(Props(cursor(), UNO_QUERY_THROW)); });
    }

    Model m_model;
    qsizetype m_start, m_end;
};

// Throws when the model has no current controller, so the callers below check for a controller
// first.
Reference<css::view::XSelectionSupplier> selectionOf(const Model& model) {
    return Reference<css::view::XSelectionSupplier>(model->getCurrentController(), UNO_QUERY_THROW);
}

// The story position of a point given as a text range's start.
qsizetype positionOf(const Model& model, const std::vector<Part>& parts, const TextRange& point) {
    // Paragraph parts are tested against the body and cell parts by their text object, in story
    // order, and the first match wins.
    const auto text = point->getText();
    const auto body = bodyOf(model);
    for (const Part& p : parts) {
        if (p.paragraph.is()) {
            // A point inside a cell or a frame does not lie in the body's text, so body paragraphs
            // are skipped for it.
            if (text != body)
                continue;
            Reference<css::text::XTextRangeCompare> compare(body, UNO_QUERY_THROW);
            // The point lies in this paragraph when it is not before its start nor after its end.
            if (compare->compareRegionStarts(p.paragraph->getStart(), point) < 0 ||
                compare->compareRegionStarts(point, p.paragraph->getEnd()) < 0)
                continue;
            // The length of the text from the paragraph's start to the point is the offset within
            // the part.
            auto c = body->createTextCursorByRange(p.paragraph->getStart());
            c->gotoRange(point, true);
            return p.start + c->getString().getLength();
        }
        // Cells match by the identity of their text object with the point's text.
        if (p.cellText == text) {
            auto c = p.cellText->createTextCursor();
            c->gotoStart(false);
            c->gotoRange(point, true);
            return p.start + c->getString().getLength();
        }
    }
    // A point in no part, such as one inside a text frame, maps to 0.
    return 0;
}

} // namespace

WordRangePtr MakeWordRange(const Model& model, int start, int end) {
    // Only negative or reversed offsets are refused here; an end past the story is caught the
    // first time a cursor is needed.
    if (start < 0 || end < start)
        throw OfficeError(QStringLiteral("区域%1-%2无效").arg(start).arg(end));
    return std::make_shared<LoWordRange>(model, start, end);
}

WordRangePtr MakeContentRange(const Model& model) {
    return Uno([&] {
        // The range ends where the last part ends, so a table at the end of the body counts toward
        // its length.
        const auto parts = storyParts(model);
        return std::make_shared<LoWordRange>(model, 0, parts.empty() ? 0 : parts.back().start + parts.back().length);
    });
}

void InsertTextBox(const Model& model, const QString& text) {
    CheckOpen(model);
    Uno([&] {
        Reference<css::lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
        Reference<css::text::XTextFrame> frame(factory->createInstance(OUString("com.sun.star.text.TextFrame")),
                                               UNO_QUERY_THROW);
        // The frame is sized before it is inserted at the body's end; its text is set once it is
        // in the document, and then it is made the selection.
        Reference<css::drawing::XShape>(frame, UNO_QUERY_THROW)->setSize(css::awt::Size(4000, 1000));
        const auto body = bodyOf(model);
        body->insertTextContent(body->getEnd(), Reference<css::text::XTextContent>(frame, UNO_QUERY_THROW), false);
        frame->getText()->setString(toOU(text));
        selectionOf(model)->select(css::uno::Any(frame));
    });
}

int SelectedShapeType(const Model& model) {
    CheckOpen(model);
    return Uno([&] {
        // Without a controller there is no selection, and the answer is 0.
        if (!model->getCurrentController().is())
            return 0;
        Reference<css::uno::XInterface> selected;
        selectionOf(model)->getSelection() >>= selected;
        const Reference<css::lang::XServiceInfo> info(selected, UNO_QUERY);
        if (!info.is())
            return 0;
        // Frames and graphics are tested before shape collections, so a selected frame answers as
        // a text box.
        if (info->supportsService(OUString("com.sun.star.text.TextFrame")))
            return mso::TextBox;
        if (info->supportsService(OUString("com.sun.star.text.TextGraphicObject")))
            return 13; // msoPicture
        const Reference<css::drawing::XShapes> shapes(selected, UNO_QUERY);
        if (!shapes.is() || shapes->getCount() == 0)
            return 0;
        int type = 0;
        for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
            const Reference<css::lang::XServiceInfo> shape(shapes->getByIndex(i), UNO_QUERY);
            const auto is = [&](const char* service) {
                return shape.is() && shape->supportsService(OUString::createFromAscii(service));
            };
            int t = mso::AutoShape;
            if (is("com.sun.star.drawing.PolyPolygonShape") || is("com.sun.star.drawing.ClosedBezierShape") ||
                is("com.sun.star.drawing.OpenBezierShape") || is("com.sun.star.drawing.PolyLineShape"))
                t = mso::Freeform;
            else if (is("com.sun.star.drawing.TextShape"))
                t = mso::TextBox;
            // The first shape sets the type, and any later shape of another type turns it into
            // Mixed for good, since t is never Mixed. A TextShape followed by a rectangle gives
            // TextBox, then Mixed.
            type = i == 0 || type == t ? t : mso::Mixed;
        }
        return type;
    });
}

WordRangePtr SelectedRange(const Model& model) {
    CheckOpen(model);
    return Uno([&]() -> WordRangePtr {
        if (!model->getCurrentController().is())
            return nullptr;
        Reference<css::uno::XInterface> selected;
        selectionOf(model)->getSelection() >>= selected;
        const auto parts = storyParts(model);
        // A cell selection spans from the start of its first cell to the end of its last one in
        // story order, cell marks included.
        const Reference<css::text::XTextTableCursor> cells(selected, UNO_QUERY);
        if (cells.is()) {
            const auto ranges = SelectedCellRanges(model);
            if (ranges.empty())
                return nullptr;
            return std::make_shared<LoWordRange>(model, ranges.front()->Start(), ranges.back()->End());
        }
        const Reference<css::container::XIndexAccess> ranges(selected, UNO_QUERY);
        if (!ranges.is() || ranges->getCount() == 0)
            return nullptr;
        // Only the first of several selected ranges is used; a backwards selection, with its end
        // before its start, is put in order below.
        const TextRange first(ranges->getByIndex(0), UNO_QUERY);
        if (!first.is())
            return nullptr;
        qsizetype a = positionOf(model, parts, first->getStart()), b = positionOf(model, parts, first->getEnd());
        if (b < a)
            std::swap(a, b);
        return std::make_shared<LoWordRange>(model, a, b);
    });
}

std::vector<WordRangePtr> SelectedCellRanges(const Model& model) {
    CheckOpen(model);
    return Uno([&] {
        std::vector<WordRangePtr> out;
        if (!model->getCurrentController().is())
            return out;
        Reference<css::uno::XInterface> selected;
        selectionOf(model)->getSelection() >>= selected;
        const Reference<css::text::XTextTableCursor> cells(selected, UNO_QUERY);
        // Both are needed: the table cursor's range name says which cells are selected, and the
        // view cursor says which table they are in.
        const auto table = TextSelectionTable(model);
        if (!cells.is() || !table.is())
            return out;
        // A single-cell name such as "B2" has no colon, so the first and the last corner are the
        // same.
        const QStringList corners = toQ(cells->getRangeName()).split(u':');
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (!ParseWriterCellName(corners.first(), r1, c1) || !ParseWriterCellName(corners.last(), r2, c2))
            return out;
        // Tables are compared through XInterface, since UNO object identity holds only between
        // XInterface references.
        const Reference<css::uno::XInterface> wanted(table, UNO_QUERY);
        // Each matching cell covers its text and its mark, e.g. [3,7) in the storyParts example,
        // and the results follow story order.
        for (const Part& p : storyParts(model))
            if (p.table.is() && Reference<css::uno::XInterface>(p.table, UNO_QUERY) == wanted &&
                p.row >= std::min(r1, r2) && p.row <= std::max(r1, r2) && p.column >= std::min(c1, c2) &&
                p.column <= std::max(c1, c2))
                out.push_back(std::make_shared<LoWordRange>(model, p.start, p.start + p.length));
        return out;
    });
}

} // namespace qv::office::lo
