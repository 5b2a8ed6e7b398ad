#pragma once
// Makes every component and record type nameable in scene data. Each executable calls this
// once at start-up, before it loads any scene file.
namespace tf {

void RegisterAllComponents();

}  // namespace tf
