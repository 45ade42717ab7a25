#pragma once
// The word processor through LibreOffice Writer. Internal to the backend.
#include "automation/office/WordProcessor.h"
#include "automation/office/libreoffice/LoCommon.h"

namespace qv::office::lo {

WordAppPtr MakeWordApp(const std::shared_ptr<Session>& session);

} // namespace qv::office::lo
