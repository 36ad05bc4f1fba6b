#include <cstdio>

int main() {
  std::puts("packbuilder: nothing to build yet");
  return 0;
}
