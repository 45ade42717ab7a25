#pragma once
// The presentation side of the in-memory office.
#include "automation/office/Presentation.h"
#include "automation/office/memory/MemoryModel.h"

namespace qv::office::memory {

PowerPointAppPtr MakePowerPointApp(const std::shared_ptr<OfficeState>& state);

} // namespace qv::office::memory
