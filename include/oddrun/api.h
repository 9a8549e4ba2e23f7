// How oddrun's library marks the functions it offers (ODDRUN_API), and its
// version macros (<oddrun/version.h>); installed as <oddrun/api.h>.
//
// What each form of the library exports: a shared build (liboddrun.so,
// oddrun.dll) exports the functions its headers mark ODDRUN_API and no
// other name of its own. A static archive (liboddrun.a) exports nothing:
// its names are hidden, so a shared library of the caller's that links it
// offers none of them to its own callers, whatever its visibility flags,
// and on Windows (mingw-w64's ld) with or without a __declspec(dllexport)
// of its own, since each member asks the linker to leave them out. A
// caller defines nothing, whether it links the static or the shared
// library: a DLL's functions are reached through its import library, and
// a shared object's by their default visibility, which the caller's
// -fvisibility does not change on a declaration. What a caller
// instantiates of the headers' templates (say and ysay for a string
// literal or another text type, and oddrun::detail's helper they call) is
// compiled into the caller's own object and is the caller's: a DLL that
// leaves exports to the linker exports those instances with its own
// names.
#ifndef ODDRUN_API_H_
#define ODDRUN_API_H_

#include <oddrun/version.h>

#if !defined(ODDRUN_BUILDING_SHARED)
#define ODDRUN_API
#elif defined(_WIN32)
#define ODDRUN_API __declspec(dllexport)
#elif defined(__GNUC__)
#define ODDRUN_API __attribute__((visibility("default")))
#else
#define ODDRUN_API
#endif

#endif  // ODDRUN_API_H_
