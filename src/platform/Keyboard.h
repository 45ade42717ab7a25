#pragma once
// Keyboard state as long batch commands read it: holding Alt aborts a batch.
#include <functional>

namespace qv::platform {

// True while an Alt key is held down.
bool IsAltDown();

// Tests replace the real key state; an empty function restores it.
void SetAltStateSource(std::function<bool()> source);

} // namespace qv::platform
