#include <cstdio>

int main() {
  std::puts("zandrift");
  return 0;
}
