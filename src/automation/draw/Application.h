#pragma once
// The host application. Instances live in a registry keyed by version name
// ("CorelDRAW X4" .. "CorelDRAW 2021"); each has a main window whose title contains its
// version name and a handle that dies when the instance quits.
#include "automation/draw/Collection.h"
#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/Options.h"
#include "automation/draw/Palette.h"
#include "automation/draw/UserInput.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv::draw {

namespace internal {
struct AppNode;
}

class AppFrameWork;

class Application {
public:
    Application() = default;
    explicit Application(std::shared_ptr<internal::AppNode> node) : m_node(std::move(node)) {}
    bool IsNull() const { return !m_node; }
    bool operator==(const Application& o) const { return m_node == o.m_node; }
    bool IsAlive() const;

    // The ten version names in table order.
    static QStringList VersionNames();
    // 14..23 for a version name (exact, case-sensitive), 0 for any other text.
    static int VersionNumberOf(const QString& versionName);
    // Starts an instance serving the version and registers it. HostError for an unknown name.
    static Application Start(const QString& versionName);
    // The first registered instance of that version (registry order), null when none.
    static Application Find(const QString& versionName);
    // Every running instance, in registry (start) order.
    static QList<Application> Instances();

    QString VersionName() const;
    int VersionMajor() const;
    QString ClassName() const;       // "coreldraw.application.23"
    QString MainWindowTitle() const; // contains the version name
    qint32 MainWindowHandle() const;
    // Ends the instance: its documents close, its main window handle dies.
    void Quit();

    bool Visible() const;
    void SetVisible(bool v);
    bool Optimization() const;
    void SetOptimization(bool v);
    bool EventsEnabled() const;
    void SetEventsEnabled(bool v);

    Document ActiveDocument() const; // null when none
    Collection<Document> Documents() const;
    Document CreateDocument();
    // HostError when the file cannot be read.
    Document OpenDocument(const QString& path);
    Window ActiveWindow() const; // null without a document
    ShapeRange ActiveSelectionRange() const;
    Shape ActiveShape() const;
    Layer ActiveLayer() const;
    Page ActivePage() const;
    // The active document's unit (3 without a document).
    int Unit() const;
    void SetUnit(int unit);

    ShapeRange CreateShapeRange() const;
    Color CreateColor(const QString& colorText = {}) const;
    Color CreateHSBColor(double hue, int saturation, int brightness) const;
    Color CreateRGBColor(int r, int g, int b) const;
    Color CreateCMYKColor(int c, int m, int y, int k) const;
    Curve CreateCurve(const Document& document) const;
    Rect CreateRect(double x = 0, double y = 0, double width = 0, double height = 0) const;
    StructExportOptions CreateStructExportOptions() const { return {}; }
    StructImportOptions CreateStructImportOptions() const { return {}; }
    StructSaveAsOptions CreateStructSaveAsOptions() const { return {}; }
    StructPaletteOptions CreateStructPaletteOptions() const { return {}; }
    // The palettes open in the host, in the order they were opened (Palette.h).
    draw::Palettes Palettes() const;
    // The program's own commands by their command ids (FrameWork.Automation.InvokeItem).
    AppFrameWork FrameWork() const;

    // The source of GetUserClick/GetUserArea answers; by default a ScriptedUserInput
    // with an empty queue (every request times out).
    void SetUserInputSource(std::shared_ptr<UserInputSource> source);
    std::shared_ptr<UserInputSource> UserInput() const;

    const std::shared_ptr<internal::AppNode>& node() const { return m_node; }
    internal::AppNode& live() const;

private:
    std::shared_ptr<internal::AppNode> m_node;
};

// Command id of the boundary command: the outer edge of the active document's selection
// as a new curve (ShapeRange::CreateBoundary), which becomes the active shape.
inline constexpr char16_t kBoundaryCommandId[] = u"b0491566-5ffe-450a-b17e-f2f496b4eb22";

class AppAutomation {
public:
    explicit AppAutomation(Application app) : m_app(std::move(app)) {}
    // Runs the command with that id (case ignored) on the active document. HostError for
    // an id the host does not know, without a document, or when the command fails.
    void InvokeItem(const QString& itemId) const;

private:
    Application m_app;
};

class AppFrameWork {
public:
    explicit AppFrameWork(Application app) : m_app(std::move(app)) {}
    AppAutomation Automation() const { return AppAutomation(m_app); }

private:
    Application m_app;
};

} // namespace qv::draw
