// How oddrun's library marks the functions it offers (ODDRUN_API), so that a
// shared build exports them and nothing else; installed as <oddrun/api.h>.
// A caller defines nothing, whether it links the static or the shared
// library: a DLL's functions are reached through its import library.
#ifndef ODDRUN_API_H_
#define ODDRUN_API_H_

#if defined(_WIN32)
#if defined(ODDRUN_BUILDING_SHARED)
#define ODDRUN_API __declspec(dllexport)
#else
#define ODDRUN_API
#endif
#elif defined(__GNUC__)
#define ODDRUN_API __attribute__((visibility("default")))
#else
#define ODDRUN_API
#endif

#endif  // ODDRUN_API_H_
