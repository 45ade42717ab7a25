#pragma once
// The word processor as the system drives it (Word's object model, reached through
// LibreOffice Writer or the in-memory model). Handles are shared pointers; null is
// "Nothing". Every member may throw OfficeError.
//
// Paragraphs are those of the document's body, tables not counted; a paragraph's text
// has no paragraph mark. Table rows and columns count from 1.
#include <QString>
#include <memory>
#include <vector>

namespace qv::office {

class WordTable {
public:
    virtual ~WordTable() = default;
    virtual int RowsCount() const = 0;
    virtual int ColumnsCount() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const QString& text) = 0;
};
using WordTablePtr = std::shared_ptr<WordTable>;

// One colour of a document theme's colour scheme, by the scheme's own order:
// 1 dark 1, 2 light 1, 3 dark 2, 4 light 2, 5…10 accents 1…6, 11 hyperlink,
// 12 followed hyperlink.
inline constexpr int ThemeSchemeColours = 12;

class WordDocument {
public:
    virtual ~WordDocument() = default;

    // The file name, or the window title of a document never saved.
    virtual QString Name() const = 0;
    // The folder without a trailing "/"; "" for a document never saved.
    virtual QString Path() const = 0;
    QString FullName() const;

    // A new document holds one empty paragraph.
    virtual int ParagraphsCount() const = 0;
    // From 1; OfficeError when out of range.
    virtual QString Paragraphs(int index) const = 0;
    // Adds a paragraph holding `text` at the end of the document.
    virtual void AppendParagraph(const QString& text) = 0;

    virtual int TablesCount() const = 0;
    // From 1; OfficeError when out of range.
    virtual WordTablePtr Tables(int index) const = 0;
    // Adds an empty table at the end of the document.
    virtual WordTablePtr AddTable(int rows, int columns) = 0;

    // DocumentTheme.ThemeColorScheme(index).RGB as a window colour (red in the low
    // byte). A document without a theme of its own has the default Office theme.
    virtual quint32 ThemeColorScheme(int index) const = 0;

    virtual void SaveAs(const QString& path) = 0;
    // Closes without saving. Every handle into it throws afterwards.
    virtual void Close() = 0;

    // The pages of the laid-out document (Selection.Information(wdNumberOfPagesInDocument)).
    // OfficeError where the office cannot lay pages out (the in-memory model).
    virtual int PagesCount() const = 0;
    // Writes the pages `pageRanges` names ("1-3,5"; "" all pages) as PDF. OfficeError where
    // the office cannot render or the file cannot be written.
    virtual void ExportPdf(const QString& pdf, const QString& pageRanges) = 0;
};
using WordDocumentPtr = std::shared_ptr<WordDocument>;

class WordApp {
public:
    virtual ~WordApp() = default;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // The open documents, oldest first.
    virtual std::vector<WordDocumentPtr> Documents() const = 0;
    // Documents.Add: a new document, which becomes the active one.
    virtual WordDocumentPtr AddDocument() = 0;
    // Documents.Open: opens the file, or answers the document that already holds it.
    virtual WordDocumentPtr OpenDocument(const QString& path) = 0;
    // Opens the file read-only and hidden, for printing (see ExcelApp::OpenWorkbookReadOnly).
    virtual WordDocumentPtr OpenDocumentReadOnly(const QString& path) = 0;
    // Null when no document is open.
    virtual WordDocumentPtr ActiveDocument() const = 0;
};
using WordAppPtr = std::shared_ptr<WordApp>;

} // namespace qv::office
