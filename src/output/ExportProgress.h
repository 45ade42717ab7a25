#pragma once
// How the export engines show their progress and state on the window that runs them
// (every member may be empty).
#include <QString>
#include <functional>

namespace qv {

struct ExportProgress {
    std::function<void(bool)> Show;             // the progress strip shown or hidden
    std::function<void(int, int)> Step;         // done of total
    std::function<void(const QString&)> Caption; // the export button's caption

    void show(bool on) const { if (Show) Show(on); }
    void step(int done, int total) const { if (Step) Step(done, total); }
    void caption(const QString& text) const { if (Caption) Caption(text); }
};

} // namespace qv
