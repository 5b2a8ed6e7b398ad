#pragma once
// CPU time of the whole process, every thread included: with Mesa's llvmpipe the rasteriser's
// worker threads do the drawing, which the benchmark library's own CPU figure (the calling
// thread only) leaves out.
#include <ctime>

namespace tf::bench {

inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace tf::bench
