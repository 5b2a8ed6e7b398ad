/*
 * Keeps one material for the full-screen image and passes position, progress and named floats to
 * it through class-wide functions. Initialize builds that material and stores the property names
 * the position and progress setters use, so values set earlier do not carry over to a new
 * material. Awake, or the preview in OnValidate, must have found the image before Initialize can
 * attach the material to it or SetEnable can reach it.
 */
#include "vfx/VFXFullscreen.h"

#include <utility>

#include "core/Log.h"
#include "engine/cameras/Screen.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

namespace tf {

Ref<RawImage> VFXFullscreen::image;
std::shared_ptr<Material> VFXFullscreen::material;
VFXFullscreen::PropNamesSet VFXFullscreen::propsSet;

void VFXFullscreen::PropNamesSet::Describe(TypeBuilder<PropNamesSet>& b) {
  b.Field("position", &PropNamesSet::position)
      .Field("progress", &PropNamesSet::progress)
      .Field("mainColor", &PropNamesSet::mainColor)
      .Field("ranges", &PropNamesSet::ranges)
      .Field("colors", &PropNamesSet::colors);
}

void VFXFullscreen::ShaderBundle::Describe(TypeBuilder<ShaderBundle>& b) {
  b.Field("shader", &ShaderBundle::shader).Field("propNames", &ShaderBundle::propNames);
}

void VFXFullscreen::Describe(TypeBuilder<VFXFullscreen>& b) {
  b.Field("test", &VFXFullscreen::test)
      .Field("testPos", &VFXFullscreen::testPos)
      .Field("defaultShader", &VFXFullscreen::defaultShader);
}

void VFXFullscreen::Awake() {
  image = GetComponent<RawImage>();
  // Until the first Initialize the cover draws defaultShader at its resting values rather than
  // a plain sheet over the whole screen. The class-wide material stays unset.
  if (RawImage* raw = image.get(); raw && !raw->material && defaultShader)
    raw->material = Material::Create(defaultShader);
}

void VFXFullscreen::OnValidate() {
  if (!test) return;
  // Clearing the flag first makes it a one-shot switch: setting it once runs a single preview.
  test = false;
  // Looked up here too, so the preview does not depend on Awake having run.
  image = GetComponent<RawImage>();
  PropNamesSet names;
  names.position = "_Position";
  names.progress = "_Progress";
  Initialize(defaultShader, names);
  SetScreenPos(testPos);
}

void VFXFullscreen::Initialize(const ShaderBundle& bundle) {
  Initialize(bundle.shader, bundle.propNames);
}

void VFXFullscreen::Initialize(std::shared_ptr<Shader> shader, const PropNamesSet& props) {
  material = Material::Create(std::move(shader));
  if (RawImage* raw = image.get()) raw->material = material;
  propsSet = props;
}

void VFXFullscreen::SetUVPos(Vec2 pos) {
  if (MaterialError()) return;
  material->SetVector(propsSet.position, Vec4(pos.x, pos.y, 0.0f, 0.0f));
}

void VFXFullscreen::SetScreenPos(Vec2 pos) {
  // Both axes are measured in screen widths, and the pixel index is counted from 1.
  const float w = static_cast<float>(Screen::width());
  // At width 640, pixel (319, 179) gives (320 / 640, 180 / 640) = (0.5, 0.28125); with height 360,
  // y reaches at most 0.5625.
  SetUVPos(Vec2((1.0f + pos.x) / w, (1.0f + pos.y) / w));
}

void VFXFullscreen::SetEnable(bool enable) {
  if (RawImage* raw = image.get()) raw->object().SetActive(enable);
}

void VFXFullscreen::SetProgress(float time) {
  // The order matters: MatPropError dereferences the material, so MaterialError has to rule out
  // null first.
  if (MaterialError() || MatPropError(propsSet.progress)) return;
  material->SetFloat(propsSet.progress, time);
}

void VFXFullscreen::SetRange(const std::string& name, float value) {
  // Unlike SetProgress, this skips a missing material without logging.
  if (!material) return;
  material->SetFloat(name, value);
}

bool VFXFullscreen::MaterialError() {
  if (material) return false;
  Log::Write(LogLevel::Error, "Material Not Set! (Initialize)");
  return true;
}

bool VFXFullscreen::MatPropError(const std::string& propName) {
  if (material->HasProperty(propName)) return false;
  Log::Write(LogLevel::Error, "Material Property " + propName + "Not Found");
  return true;
}

}  // namespace tf
