// The screen grab of the capture overlay at the X server's screen size. It needs an X
// server: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_capture_grab
// Without a display it reports that the grab cannot run. The reference beside it is a
// plain copy of a picture of the same size, the least any grab costs once it has the pixels.
#include "platform/ScreenGrab.h"
#include "platform/core/HugePageHeap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void GrabScreen(benchmark::State& state) {
    qv::platform::ScreenGrab grab;
    if (!qv::platform::GrabScreenUnderCursor(grab)) {
        state.SkipWithError("no X11 session: the grab service cannot run");
        return;
    }
    for (auto _ : state) {
        qv::platform::GrabScreenUnderCursor(grab);
        benchmark::DoNotOptimize(grab.Picture.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(grab.Picture.width()).arg(grab.Picture.height()).toStdString());
}
BENCHMARK(GrabScreen)->Unit(benchmark::kMillisecond);

void Reference_CopyOfAScreenPicture(benchmark::State& state) {
    QImage screen(1280, 1024, QImage::Format_RGB32);
    screen.fill(Qt::gray);
    for (auto _ : state) {
        QImage copy = screen.copy();
        benchmark::DoNotOptimize(copy.bits());
    }
}
BENCHMARK(Reference_CopyOfAScreenPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qv::platform::StartWithHugePageHeap(argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
