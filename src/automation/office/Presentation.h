#pragma once
// The presentation program as the print manager drives it (PowerPoint's object model,
// reached through LibreOffice Impress or the in-memory model). Handles are shared
// pointers; every member may throw OfficeError.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace qv::office {

// What a presentation's PDF shows: the slides, or the notes pages (slide and notes).
enum class PresentationPdf { Slides, NotesPages };

// One slide's text as an outline shows it: the title, then the outline paragraphs with
// their levels (0 the first).
struct SlideOutline {
    QString title;
    std::vector<std::pair<int, QString>> paragraphs;
};

class Presentation {
public:
    virtual ~Presentation() = default;

    virtual QString Name() const = 0;
    // The folder without a trailing "/".
    virtual QString Path() const = 0;
    QString FullName() const;

    virtual int SlidesCount() const = 0;
    // Closes without saving. Every handle into it throws afterwards.
    virtual void Close() = 0;

    // Writes every slide, hidden ones included, as PDF; one page a slide. OfficeError where
    // the office cannot render (the in-memory model) or the file cannot be written.
    virtual void ExportPdf(const QString& pdf, PresentationPdf content) = 0;
    // The slides' texts in order (the in-memory model knows no texts: empty outlines).
    virtual std::vector<SlideOutline> Outline() const = 0;
};
using PresentationPtr = std::shared_ptr<Presentation>;

class PowerPointApp {
public:
    virtual ~PowerPointApp() = default;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // The open presentations, oldest first.
    virtual std::vector<PresentationPtr> Presentations() const = 0;
    // Presentations.Open: opens the file (.odp, .pptx and what else the program reads), or
    // answers the presentation that already holds it.
    virtual PresentationPtr OpenPresentation(const QString& path) = 0;
    // Opens the file read-only and hidden, for printing (see ExcelApp::OpenWorkbookReadOnly).
    virtual PresentationPtr OpenPresentationReadOnly(const QString& path) = 0;
};
using PowerPointAppPtr = std::shared_ptr<PowerPointApp>;

} // namespace qv::office
