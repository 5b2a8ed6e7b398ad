/*
 * Fills the table by asking the caller's lookup for each name and collecting those that come back
 * null, so one log line names them all. Depth clearing uses whichever of two entry points was
 * found.
 */
#include "engine/gl/GlFunctions.h"

#include <string>

#include "core/Log.h"

namespace tf {

bool GlFunctions::Load(const GlGetProcAddress& getProcAddress) {
  std::string missing;
  auto get = [&](const char* name) -> void* {
    void* p = getProcAddress ? getProcAddress(name) : nullptr;
    if (!p) missing += missing.empty() ? name : std::string(", ") + name;
    return p;
  };
#define TF_GL_LOAD(name, type) name = reinterpret_cast<type>(get("gl" #name));
  TF_GL_FUNCTIONS(TF_GL_LOAD)
#undef TF_GL_LOAD
  if (getProcAddress) {
    // Looked up outside the list because either entry point will do, so a null here is not yet a
    // failure.
    clearDepthf_ = reinterpret_cast<ClearDepthfFn>(getProcAddress("glClearDepthf"));
    if (!clearDepthf_)
      clearDepthd_ = reinterpret_cast<ClearDepthdFn>(getProcAddress("glClearDepth"));
  }
  if (!clearDepthf_ && !clearDepthd_)
    missing += missing.empty() ? "glClearDepthf" : ", glClearDepthf";
  if (!missing.empty()) {
    Log::Error("GL device: the context lacks {}", missing);
    return false;
  }
  return true;
}

void GlFunctions::ClearDepth(float depth) const {
  if (clearDepthf_) {
    clearDepthf_(depth);
  } else if (clearDepthd_) {
    clearDepthd_(static_cast<double>(depth));
  }
}

}  // namespace tf
