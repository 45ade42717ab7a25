// The OCR window's engines at scale, each beside its plain reference in the same run:
// - CreateOCRPositionText with an answer of 2,000 lines beside a hand-written loop that
//   creates the same 2,000 artistic texts through the host and stretches them by the
//   same factors;
// - GetPinYinByIME on 100,000 Chinese characters beside one ICU Han-Latin
//   transliteration of the whole text.
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Text.h"
#include "support/AttachedHost.h"
#include "support/GuiBenchMain.h"
#include "text/OcrPositionText.h"
#include "text/clsHZPinyin.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

using namespace qv;

namespace {

constexpr int kLines = 2000;

QString lineText(int i) { return QStringLiteral("第%1行 text line").arg(i); }

QString answer() {
    QString items;
    for (int i = 0; i < kLines; ++i) {
        if (i)
            items += u',';
        items += QStringLiteral(R"({"words":"%1","location":{"top":%2,"left":%3,"width":400,"height":12}})")
                     .arg(lineText(i))
                     .arg(i * 14)
                     .arg((i % 7) * 10);
    }
    return QStringLiteral(R"({"log_id":1,"words_result_num":%1,"words_result":[%2]})").arg(kLines).arg(items);
}

void BM_OcrPositionText_2000Lines(benchmark::State& state) {
    const QString json = answer();
    for (auto _ : state) {
        bench::AttachedHost host;
        const auto range = CreateOCRPositionText(json, 1000, kLines * 14, 0, 500, 2000, 0, true);
        benchmark::DoNotOptimize(range);
    }
}
BENCHMARK(BM_OcrPositionText_2000Lines)->Unit(benchmark::kMillisecond);

// The same texts and the same stretch through the host, with the boxes already known.
void BM_OcrPositionText_HandLoop(benchmark::State& state) {
    const double W = 500, H = 2000, PW = 1000, PH = kLines * 14;
    for (auto _ : state) {
        bench::AttachedHost host;
        const draw::Layer layer = host.layer();
        for (int i = 0; i < kLines; ++i) {
            const double x = ((i % 7) * 10) * W / PW, y = 2000 - (i * 14) * H / PH;
            const draw::Shape t = layer.CreateArtisticText(x, y, lineText(i), 0, -1, QStringLiteral("黑体"), 8, -2, -2, 0, 1);
            draw::TextRange story = t.Text().Story();
            story.SetCharSpacing(20);
            const double rw = (400 * W / PW) / t.SizeWidth(), rh = (12 * H / PH) / t.SizeHeight();
            t.StretchEx(t.LeftX(), t.TopY(), rw, rh);
        }
    }
}
BENCHMARK(BM_OcrPositionText_HandLoop)->Unit(benchmark::kMillisecond);

QString chineseText() {
    QString t;
    t.reserve(100000);
    // A spread of common characters, repeated as running text repeats them.
    const QString pool = QStringLiteral("中国人民共和国的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严");
    while (t.size() < 100000)
        t += pool;
    return t.left(100000);
}

void BM_PinYinByIME_100k(benchmark::State& state) {
    const QString text = chineseText();
    for (auto _ : state) {
        const QString r = GetPinYinByIME(text, QStringLiteral(" "), 0, false, false);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_PinYinByIME_100k)->Unit(benchmark::kMillisecond);

void BM_IcuHanLatin_WholeText(benchmark::State& state) {
    const QString text = chineseText();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString("Han-Latin"), UTRANS_FORWARD, status));
    for (auto _ : state) {
        icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        t->transliterate(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_IcuHanLatin_WholeText)->Unit(benchmark::kMillisecond);

} // namespace

QV_WIDGETS_BENCHMARK_MAIN()
