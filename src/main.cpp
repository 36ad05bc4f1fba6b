#include <filesystem>
#include <system_error>

#include "app/game.h"

int main() {
  // data.bnk, fx/ and the icon are read from the program's own folder, wherever it is started from.
  app::RunOptions options;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) options.programFolder = program.parent_path().string();
  return app::runGame(options);
}
