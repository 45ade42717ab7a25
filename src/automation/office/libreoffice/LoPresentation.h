#pragma once
// The presentation program through LibreOffice Impress. Internal to the backend.
#include "automation/office/Presentation.h"
#include "automation/office/libreoffice/LoCommon.h"

namespace qv::office::lo {

PowerPointAppPtr MakePowerPointApp(const std::shared_ptr<Session>& session);

} // namespace qv::office::lo
