// The entry of the Qt-based benchmarks: an application for the event loop, and the null audio output
// unless TOLVANE_AUDIO_OUTPUT names another. The exit status tells whether a figure missed its target.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/testkit/bench_report.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TOLVANE_AUDIO_OUTPUT"))
        qputenv("TOLVANE_AUDIO_OUTPUT", "null");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return any_missed() ? 1 : 0;
}
