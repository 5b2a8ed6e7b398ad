#include "core/SceneEvent.h"

namespace tf {
namespace {
PersistentCallInvoker g_invoker = nullptr;
}

void SetPersistentCallInvoker(PersistentCallInvoker invoker) {
  g_invoker = invoker;
}
PersistentCallInvoker GetPersistentCallInvoker() {
  return g_invoker;
}

void InvokePersistentCall(const PersistentCall& call) {
  // Until an invoker is set, the call is silently dropped.
  if (g_invoker) g_invoker(call);
}

void InvokePersistentCalls(const std::vector<PersistentCall>& calls) {
  // The copy is made into storage kept for the next raise (its strings keep their room too), so
  // raising an event does not allocate once the storage has grown; a raise from inside one of
  // the calls finds the storage lent out and copies into its own.
  thread_local std::vector<PersistentCall> spare;
  std::vector<PersistentCall> copy;
  copy.swap(spare);
  copy.assign(calls.begin(), calls.end());
  for (const PersistentCall& call : copy)
    InvokePersistentCall(call);
  spare.swap(copy);
}

}  // namespace tf
