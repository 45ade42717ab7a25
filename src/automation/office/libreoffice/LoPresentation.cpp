/*
 * Serves the PowerPoint side of the automation from LibreOffice presentation documents.
 * LoPowerPointApp shares the session with the other applications and keeps its visibility flag
 * there, so documents it loads later open shown or hidden accordingly; it hands out a fresh
 * LoPresentation for each document it lists or opens. Each LoPresentation holds one model and
 * checks it is still open before each call, so a handle to a closed presentation throws
 * OfficeError rather than reaching a disposed object.
 */
#include "automation/office/libreoffice/LoPresentation.h"

#include "automation/office/libreoffice/LoPrinting.h"

#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>

namespace qv::office::lo {

namespace {

using Model = Reference<css::frame::XModel>;

constexpr const char* PresentationService = "com.sun.star.presentation.PresentationDocument";

class LoPresentation final : public Presentation {
public:
    explicit LoPresentation(Model model) : m_model(std::move(model)) {}

    QString Name() const override {
        CheckOpen(m_model);
        return DocumentName(m_model);
    }
    QString Path() const override {
        CheckOpen(m_model);
        return DocumentFolder(m_model);
    }
    int SlidesCount() const override {
        CheckOpen(m_model);
        return Uno([&] {
            // The slide count is the number of draw pages the document supplies.
            return int(Reference<css::drawing::XDrawPagesSupplier>(m_model, UNO_QUERY_THROW)->getDrawPages()->getCount());
        });
    }
    void Close() override {
        CheckOpen(m_model);
        CloseDocument(m_model);
    }
    void ExportPdf(const QString& pdf, PresentationPdf content) override {
        CheckOpen(m_model);
        // Hidden slides are always exported; the two notes flags are added only for notes pages,
        // which then export those pages alone.
        std::vector<css::beans::PropertyValue> data{Property("ExportHiddenSlides", css::uno::Any(true))};
        if (content == PresentationPdf::NotesPages) {
            data.push_back(Property("ExportNotesPages", css::uno::Any(true)));
            data.push_back(Property("ExportOnlyNotesPages", css::uno::Any(true)));
        }
        ExportDocumentPdf(m_model, pdf, data);
    }
    std::vector<SlideOutline> Outline() const override {
        CheckOpen(m_model);
        return PresentationOutline(m_model);
    }

private:
    Model m_model;
};

class LoPowerPointApp final : public PowerPointApp {
public:
    explicit LoPowerPointApp(std::shared_ptr<Session> session) : m_session(std::move(session)) {}

    bool Visible() const override { return m_session->powerPointVisible; }
    void SetVisible(bool visible) override {
        // Stored first so later loads follow it, then applied to each open presentation, hidden
        // read-only ones included.
        m_session->powerPointVisible = visible;
        for (const auto& model : DocumentsOf(*m_session, PresentationService))
            ShowDocument(*m_session, model, visible);
    }

    std::vector<PresentationPtr> Presentations() const override {
        std::vector<PresentationPtr> shows;
        for (const auto& model : DocumentsOf(*m_session, PresentationService))
            shows.push_back(std::make_shared<LoPresentation>(model));
        return shows;
    }
    PresentationPtr OpenPresentation(const QString& path) override {
        // A file already open, under any spelling of its path, is reused rather than loaded twice.
        if (const Model open = FindOpenDocument(*m_session, path, PresentationService); open.is())
            return std::make_shared<LoPresentation>(open);
        return std::make_shared<LoPresentation>(
            LoadDocument(*m_session, FileUrl(path), m_session->powerPointVisible, PresentationService));
    }

    PresentationPtr OpenPresentationReadOnly(const QString& path) override {
        // Always a new hidden read-only load, even when the file is already open; FindOpenDocument
        // is not consulted.
        return std::make_shared<LoPresentation>(LoadDocument(*m_session, FileUrl(path), false, PresentationService, true));
    }

private:
    std::shared_ptr<Session> m_session;
};

} // namespace

PowerPointAppPtr MakePowerPointApp(const std::shared_ptr<Session>& session) {
    return std::make_shared<LoPowerPointApp>(session);
}

} // namespace qv::office::lo
