#pragma once
// The faults that keep a level record from being played the way the level flow plays it: a
// null or missing frame, a template used as a frame that is no parts frame, no parts layout for
// a level that assembles, no paintable model for a level that paints, a paintable model with no
// paintable part or with a part the brush can never reach (no collider that reports texture
// coordinates), stage bits that name no stage. Each is "/fields/<path>: why", the path inside the
// record's file.
//
// The editing tool refuses a level record with any of them (and names them for the levels a
// scene's GameManager lists); in play the level flow says the same line, with the record's file,
// and skips the level instead of waiting on a stage that can never end.
#include <string>
#include <vector>

#include "levels/Fwd.h"

namespace tf {

std::vector<std::string> LevelProblems(const LevelData& level);

// The record's file and the problem as one line: "levels/x.json: /fields/...: why".
std::string LevelProblemLine(const LevelData& level, const std::string& problem);

}  // namespace tf
