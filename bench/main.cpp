// The benchmarks' main: the console report as usual, and an exit status of 1 when any run reported
// an error (a level that did not load, a bound's row past its line), so that a check can fail.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

class CheckedReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& report) override {
    for (const Run& run : report) failed = failed || run.error_occurred;
    ConsoleReporter::ReportRuns(report);
  }
  bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
  bool tabular = false;
  for (int i = 1; i < argc; ++i) tabular = tabular || std::strcmp(argv[i], "--benchmark_counters_tabular=true") == 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckedReporter reporter(tabular ? benchmark::ConsoleReporter::OO_Tabular : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
