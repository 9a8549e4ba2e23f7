// Types of a caller's that stand for texts, for the tests of how the output
// functions take them.
#pragma once

#include <string>
#include <string_view>

namespace oddrun::testing {

// Converts to std::string_view and nothing else.
struct Named {
  std::string name;
  operator std::string_view() const { return name; }  // NOLINT
};

// Converts to std::string and nothing else.
struct Owned {
  std::string text;
  operator std::string() const { return text; }  // NOLINT
};

// Offers both a C string and a view of the same bytes.
struct Both {
  std::string text;
  operator const char*() const { return text.c_str(); }  // NOLINT
  operator std::string_view() const { return text; }     // NOLINT
};

// Converts to const char* and nothing else.
struct CText {
  std::string text;
  operator const char*() const { return text.c_str(); }  // NOLINT
};

// Converts to const char* and nothing else, and gives null.
struct NullText {
  operator const char*() const { return nullptr; }  // NOLINT
};

}  // namespace oddrun::testing
