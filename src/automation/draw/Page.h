#pragma once
// A page (or the master page). The page box runs from (0, 0) to (width, height) in
// document space. Page.Shapes includes the master page's layers.
#include "automation/draw/Collection.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Layer.h"

#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct PageNode;
}

class Page {
public:
    Page() = default;
    explicit Page(std::shared_ptr<internal::PageNode> node) : m_node(std::move(node)) {}
    bool IsNull() const { return !m_node; }
    bool operator==(const Page& o) const { return m_node == o.m_node; }
    bool operator!=(const Page& o) const { return m_node != o.m_node; }

    int Index() const; // 1-based; 0 for the master page
    bool IsMaster() const;
    QString Name() const;
    void SetName(const QString& name) const;
    qv::draw::Document Document() const;
    // Makes it the active page; the selection is cleared when the page changes.
    void Activate() const;
    // HostError for the last remaining page and for the master page.
    void Delete() const;

    double LeftX() const;
    double RightX() const;
    double TopY() const;
    double BottomY() const;
    double CenterX() const;
    double CenterY() const;
    double SizeWidth() const;
    double SizeHeight() const;
    void SetSize(double width, double height) const;
    void SetSizeWidth(double width) const;
    void SetSizeHeight(double height) const;

    // The page's own layers, top layer first.
    Collection<Layer> Layers() const;
    // Every layer whose shapes the page shows, front to back: master guides and desktop,
    // the page's layers, master user layers, master grid.
    Collection<Layer> AllLayers() const;
    Layer ActiveLayer() const;
    Layer DesktopLayer() const;
    Layer GuidesLayer() const;
    Layer GridLayer() const;
    Layer CreateLayer(const QString& name) const;
    qv::draw::Shapes Shapes() const;
    void UnlockAllShapes() const;

    const std::shared_ptr<internal::PageNode>& node() const { return m_node; }
    internal::PageNode& live() const;

private:
    std::shared_ptr<internal::PageNode> m_node;
};

} // namespace qv::draw
