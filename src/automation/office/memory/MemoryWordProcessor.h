#pragma once
// The word-processor side of the in-memory office.
#include "automation/office/WordProcessor.h"
#include "automation/office/memory/MemoryModel.h"

namespace qv::office::memory {

WordAppPtr MakeWordApp(const std::shared_ptr<OfficeState>& state);

// The node behind a document of the in-memory office; null for another backend's.
std::shared_ptr<DocNode> DocNodeOf(const WordDocument& document);

} // namespace qv::office::memory
