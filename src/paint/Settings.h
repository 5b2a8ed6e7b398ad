#pragma once
// Settings: the painting settings record prepared with the scene. The level flow publishes its
// record in `self` when it starts, before any paint buffer is made; everything that makes paint
// buffers reads the published one.
//
// The template render texture whose format every paint buffer copies, and the operations that
// read it, come with the paint buffers.
#include <memory>

#include "engine/data/RecordRef.h"
#include "engine/data/TypeDesc.h"

namespace tf {

struct Settings {
  // The published record; empty until one is published or once it has been released.
  static std::weak_ptr<const Settings> self;

  static void Describe(TypeBuilder<Settings>& b);

  // Makes record the published one.
  static void Init(const RecordRef<Settings>& record) { self = record; }
};

}  // namespace tf
