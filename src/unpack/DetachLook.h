#pragma once
// The look pins and pinned parts share while they detach: the outline flare (a float property
// on their own materials) and the small shake about their own right axis.
#include <span>

#include "engine/render/Fwd.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Ref.h"

namespace tf {

// Sets the float property `id` to `value` on the material of every renderer that still exists.
void DetachHighlight(std::span<const Ref<MeshRenderer>> renderers, ShaderPropertyId id,
                     float value);

// Turns `t` by sin(time × 3.14 × rate) × 1.7 degrees about an axis given in its own space
// whose components are those of its world right direction; each call adds to the last. The
// factor is 3.14 as tuned, not pi, so whole periods end a little short of the start.
void DetachWiggle(Transform& t, float time, float rate);

}  // namespace tf
