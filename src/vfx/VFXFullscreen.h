#pragma once
// VFXFullscreen: the one shader effect drawn over the whole screen. It is a raw image covering
// the screen; the effect is whatever the image's material draws. A caller hands over a shader
// with the names of the properties it understands (a ShaderBundle), then places the effect,
// shows or hides it and drives its progress and named float properties. Everything is
// class-wide: the last caller to Initialize owns the effect.
//
// Sections: the property-name set and the bundle; scene data; class-wide state; operations.
#include <memory>
#include <string>
#include <vector>

#include "core/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Image.h"

namespace tf {

class VFXFullscreen : public Component {
 public:
  // --- The property-name set and the bundle (value records) ---
  struct PropNamesSet {
    std::string position;             // vector property receiving the effect's position
    std::string progress;             // float property receiving the progress
    std::string mainColor;            // kept with the set; nothing reads it
    std::vector<std::string> ranges;  // float properties set through SetRange
    std::vector<std::string> colors;  // kept with the set; nothing reads them

    static void Describe(TypeBuilder<PropNamesSet>& b);
  };

  struct ShaderBundle {
    std::shared_ptr<Shader> shader;
    PropNamesSet propNames;

    static void Describe(TypeBuilder<ShaderBundle>& b);
  };

  // --- Scene data (editing aids) ---
  bool test = false;         // editing tool: preview the effect with defaultShader at testPos
  Vec2 testPos{0.0f, 0.0f};  // screen position of the preview
  // The preview's shader; also what the cover draws, at its resting values, before any
  // Initialize.
  std::shared_ptr<Shader> defaultShader;

  static void Describe(TypeBuilder<VFXFullscreen>& b);

  // --- Class-wide state ---
  // The raw image on the effect component's object; set when the component is created.
  static Ref<RawImage> image;
  // The material made by the latest Initialize; null before the first.
  static std::shared_ptr<Material> material;
  // The names given to the latest Initialize.
  static PropNamesSet propsSet;

  // --- Operations ---
  static void Initialize(const ShaderBundle& bundle);
  // A new material of shader drawn by the image; props become the names in use.
  static void Initialize(std::shared_ptr<Shader> shader, const PropNamesSet& props);
  // Writes (pos.x, pos.y, 0, 0) to the position property.
  static void SetUVPos(Vec2 pos);
  // Screen pixels to effect position: ((1 + x) / W, (1 + y) / W), W the screen width.
  static void SetScreenPos(Vec2 pos);
  // Shows or hides the image's object.
  static void SetEnable(bool enable);
  static void SetProgress(float time);
  // Sets a float property of the material; does nothing before the first Initialize.
  static void SetRange(const std::string& name, float value);
  // True, with an error line, when no material has been made yet.
  static bool MaterialError();
  // True, with an error line, when the material lacks the property.
  static bool MatPropError(const std::string& propName);

  void Awake() override;
  void OnValidate() override;
};

}  // namespace tf
