// The colour replacer window at scale, each beside its reference in the same run:
// - "批量替换" of 20 pairs over 3 pages × 30,000 shapes (every page, groups looked into)
//   beside 20 × 3 direct ReplaceColor calls on each page's FindShapes range in one
//   command group (goal ≤ 1.1×: the window adds page switching and bookkeeping only);
// - FillSwatchGrid of a palette of 5,000 colours beside converting the same colours to
//   RGB in a plain loop (goal ≤ 2×).
// Each batch pass turns the pairs' find colours into their partners and the next pass
// turns them back, so every pass has the same work.
#include "automation/draw/DrawHost.h"
#include "colour/C_ColorReplacer.h"
#include "colour/ColorReplacer.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <memory>
#include <vector>

using namespace qv;
using namespace qv::draw;

namespace {

constexpr int kPages = 3;
constexpr int kShapesPerPage = 30000;
constexpr int kGroups = 100, kPerGroup = 10; // of the page's shapes, in groups
constexpr int kPairs = 20;
constexpr int kPaletteColours = 5000;

// The pairs' colours: find colour k and its partner, never used by the other shapes.
ColorValue pairColour(int k, bool partner) { return ColorValue::cmyk(100, 0, k, partner ? 20 : 10); }

struct Document3 {
    bench::AttachedHost host;
    std::unique_ptr<ColorReplacer> form;

    Document3() {
        CDRVersionName = host.app.VersionName();
        Document doc = CDRActiveDoc;
        doc.BeginCommandGroup(QStringLiteral("fill"));
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1) doc.AddPages(1).Activate();
            const Layer layer = doc.ActiveLayer();
            ShapeRange members;
            for (int i = 0; i < kShapesPerPage; ++i) {
                const double x = (i % 200) * 1.2, y = (i / 200) * 1.2;
                Shape s = layer.CreateRectangle(x, y + 1, x + 1, y);
                // One shape in five carries a pair's colour.
                s.ApplyUniformFill(Color(i % 5 == 0 ? pairColour((i / 5) % kPairs, false)
                                                    : ColorValue::cmyk(i % 100, 50, 20, 0)));
                if (i < kGroups * kPerGroup) {
                    members.Add(s);
                    if (members.Count() == kPerGroup) {
                        members.Group();
                        members = ShapeRange();
                    }
                }
            }
        }
        doc.Pages().Item(1).Activate();
        doc.EndCommandGroup();
        form = std::make_unique<ColorReplacer>();
        form->cbScope->setCurrentRow(0);
        form->InGroup->setChecked(true);
    }

    void fillPairList(bool back) {
        form->Grid3->SetRows(1);
        for (int k = 0; k < kPairs; ++k) {
            form->FindColor = Color(pairColour(k, back));
            form->ReplacementColor = Color(pairColour(k, !back));
            form->AddPairToList();
        }
    }
};

Document3& document3() {
    static Document3 d;
    return d;
}

void BM_BatchOfTwentyPairsOverThreePages(benchmark::State& state) {
    Document3& d = document3();
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        d.fillPairList(back);
        state.ResumeTiming();
        d.form->CommandReplaceList_Click();
        back = !back;
    }
    if (back) {
        d.fillPairList(true);
        d.form->CommandReplaceList_Click();
    }
    state.SetItemsProcessed(state.iterations() * kPairs * kPages * kShapesPerPage);
}
BENCHMARK(BM_BatchOfTwentyPairsOverThreePages)->Unit(benchmark::kMillisecond)->MinTime(3);

// The reference: the same replacements as direct engine calls, one command group.
void BM_DirectReplaceColorCalls(benchmark::State& state) {
    Document3& d = document3();
    const Collection<Page> pages = CDRActiveDoc.Pages();
    bool back = false;
    for (auto _ : state) {
        CDRCommandGroup group(QStringLiteral("替换颜色"));
        for (int k = 0; k < kPairs; ++k) {
            const Color find(pairColour(k, back)), replacement(pairColour(k, !back));
            for (const Page& page : pages)
                benchmark::DoNotOptimize(ReplaceColor(page.Shapes().FindShapes(FindArgs{.Recursive = true}), find,
                                                      replacement, false, false, true, true, true, false));
        }
        group.End();
        back = !back;
    }
    (void)d;
    if (back)
        for (int k = 0; k < kPairs; ++k)
            for (const Page& page : pages)
                ReplaceColor(page.Shapes().FindShapes(FindArgs{.Recursive = true}), Color(pairColour(k, true)),
                             Color(pairColour(k, false)), false, false, true, true, true, false);
    state.SetItemsProcessed(state.iterations() * kPairs * kPages * kShapesPerPage);
}
BENCHMARK(BM_DirectReplaceColorCalls)->Unit(benchmark::kMillisecond)->MinTime(3);

Palette bigPalette() {
    static Palette p = [] {
        Palette made = document3().host.app.Palettes().Create(QStringLiteral("big"));
        for (int i = 0; i < kPaletteColours; ++i)
            made.AddColor(Color(ColorValue::cmyk(i % 101, (i / 101) % 101, (i * 7) % 101, (i * 13) % 101)));
        return made;
    }();
    return p;
}

void BM_FillSwatchGridOf5000Colours(benchmark::State& state) {
    Document3& d = document3();
    const Palette palette = bigPalette();
    for (auto _ : state) {
        d.form->Grid1Tag.clear(); // else the grid knows it shows this palette already
        d.form->FillSwatchGrid(palette);
    }
    state.counters["rows"] = d.form->Grid1->Rows();
    state.SetItemsProcessed(state.iterations() * kPaletteColours);
}
BENCHMARK(BM_FillSwatchGridOf5000Colours)->Unit(benchmark::kMicrosecond);

// The reference: the palette's colours converted to RGB in a plain loop.
void BM_ConvertTheSameColoursToRgb(benchmark::State& state) {
    const Palette palette = bigPalette();
    std::vector<QColor> rgb(kPaletteColours);
    for (auto _ : state) {
        const Collection<Color> colours = palette.Colors();
        for (int i = 0; i < colours.Count(); ++i) {
            Color c = colours.items()[i].GetCopy();
            c.ConvertToRGB();
            rgb[size_t(i)] = QColor(c.RGBRed(), c.RGBGreen(), c.RGBBlue());
        }
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations() * kPaletteColours);
}
BENCHMARK(BM_ConvertTheSameColoursToRgb)->Unit(benchmark::kMicrosecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
