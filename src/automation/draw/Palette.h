#pragma once
// Colour palettes of an application. `Application::Palettes` lists the palettes open in
// the host, in the order they were opened; the default CMYK palette is open from the
// start. Palettes belong to the application, not to a document, and are not saved.
// docs/draw-host.md writes down the default palette and the fixed palette a colour can
// be taken from (`Color::FixedAssign`).
//
// A palette that was closed, or whose application quit, can no longer be used: every
// member of it throws HostError with the code HostError::ClosedPalette.
#include "automation/draw/Collection.h"
#include "automation/draw/Color.h"

#include <QList>
#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct AppNode;
struct PaletteNode;
} // namespace internal

class Palette {
public:
    Palette() = default;
    explicit Palette(std::shared_ptr<internal::PaletteNode> node) : m_node(std::move(node)) {}
    bool IsNull() const { return !m_node; }
    bool operator==(const Palette& o) const { return m_node == o.m_node; }

    QString Name() const;
    int ColorCount() const;
    // Free copies of the palette's colours, in its order.
    Collection<qv::draw::Color> Colors() const;
    // A free copy of colour `index`, counted from 1; HostError outside 1..ColorCount.
    qv::draw::Color Color(int index) const;
    // Appends a copy of the colour (any model, no colour refused).
    void AddColor(const qv::draw::Color& colour) const;
    // Takes the palette out of the open palettes; afterwards it can no longer be used.
    void Close() const;

private:
    internal::PaletteNode& open() const;
    std::shared_ptr<internal::PaletteNode> m_node;
};

// The palettes open in an application, in the order they were opened.
class Palettes {
public:
    explicit Palettes(std::shared_ptr<internal::AppNode> app) : m_app(std::move(app)) {}

    int Count() const;
    // Counted from 1; HostError outside 1..Count.
    Palette Item(int index) const;
    QList<Palette> items() const;

    // A new open palette without colours, last in the order.
    Palette Create(const QString& name) const;
    // A palette of the colours the shapes of the active document's selection use (fills,
    // fountain stops, pattern colours, drawn outlines, text runs, table cells, group
    // members and PowerClip contents), each colour once, in the order the shapes use them
    // (selection order, a shape's fill before its outline, a group's members front to
    // back). A new palette last in the order; with overwrite, an open palette of that name
    // takes the colours instead and keeps its place. HostError without an active document.
    Palette CreateFromSelection(const QString& name, bool overwrite = false) const;
    // The same over every shape of the active document's pages (page order, each page's
    // layers from the top one down, each layer front to back).
    Palette CreateFromDocument(const QString& name, bool overwrite = false) const;

private:
    std::shared_ptr<internal::AppNode> m_app;
};

// The fixed palettes `Color::FixedAssign` reads: the host knows palette 8 only.
inline constexpr int KnownFixedPalette = 8;
// How many colours of that palette the host knows (indices 1..FixedPaletteColorCount).
int FixedPaletteColorCount(int paletteId);

} // namespace qv::draw
