// Compiled, never run, below C++17: the header must stop with one error
// that names C++17, not with the errors of what it cannot compile.
#include <oddrun/console/console.h>

int main() { return 0; }
