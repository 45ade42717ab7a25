#include "automation/office/memory/MemoryWordProcessor.h"

#include "automation/office/OfficeError.h"

#include <QFileInfo>

namespace qv::office::memory {

namespace {

[[noreturn]] void refuse(const QString& why) { throw OfficeError(why); }

const DocNode& liveDoc(const std::shared_ptr<DocNode>& doc) {
    if (doc->closed)
        refuse(QStringLiteral("文档已关闭"));
    return *doc;
}

class MemoryTable final : public WordTable {
public:
    explicit MemoryTable(std::shared_ptr<TableNode> table) : m_table(std::move(table)) {}

    int RowsCount() const override { return live().rows; }
    int ColumnsCount() const override { return live().columns; }
    QString CellText(int row, int column) const override { return live().cells[slot(row, column)]; }
    void SetCellText(int row, int column, const QString& text) override {
        live();
        m_table->cells[slot(row, column)] = text;
    }

private:
    const TableNode& live() const {
        const auto doc = m_table->doc.lock();
        if (!doc || doc->closed)
            refuse(QStringLiteral("表格所在的文档已关闭"));
        return *m_table;
    }
    size_t slot(int row, int column) const {
        const TableNode& t = live();
        if (row < 1 || row > t.rows || column < 1 || column > t.columns)
            refuse(QStringLiteral("表格中没有第%1行第%2列的单元格").arg(row).arg(column));
        return size_t((row - 1) * t.columns + column - 1);
    }

    std::shared_ptr<TableNode> m_table;
};

class MemoryDocument final : public WordDocument {
public:
    explicit MemoryDocument(std::shared_ptr<DocNode> doc) : m_doc(std::move(doc)) {}

    QString Name() const override { return liveDoc(m_doc).name; }
    QString Path() const override { return liveDoc(m_doc).path; }

    int ParagraphsCount() const override { return int(liveDoc(m_doc).paragraphs.size()); }
    QString Paragraphs(int index) const override {
        const auto& paragraphs = liveDoc(m_doc).paragraphs;
        if (index < 1 || index > int(paragraphs.size()))
            refuse(QStringLiteral("没有第%1段").arg(index));
        return paragraphs[size_t(index - 1)];
    }
    void AppendParagraph(const QString& text) override {
        liveDoc(m_doc);
        m_doc->paragraphs.push_back(text);
    }

    int TablesCount() const override { return int(liveDoc(m_doc).tables.size()); }
    WordTablePtr Tables(int index) const override {
        const auto& tables = liveDoc(m_doc).tables;
        if (index < 1 || index > int(tables.size()))
            refuse(QStringLiteral("没有第%1个表格").arg(index));
        return std::make_shared<MemoryTable>(tables[size_t(index - 1)]);
    }
    WordTablePtr AddTable(int rows, int columns) override {
        liveDoc(m_doc);
        if (rows < 1 || columns < 1)
            refuse(QStringLiteral("表格至少要有一行一列"));
        auto table = std::make_shared<TableNode>();
        table->doc = m_doc;
        table->rows = rows;
        table->columns = columns;
        table->cells.resize(size_t(rows) * size_t(columns));
        m_doc->tables.push_back(table);
        return std::make_shared<MemoryTable>(table);
    }

    quint32 ThemeColorScheme(int index) const override {
        const auto& theme = liveDoc(m_doc).theme;
        if (index < 1 || index > int(theme.size()))
            refuse(QStringLiteral("主题颜色序号超出范围：%1").arg(index));
        return theme[size_t(index - 1)];
    }

    void SaveAs(const QString& path) override {
        liveDoc(m_doc);
        const QString file = CleanFilePath(path);
        WriteDocFile(*m_doc, file);
        NameAfterFile(*m_doc, file);
    }
    void Close() override {
        liveDoc(m_doc);
        m_doc->closed = true;
        if (const auto state = m_doc->office.lock())
            std::erase(state->docs, m_doc);
    }
    int PagesCount() const override {
        liveDoc(m_doc);
        refuse(CannotLayOutText());
    }
    void ExportPdf(const QString&, const QString&) override {
        liveDoc(m_doc);
        refuse(CannotLayOutText());
    }

private:
    std::shared_ptr<DocNode> m_doc;
};

class MemoryWordApp final : public WordApp {
public:
    explicit MemoryWordApp(std::shared_ptr<OfficeState> state) : m_state(std::move(state)) {}

    bool Visible() const override { return live()->wordVisible; }
    void SetVisible(bool visible) override { live()->wordVisible = visible; }

    std::vector<WordDocumentPtr> Documents() const override {
        std::vector<WordDocumentPtr> docs;
        for (const auto& d : live()->docs)
            docs.push_back(std::make_shared<MemoryDocument>(d));
        return docs;
    }
    WordDocumentPtr AddDocument() override {
        auto doc = std::make_shared<DocNode>();
        doc->name = live()->nextUntitledName();
        return adopt(doc);
    }
    WordDocumentPtr OpenDocument(const QString& path) override {
        const QString file = CleanFilePath(path);
        for (const auto& d : live()->docs)
            if (!d->path.isEmpty() && d->path + u'/' + d->name == file) {
                live()->activeDoc = d;
                return std::make_shared<MemoryDocument>(d);
            }
        return OpenDocumentReadOnly(file);
    }
    WordDocumentPtr OpenDocumentReadOnly(const QString& path) override {
        const QString file = CleanFilePath(path);
        auto doc = ReadDocFile(file);
        NameAfterFile(*doc, file);
        return adopt(doc);
    }
    WordDocumentPtr ActiveDocument() const override {
        auto active = live()->activeDoc.lock();
        if (!active || active->closed)
            active = live()->docs.empty() ? nullptr : live()->docs.back();
        return active ? std::make_shared<MemoryDocument>(active) : nullptr;
    }

private:
    const std::shared_ptr<OfficeState>& live() const {
        if (m_state->ended)
            refuse(QStringLiteral("办公程序已关闭"));
        return m_state;
    }
    WordDocumentPtr adopt(const std::shared_ptr<DocNode>& doc) {
        doc->office = m_state;
        for (auto& table : doc->tables)
            table->doc = doc;
        live()->docs.push_back(doc);
        live()->activeDoc = doc;
        return std::make_shared<MemoryDocument>(doc);
    }

    std::shared_ptr<OfficeState> m_state;
};

} // namespace

WordAppPtr MakeWordApp(const std::shared_ptr<OfficeState>& state) { return std::make_shared<MemoryWordApp>(state); }

} // namespace qv::office::memory
