// qh-bench's entry: the benchmarks as Google Benchmark runs them, with the rows registered from the
// game's own tables; the run exits with an error when any row failed (SkipWithError), so that a
// check over a target fails whatever runs it.
//
// `--most_resident_mb=N` checks memory instead of time: the run fails when no row ran or when the
// process's highest resident memory passes N MB (of 2^20 bytes), and the shipped levels' frames are
// not held to their target (a busy host slows them; it does not change the memory).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The value of `--most_resident_mb=N`, taken out of the arguments; 0 when it is not given.
double takeMostResidentMb(int& argc, char** argv) {
  constexpr const char* kFlag = "--most_resident_mb=";
  double most = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      most = std::atof(argv[i] + std::strlen(kFlag));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  const double mostResidentMb = takeMostResidentMb(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::registerShippedLevels(mostResidentMb == 0);
  FailureNoting reporter;
  const std::size_t rows = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (mostResidentMb > 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KB
    std::printf("highest resident memory: %.1f MB (at most %g MB) over %zu rows\n", peakMb, mostResidentMb, rows);
    if (rows == 0 || peakMb > mostResidentMb) return 1;
  }
  return reporter.failed ? 1 : 0;
}
