// The stored chart string: read, drawn into a small preview, written back and read again.
// A string written from what was read reads back as the same chart, and writing that
// again gives the same string.
#include "FuzzSupport.h"
#include "colour/C_ChartAPI.h"

#include <QImage>
#include <cstdlib>
#include <stdexcept>

using namespace qv;

namespace {

bool sameSectors(const SectorList& a, const SectorList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Id != b[i].Id || a[i].Text != b[i].Text || a[i].LabelId != b[i].LabelId)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    ParsedChart first;
    try {
        first = SplitChartString(fuzz::text(data, size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    QImage preview(24, 24, QImage::Format_ARGB32);
    DrawChart(preview, first.Sectors);

    const bool rose = first.Kind == CoxCombKind;
    const QString written = ChartString(first.Sectors, rose, first.Radial);
    ParsedChart again;
    try {
        again = SplitChartString(written);
    } catch (const std::invalid_argument&) {
        std::abort(); // the writer's own string refused by the reader
    }
    if (again.Kind != first.Kind || again.Radial != first.Radial || !sameSectors(first.Sectors, again.Sectors))
        std::abort();
    if (ChartString(again.Sectors, again.Kind == CoxCombKind, again.Radial) != written)
        std::abort();
    return 0;
}
