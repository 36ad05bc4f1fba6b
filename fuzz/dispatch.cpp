// The one fuzz executable's entry points: every target of targets/ is linked in under its own name
// (fuzz_targets.h, made by CMakeLists.txt), and the run fuzzes the one that --target=<name> names.
//   qh-fuzz --target=<name> [libFuzzer's flags and folders]
//   qh-fuzz --targets            (the names, one a line)
// The flag is taken out of argv before libFuzzer reads it, and kept in QH_FUZZ_TARGET, which also
// names the target when no flag does: the processes libFuzzer starts of itself (-fork, -jobs,
// -merge) inherit it with the environment.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#define QH_FUZZ_TARGET(name) extern "C" int qhFuzzTarget_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.h"
#undef QH_FUZZ_TARGET

namespace {

struct FuzzTarget {
  std::string_view name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

constexpr FuzzTarget kFuzzTargets[] = {
#define QH_FUZZ_TARGET(name) {#name, qhFuzzTarget_##name},
#include "fuzz_targets.h"
#undef QH_FUZZ_TARGET
};

constexpr const char* kTargetVariable = "QH_FUZZ_TARGET";
constexpr std::string_view kTargetFlag = "--target=";

const FuzzTarget* chosenTarget = nullptr;

// The names, each followed by `separator` but the last, which ends the line.
void printTargetNames(std::FILE* out, const char* separator) {
  for (const FuzzTarget& target : kFuzzTargets) {
    const bool last = &target == std::end(kFuzzTargets) - 1;
    std::fprintf(out, "%.*s%s", static_cast<int>(target.name.size()), target.name.data(), last ? "\n" : separator);
  }
}

[[noreturn]] void failChoosing(const char* why, std::string_view name) {
  std::fprintf(stderr, "qh-fuzz: %s%.*s\nthe targets: ", why, static_cast<int>(name.size()), name.data());
  printTargetNames(stderr, " ");
  std::exit(2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* name = std::getenv(kTargetVariable);
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string_view arg = (*argv)[i];
    if (arg == "--targets") {
      printTargetNames(stdout, "\n");
      std::exit(0);
    }
    if (arg.starts_with(kTargetFlag)) {
      name = (*argv)[i] + kTargetFlag.size();
    } else {
      (*argv)[kept++] = (*argv)[i];
    }
  }
  (*argv)[kept] = nullptr;
  *argc = kept;
  if (!name || !*name) failChoosing("name the target to fuzz with --target=<name>", "");
  for (const FuzzTarget& target : kFuzzTargets) {
    if (target.name == name) chosenTarget = &target;
  }
  if (!chosenTarget) failChoosing("no target named ", name);
  setenv(kTargetVariable, name, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return chosenTarget->run(data, size);
}
