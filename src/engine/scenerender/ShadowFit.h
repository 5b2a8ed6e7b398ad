#pragma once
// ShadowFit: where the key light's shadow map lies in the world for a frame.
//
// The map is an orthographic box along the light. Across the light it covers what the camera
// sees (its frustum, cut off at maxDistance from the camera) where there are casters (their
// bounds); along the light it runs from the casters nearest the light to those farthest from
// it, so a caster outside the view still shadows what the view shows. A receiver beyond the
// box's far end is behind every caster and is shadowed only where a caster covers it.
//
// Stable as the camera moves: the box is square, its side grows and shrinks in steps of a
// quarter of an octave, and its corner sits on whole texels of the light's own axes, so a still
// caster's shadow lands on the same texels frame after frame and its edge does not shimmer.
#include "core/Geometry.h"
#include "engine/render/RenderDevice.h"

namespace tf {

// Fills view for a light shining along lightDirection (world space) and returns true; false
// when the casters lie outside what the camera sees (nothing to draw).
bool FitShadowView(const CameraData& camera, const Bounds& casters, Vec3 lightDirection,
                   float maxDistance, int resolution, ShadowView& view);

}  // namespace tf
