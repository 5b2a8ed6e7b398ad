#pragma once
// Forward declarations of the level records' types.

namespace tf {

struct LevelData;

}  // namespace tf
