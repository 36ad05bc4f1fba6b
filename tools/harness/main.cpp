#include <cstdio>

int main() {
  std::puts("qh-harness: not built yet");
  return 0;
}
