/*
 * Holds the one invoker, shared by all events, that runs their persistent calls.
 */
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

}  // namespace tf
