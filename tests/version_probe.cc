// Prints the version resource of a Windows program, as Windows reads it:
// the fixed file and product versions, then each string value, one
// "Name=value" a line; then its application manifest, after a line
// "manifest:". Exits 1 when the program has no version resource or no
// manifest.
//   version_probe PROGRAM
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

void print_fixed(const char* name, DWORD most, DWORD least) {
  std::printf("fixed %s=%u.%u.%u.%u\n", name, unsigned{HIWORD(most)},
              unsigned{LOWORD(most)}, unsigned{HIWORD(least)},
              unsigned{LOWORD(least)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: version_probe PROGRAM\n", stderr);
    return 2;
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
  if (size == 0) {
    std::fprintf(stderr, "no version resource: error %lu\n", GetLastError());
    return 1;
  }
  std::vector<char> info(size);
  if (GetFileVersionInfoA(argv[1], 0, size, info.data()) == 0) {
    std::fprintf(stderr, "GetFileVersionInfoA: error %lu\n", GetLastError());
    return 1;
  }
  void* fixed_data = nullptr;
  UINT fixed_size = 0;
  if (VerQueryValueA(info.data(), "\\", &fixed_data, &fixed_size) != 0 &&
      fixed_size >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixed_data);
    print_fixed("FileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    print_fixed("ProductVersion", fixed->dwProductVersionMS,
                fixed->dwProductVersionLS);
  }
  const char* const names[] = {
      "CompanyName",    "FileDescription",  "FileVersion", "InternalName",
      "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
  for (const char* name : names) {
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), path, &value, &length) != 0) {
      std::printf("%s=%s\n", name, static_cast<const char*>(value));
    }
  }
  // The manifest Windows reads when it starts the program: resource 1 of
  // type RT_MANIFEST.
  const HMODULE image =
      LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const HRSRC found =
      image == nullptr
          ? nullptr
          : FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  const HGLOBAL loaded =
      found == nullptr ? nullptr : LoadResource(image, found);
  const void* manifest = loaded == nullptr ? nullptr : LockResource(loaded);
  if (manifest == nullptr) {
    std::fprintf(stderr, "no manifest: error %lu\n", GetLastError());
    return 1;
  }
  std::printf("manifest:\n%.*s\n",
              static_cast<int>(SizeofResource(image, found)),
              static_cast<const char*>(manifest));
  return 0;
}
