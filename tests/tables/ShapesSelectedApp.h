#pragma once
// A spreadsheet application as it answers while shapes, not cells, are selected.
#include "automation/office/Spreadsheet.h"

namespace qv::test {

// The application as it answers while shapes, not cells, are selected: everything passes
// to the real one but the selection, which is no block of cells.
class ShapesSelected final : public office::ExcelApp {
public:
    explicit ShapesSelected(office::ExcelAppPtr app) : m_app(std::move(app)) {}
    bool Visible() const override { return m_app->Visible(); }
    void SetVisible(bool visible) override { m_app->SetVisible(visible); }
    std::vector<office::WorkbookPtr> Workbooks() const override { return m_app->Workbooks(); }
    office::WorkbookPtr OpenWorkbook(const QString& path) override { return m_app->OpenWorkbook(path); }
    office::WorkbookPtr OpenWorkbookReadOnly(const QString& path) override { return m_app->OpenWorkbookReadOnly(path); }
    office::WorkbookPtr AddWorkbook() override { return m_app->AddWorkbook(); }
    office::WorkbookPtr OpenDocumentTables(const office::WordDocument& source) override {
        return m_app->OpenDocumentTables(source);
    }
    office::WorkbookPtr ActiveWorkbook() const override { return m_app->ActiveWorkbook(); }
    office::RangePtr Selection() const override { return nullptr; }
    bool ScreenUpdating() const override { return m_app->ScreenUpdating(); }
    void SetScreenUpdating(bool on) override { m_app->SetScreenUpdating(on); }

private:
    office::ExcelAppPtr m_app;
};

} // namespace qv::test
