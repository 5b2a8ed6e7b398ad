/*
 * Tests a level record against the stages it says it plays and collects one line of text for each
 * fault. LevelProblems runs the checks in a fixed order into a single list, so a fault in one does
 * not stop the next, and an empty list means nothing was found. The checks only read the record
 * and the templates it refers to. Each message starts with a path inside the record, and
 * LevelProblemLine puts the record's file in front of it.
 */
#include "flow/LevelCheck.h"

#include <cstdint>

#include "engine/data/RecordRef.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "levels/LevelData.h"
#include "paint/PaintablePart.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

namespace {

using Stage = LevelData::Stage;
// 1 | 2 | 4 = 7, kept unsigned so that its complement and a shift up to bit 31 are well defined.
constexpr uint32_t kKnownStages = static_cast<uint32_t>(Stage::Unpack) |
                                  static_cast<uint32_t>(Stage::Assemble) |
                                  static_cast<uint32_t>(Stage::Paint);

// The template file an object was loaded from, with the object's name when it is not the root:
// "templates/pack.json" or "templates/toys/robot.json (\"Head\")".
std::string TemplateName(const SceneObject& object) {
  // Climbs from the object to its nearest ancestor with a template path, so a nested part is
  // reported under the file it came with.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const SceneObject& o = t->object();
    if (o.templatePath.empty()) continue;
    if (&o == &object) return "template \"" + o.templatePath + "\"";
    return "object \"" + object.name() + "\" of template \"" + o.templatePath + "\"";
  }
  return "object \"" + object.name() + "\"";
}

// Whether a ray from the brush can tell where on the part it landed: a mesh collider on the
// part's object whose mesh has a texture coordinate for every vertex.
bool ReportsTextureCoordinates(const SceneObject& part) {
  // Looks on the part's own object only, so a collider on a child does not count.
  const MeshCollider* collider = part.GetComponent<MeshCollider>();
  if (!collider) return false;
  const std::shared_ptr<Mesh>& mesh = collider->mesh();
  // The test for no vertices is needed because an empty mesh would otherwise pass, 0 coordinates
  // matching 0 vertices.
  return mesh && !mesh->vertices().empty() && mesh->uv().size() == mesh->vertices().size();
}

void CheckStages(const LevelData& level, std::vector<std::string>& out) {
  // With stages 9 (1 + 8), 9 & ~7 leaves 8 and the record is reported; 5 leaves 0 and passes, as
  // does 0 itself.
  const auto mask = static_cast<uint32_t>(level.stages);
  // -1 (every bit) is written for "every stage".
  if (static_cast<int32_t>(mask) == -1 || (mask & ~kKnownStages) == 0) return;
  std::string bits;
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t b = uint32_t{1} << bit;
    // Lists the values of the unknown bits, not their positions: 25 (1 + 8 + 16) gives "8, 16".
    if ((mask & b) && !(kKnownStages & b)) bits += (bits.empty() ? "" : ", ") + std::to_string(b);
  }
  // The early return above ensures at least one value here, so having no comma means exactly one.
  const bool one = bits.find(',') == std::string::npos;
  out.push_back("/fields/stages: " + std::to_string(static_cast<int32_t>(mask)) +
                (one ? " sets the bit " : " sets the bits ") + bits +
                (one ? ", which names" : ", which name") +
                " no stage (Unpack 1, Assemble 2, Paint 4)");
}

// The frames are played only by a level that unpacks.
void CheckFrames(const LevelData& level, std::vector<std::string>& out) {
  if (!level.Has(Stage::Unpack)) return;
  if (level.frames.empty()) out.push_back("/fields/frames: the level unpacks but lists no frame");
  for (size_t i = 0; i < level.frames.size(); ++i) {
    const std::string at = "/fields/frames/" + std::to_string(i);
    const SceneObject* frame = level.frames[i].get();
    if (!frame) {
      out.push_back(at + ": the frame is null");
    } else if (!frame->GetComponent<ToyPartsFrame>()) {
      out.push_back(at + ": " + TemplateName(*frame) +
                    " is not a frame template (no ToyPartsFrame)");
    }
  }
}

void CheckPaintable(const LevelData& level, std::vector<std::string>& out) {
  const SceneObject* model = level.paintable.get();
  // A null model is a fault only when the level paints, but a model that is set is checked below
  // whatever the stages are.
  if (!model) {
    if (level.Has(Stage::Paint))
      out.push_back("/fields/paintable: the level paints but its paintable model is null");
    return;
  }
  const std::vector<PaintablePart*> parts = model->GetComponentsInChildren<PaintablePart>(true);
  if (parts.empty()) {
    out.push_back("/fields/paintable: " + TemplateName(*model) +
                  " has no PaintablePart, so nothing on it can be painted");
    return;
  }
  // Each unreachable part gets its own line, so one pass names them all.
  for (const PaintablePart* part : parts) {
    if (ReportsTextureCoordinates(part->object())) continue;
    out.push_back("/fields/paintable: part \"" + part->name() + "\" of " + TemplateName(*model) +
                  " has no collider that reports texture coordinates (a MeshCollider on a mesh "
                  "with UVs), so painting can never start on it");
  }
}

}  // namespace

std::vector<std::string> LevelProblems(const LevelData& level) {
  std::vector<std::string> out;
  CheckStages(level, out);
  CheckFrames(level, out);
  if (level.Has(Stage::Assemble) && !level.partsAssembly)
    out.push_back("/fields/partsAssembly: the level assembles but its parts layout is null");
  CheckPaintable(level, out);
  return out;
}

std::string LevelProblemLine(const LevelData& level, const std::string& problem) {
  // A record with no known file still gets a readable prefix.
  const std::string file = RecordPathOf(&level);
  return (file.empty() ? std::string("level record") : file) + ": " + problem;
}

}  // namespace tf
