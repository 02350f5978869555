// Message pacing by the system's millisecond tick count.
#include "MessagePacing.h"

#include <windows.h>

namespace {

const DWORD kIntervalMs = 50;

}  // namespace

MessagePacer::MessagePacer(std::function<void()> let_through)
    : let_through_(std::move(let_through)), last_(GetTickCount()) {}

void MessagePacer::Tick() {
  const DWORD now = GetTickCount();
  // Unsigned, so that the count's wrap after 49 days does no harm.
  if (static_cast<DWORD>(now - last_) >= kIntervalMs) {
    let_through_();
    last_ = GetTickCount();
  }
}
