/*
 * Adapts a Writer document model and the shared session to the WordDocument and WordApp
 * interfaces. LoWordApp finds, opens or creates text documents through the session and wraps each
 * model in a new LoDocument holding the session and the model, so many handles may point at one
 * model. LoDocument checks that its model is open on each call, then queries the body, the tables
 * or the folder directly, or hands ranges, tables, printing and storing to the neighbouring
 * backend helpers. Visibility and screen-updating flags live in the session, shared by every
 * handle, and new or opened documents take the visibility flag from it.
 */
#include "automation/office/libreoffice/LoWordProcessor.h"

#include "automation/office/libreoffice/LoPrinting.h"
#include "automation/office/libreoffice/LoWordRange.h"
#include "automation/office/libreoffice/LoWordTable.h"

#include "automation/office/OfficeTheme.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFileInfo>

namespace qv::office::lo {

namespace {

using rtl::OUString;
using Model = Reference<css::frame::XModel>;

// Pairs of file extension and Writer filter name handed to StoreDocument by SaveAs. The list is
// built once, on first use, and kept for the program's life.
const std::vector<std::pair<QString, const char*>>& writerFilters() {
    static const std::vector<std::pair<QString, const char*>> filters{
        {QStringLiteral("docx"), "MS Word 2007 XML"},
        {QStringLiteral("doc"), "MS Word 97"},
        {QStringLiteral("odt"), "writer8"},
        {QStringLiteral("rtf"), "Rich Text Format"},
        {QStringLiteral("txt"), "Text"},
    };
    return filters;
}

// UNO_QUERY_THROW makes this throw when the model is not a text document, rather than return a
// null text.
Reference<css::text::XText> bodyOf(const Model& model) {
    return Reference<css::text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
}

// The body's paragraphs, tables left out.
std::vector<Reference<css::text::XTextRange>> paragraphsOf(const Model& model) {
    std::vector<Reference<css::text::XTextRange>> paragraphs;
    Reference<css::container::XEnumeration> items =
        Reference<css::container::XEnumerationAccess>(bodyOf(model), UNO_QUERY_THROW)->createEnumeration();
    while (items->hasMoreElements()) {
        // Items that are not XServiceInfo, and tables, are dropped, so a table between two
        // paragraphs does not shift the numbering that Paragraphs uses.
        Reference<css::lang::XServiceInfo> item(items->nextElement(), UNO_QUERY);
        if (item.is() && item->supportsService(OUString("com.sun.star.text.Paragraph")))
            paragraphs.emplace_back(item, UNO_QUERY_THROW);
    }
    return paragraphs;
}

class LoDocument final : public WordDocument {
public:
    LoDocument(std::shared_ptr<Session> session, Model model) : m_session(std::move(session)), m_model(std::move(model)) {}

    QString Name() const override {
        CheckOpen(m_model);
        return DocumentName(m_model);
    }
    QString Path() const override {
        CheckOpen(m_model);
        return DocumentFolder(m_model);
    }

    // Rebuilds the paragraph list on every call, so the count follows edits made since the last
    // call; the cost grows with the length of the body.
    int ParagraphsCount() const override {
        CheckOpen(m_model);
        return Uno([&] { return int(paragraphsOf(m_model).size()); });
    }
    QString Paragraphs(int index) const override {
        CheckOpen(m_model);
        return Uno([&] {
            const auto paragraphs = paragraphsOf(m_model);
            // Indexes are 1-based, so index 1 reads paragraphs[0]; 0, negatives and anything past
            // the count throw OfficeError.
            if (index < 1 || index > int(paragraphs.size()))
                throw OfficeError(QStringLiteral("没有第%1段").arg(index));
            return toQ(paragraphs[size_t(index - 1)]->getString());
        });
    }
    void AppendParagraph(const QString& text) override {
        CheckOpen(m_model);
        Uno([&] {
            const auto body = bodyOf(m_model);
            // The break goes in first, so the text starts a new paragraph after the last one
            // instead of extending it; an empty text still leaves a new empty paragraph.
            body->insertControlCharacter(body->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK, false);
            body->insertString(body->getEnd(), toOU(text), false);
        });
    }

    WordRangePtr Range(int start, int end) const override {
        CheckOpen(m_model);
        return MakeWordRange(m_model, start, end);
    }
    WordRangePtr Content() const override {
        CheckOpen(m_model);
        return MakeContentRange(m_model);
    }
    void AddTextBox(const QString& text) override {
        CheckOpen(m_model);
        InsertTextBox(m_model, text);
    }

    int TablesCount() const override {
        CheckOpen(m_model);
        return Uno([&] { return int(tables()->getCount()); });
    }
    WordTablePtr Tables(int index) const override {
        CheckOpen(m_model);
        return Uno([&] {
            const auto all = tables();
            // Tables are numbered from 1 in the order the document's table collection lists them;
            // the collection is fetched anew, so tables added since count.
            if (index < 1 || index > all->getCount())
                throw OfficeError(QStringLiteral("没有第%1个表格").arg(index));
            return MakeWordTable(m_session, m_model,
                                 Reference<css::text::XTextTable>(all->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    WordTablePtr AddTable(int rows, int columns) override {
        CheckOpen(m_model);
        // Checked before any UNO call, so a request for 0 rows or 0 columns throws without
        // touching the document.
        if (rows < 1 || columns < 1)
            throw OfficeError(QStringLiteral("表格至少要有一行一列"));
        return Uno([&] {
            Reference<css::lang::XMultiServiceFactory> factory(m_model, UNO_QUERY_THROW);
            Reference<css::text::XTextTable> table(factory->createInstance(OUString("com.sun.star.text.TextTable")),
                                                   UNO_QUERY_THROW);
            // The table is sized while it is still detached, then anchored at the body's end,
            // after all existing content.
            table->initialize(rows, columns);
            const auto body = bodyOf(m_model);
            body->insertTextContent(body->getEnd(), Reference<css::text::XTextContent>(table, UNO_QUERY_THROW), false);
            return MakeWordTable(m_session, m_model, table);
        });
    }

    quint32 ThemeColorScheme(int index) const override {
        CheckOpen(m_model);
        // index runs from 1 to ThemeSchemeColours and picks element index-1 of whichever colour
        // set is used below.
        if (index < 1 || index > ThemeSchemeColours)
            throw OfficeError(QStringLiteral("主题颜色序号超出范围：%1").arg(index));
        // Writer keeps no theme: the .docx it was loaded from or saved to has it.
        const QString folder = DocumentFolder(m_model);
        std::optional<ThemeColours> theme;
        // A document with no folder, for example one never saved, goes straight to the default
        // theme; a file that yields no theme falls back to it as well.
        if (!folder.isEmpty())
            theme = ReadDocxThemeColours(folder + u'/' + DocumentName(m_model));
        return (theme ? *theme : DefaultOfficeTheme())[size_t(index - 1)];
    }

    void SaveAs(const QString& path) override {
        CheckOpen(m_model);
        StoreDocument(m_model, path, writerFilters());
    }
    void Close() override {
        CheckOpen(m_model);
        CloseDocument(m_model);
    }
    int PagesCount() const override {
        CheckOpen(m_model);
        return TextPagesCount(m_model);
    }
    void ExportPdf(const QString& pdf, const QString& pageRanges) override {
        CheckOpen(m_model);
        // PageRange is sent only when given, so an empty string leaves the export's own default
        // range.
        std::vector<css::beans::PropertyValue> data;
        if (!pageRanges.isEmpty())
            data.push_back(Property("PageRange", css::uno::Any(toOU(pageRanges))));
        ExportDocumentPdf(m_model, pdf, data);
    }

    // Read by TextModelOf to reach the model behind a handle of this backend.
    const Model& model() const { return m_model; }

private:
    // Fetched on each use, so indexes reflect tables added or removed after this handle was made.
    Reference<css::container::XIndexAccess> tables() const {
        return Reference<css::container::XIndexAccess>(
            Reference<css::text::XTextTablesSupplier>(m_model, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW);
    }

    std::shared_ptr<Session> m_session;
    Model m_model;
};

class LoWordApp final : public WordApp {
public:
    explicit LoWordApp(std::shared_ptr<Session> session) : m_session(std::move(session)) {}

    // Answers from the session flag, not by asking any window.
    bool Visible() const override { return m_session->wordVisible; }
    // The flag is stored first so documents opened later take it; then each open text document is
    // shown or hidden.
    void SetVisible(bool visible) override {
        m_session->wordVisible = visible;
        for (const auto& model : DocumentsOf(*m_session, TextService))
            ShowDocument(*m_session, model, visible);
    }

    // Each call wraps every open text model in a new handle, even when handles for them already
    // exist.
    std::vector<WordDocumentPtr> Documents() const override {
        std::vector<WordDocumentPtr> docs;
        for (const auto& model : DocumentsOf(*m_session, TextService))
            docs.push_back(std::make_shared<LoDocument>(m_session, model));
        return docs;
    }
    WordDocumentPtr AddDocument() override {
        // A new empty Writer document, opened with the session's current visibility.
        return std::make_shared<LoDocument>(m_session,
            LoadDocument(*m_session, OUString("private:factory/swriter"), m_session->wordVisible, TextService));
    }
    WordDocumentPtr OpenDocument(const QString& path) override {
        // An open document found for the same path is reused instead of loading a second copy.
        if (const Model open = FindOpenDocument(*m_session, path, TextService); open.is())
            return std::make_shared<LoDocument>(m_session, open);
        return std::make_shared<LoDocument>(m_session,
            LoadDocument(*m_session, FileUrl(path), m_session->wordVisible, TextService));
    }
    WordDocumentPtr OpenDocumentReadOnly(const QString& path) override {
        // Always passes false for the visibility argument that the other loads fill from
        // wordVisible, plus a trailing true.
        return std::make_shared<LoDocument>(m_session, LoadDocument(*m_session, FileUrl(path), false, TextService, true));
    }
    WordDocumentPtr ActiveDocument() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        // Null, not an error, when no text document is active.
        return model.is() ? std::make_shared<LoDocument>(m_session, model) : nullptr;
    }

    int SelectionType() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        // Without an active text document the selection queries answer 0, null or an empty list
        // instead of throwing.
        return model.is() ? TextSelectionType(model) : 0;
    }
    WordTablePtr SelectionTable() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        if (!model.is())
            return nullptr;
        const auto table = TextSelectionTable(model);
        return table.is() ? MakeWordTable(m_session, model, table) : nullptr;
    }

    WordRangePtr SelectionRange() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        return model.is() ? SelectedRange(model) : nullptr;
    }
    int SelectionShapeType() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        return model.is() ? SelectedShapeType(model) : 0;
    }
    std::vector<WordRangePtr> SelectionCells() const override {
        const Model model = ActiveDocumentOf(*m_session, TextService);
        return model.is() ? SelectedCellRanges(model) : std::vector<WordRangePtr>{};
    }

    bool ScreenUpdating() const override { return m_session->wordScreenUpdating; }
    void SetScreenUpdating(bool on) override {
        // Passes the session's screen-updating flag and its paint-lock state for text documents,
        // together with the new value.
        SetPaintLocked(*m_session, TextService, m_session->wordScreenUpdating, m_session->wordPaintLocked, on);
    }
    // Unlocked controllers repaint by themselves.
    void ScreenRefresh() override {}

private:
    std::shared_ptr<Session> m_session;
};

} // namespace

// Wraps a model obtained elsewhere, such as the scratch document a table copy creates, as a
// document handle.
WordDocumentPtr MakeWordDocument(const std::shared_ptr<Session>& session, const Model& model) {
    return std::make_shared<LoDocument>(session, model);
}

Model TextModelOf(const WordDocument& document) {
    // dynamic_cast gives null for any WordDocument that is not a LoDocument, and an empty
    // reference is returned for it.
    const auto* own = dynamic_cast<const LoDocument*>(&document);
    return own ? own->model() : Model();
}

WordAppPtr MakeWordApp(const std::shared_ptr<Session>& session) { return std::make_shared<LoWordApp>(session); }

} // namespace qv::office::lo
