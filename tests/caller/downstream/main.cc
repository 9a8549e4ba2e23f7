/*
 * Calls oddrun only indirectly, through caller_greet(), so it needs none of oddrun's headers.
 */
#include <callerlib.h>

int main() {
  caller_greet();
  return 0;
}
