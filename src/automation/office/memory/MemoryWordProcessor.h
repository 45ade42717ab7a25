#pragma once
// The word-processor side of the in-memory office.
#include "automation/office/WordProcessor.h"
#include "automation/office/memory/MemoryModel.h"

namespace qv::office::memory {

WordAppPtr MakeWordApp(const std::shared_ptr<OfficeState>& state);

} // namespace qv::office::memory
