// The caller's own library, which says something through oddrun.
#ifndef CALLERLIB_H_
#define CALLERLIB_H_

// Writes "greeted" and a line end through oddrun's say.
void caller_greet();

#endif  // CALLERLIB_H_
