#pragma once
// Forward declarations of the random-number service.
namespace tf {
class RandomStream;
class Random;
}  // namespace tf
