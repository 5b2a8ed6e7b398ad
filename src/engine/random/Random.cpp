#include "engine/random/Random.h"

namespace tf {

RandomStream& Random::Stream() {
  static RandomStream stream;
  return stream;
}

}  // namespace tf
