#pragma once
// What the engine keeps for the whole process, and why. Everything else belongs to an engine
// (its store of services, Engine::services()) or to a scene (Scene::services()), and ends with
// it, so two engines run side by side and a test needs no reset between cases.
//
// - The current context (Context.h): one pair of pointers, set explicitly by whoever steps or
//   works on a scene; it never outlives what it names.
// - The handle table (core/Handle.h): one slot per live object and component of every scene, so
//   a handle resolves without knowing its scene; each handle carries its scene's tag, and a
//   scene refuses another's (Scene::Owns).
// - The type registries: component types (ComponentRegistry, ComponentType.h), record and asset
//   loaders (engine/data), and layer names (Layers.h). They describe the program, not a run.
// - Shader property names resolved to ids (engine/render/ShaderPropertyId.h): a name means the
//   same property in every scene.
// - The built-in meshes and textures made in code, not read from any assets folder: the
//   primitive shapes (engine/render/Primitives.h) and the white, black and gray textures
//   (Texture2D::Builtin). They are shared read-only; their device storage is released on the
//   device that made it, while that device exists. Assets read from files belong to the run's
//   AssetStore (Engine::assets()), and the render device to its engine (RenderDevice.h).
// - The default text engine (engine/text/TextEngine.h, TextEngine::Default()): the system font
//   and its glyph atlas, read once and shared, as every scene draws text in the same face.
// - The log and its captures (core/Log.h).
// - The SDKs (engine/sdk/Sdk.h): the platform's social and analytics services, one per process
//   as the platform has them.
// - Hooks the program installs once at start-up: the text measure (engine/ui/Text.h), the input
//   script's screen-element finder (engine/input/InputScript.h), the bound-operation invoker
//   of scene events (core/SceneEvent.h).
// - Counters that only ever grow: scene serials and the instancing epoch (Scene.h).
//
// The game's own class-wide statics (its published managers and settings) are the game's, not
// the engine's; the game lists and resets them itself.
