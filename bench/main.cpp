// qh-bench's entry: the benchmarks as Google Benchmark runs them, with the rows registered from the
// game's own tables; the run exits with an error when any row failed (SkipWithError), so that a
// check over a target fails whatever runs it.
#include <benchmark/benchmark.h>

#include <vector>

#include "shipped_levels.h"

namespace {

// The display reporter the flags ask for, noting whether any row failed.
class FailureNoting : public benchmark::BenchmarkReporter {
 public:
  bool failed = false;

  bool ReportContext(const Context& context) override {
    shown_->SetOutputStream(&GetOutputStream());
    shown_->SetErrorStream(&GetErrorStream());
    return shown_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failed = failed || run.error_occurred;
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

 private:
  benchmark::BenchmarkReporter* shown_ = benchmark::CreateDefaultDisplayReporter();
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::registerShippedLevels();
  FailureNoting reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
