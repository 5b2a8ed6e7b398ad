#pragma once
// ExpectEvent: checks that a window translator put out exactly one pointer event, and that it
// is the one expected: its kind, its source, its pointer id and where it is (in drawable pixels).
// A failure also names the calling line.
#include <gtest/gtest.h>

#include <vector>

#include "core/Vec.h"
#include "engine/input/Touch.h"

namespace tf {

// The last two arguments are left to the compiler, which fills in the calling place.
inline void ExpectEvent(const std::vector<PointerEvent>& out, PointerEvent::Kind kind,
                        PointerEvent::Source source, int id, Vec2 position,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  const ::testing::ScopedTrace from(file, line, "the event checked here");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kind);
  EXPECT_EQ(out[0].source, source);
  EXPECT_EQ(out[0].id, id);
  EXPECT_FLOAT_EQ(out[0].position.x, position.x);
  EXPECT_FLOAT_EQ(out[0].position.y, position.y);
}

}  // namespace tf
