#pragma once
// ExpectVecWithin: checks a 2D or 3D vector component by component against the one expected,
// within the tolerance a test file chooses once:
//   constexpr ExpectVecWithin ExpectVec{1e-4f};
//   ExpectVec(t.position(), {0, 1, 0});
//   ExpectVec(rt->rect().size(), {600, 300}, "panel size");  // says what was checked
//   ExpectVec(hit.point, {1, 2, 3}, 1e-2f);                   // another tolerance, here only
// A failure is reported at the calling line, once per vector, with both vectors whole.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Vec.h"

namespace tf {

class ExpectVecWithin {
 public:
  explicit constexpr ExpectVecWithin(float tolerance) : tolerance_(tolerance) {}

  // The last two arguments are left to the compiler, which fills in the calling place.
  template <glm::length_t N, glm::qualifier Q>
  void operator()(const glm::vec<N, float, Q>& actual,
                  const std::type_identity_t<glm::vec<N, float, Q>>& expected,
                  std::string_view what = {}, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) const {
    Check(actual, expected, tolerance_, what, file, line);
  }
  template <glm::length_t N, glm::qualifier Q>
  void operator()(const glm::vec<N, float, Q>& actual,
                  const std::type_identity_t<glm::vec<N, float, Q>>& expected, float tolerance,
                  std::string_view what = {}, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) const {
    Check(actual, expected, tolerance, what, file, line);
  }

 private:
  template <glm::length_t N, glm::qualifier Q>
  static void Check(const glm::vec<N, float, Q>& actual, const glm::vec<N, float, Q>& expected,
                    float tolerance, std::string_view what, const char* file, int line) {
    for (glm::length_t i = 0; i < N; ++i) {
      if (std::fabs(actual[i] - expected[i]) <= tolerance) continue;  // false for NaN too
      ::testing::Message m;
      if (!what.empty()) m << what << ": ";
      m << Print(actual) << " is not within " << Print(tolerance) << " of " << Print(expected);
      ADD_FAILURE_AT(file, line) << m;
      return;
    }
  }

  // Each component as the shortest text that reads back as the same float.
  template <glm::length_t N, glm::qualifier Q>
  static std::string Print(const glm::vec<N, float, Q>& v) {
    std::string text = "(";
    for (glm::length_t i = 0; i < N; ++i) {
      if (i) text += ", ";
      text += Print(v[i]);
    }
    return text + ")";
  }
  static std::string Print(float f) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, end) : "?";
  }

  float tolerance_;
};

}  // namespace tf
