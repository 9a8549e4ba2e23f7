// A stand-in for the program that writes the right bytes but never pauses.
// The end-to-end harness must fail against it.
#include <iostream>

int main() {
  for (int pair = 1, odd = 21; pair <= 15; ++pair, odd += 2) {
    std::cout << pair << '\n' << odd << '\n';
  }
  return 0;
}
