#pragma once
// The word processor through LibreOffice Writer. Internal to the backend.
#include "automation/office/WordProcessor.h"
#include "automation/office/libreoffice/LoCommon.h"

namespace qv::office::lo {

WordAppPtr MakeWordApp(const std::shared_ptr<Session>& session);
WordDocumentPtr MakeWordDocument(const std::shared_ptr<Session>& session, const Reference<css::frame::XModel>& model);
// The Writer document behind a document handle of this backend; null for another's.
Reference<css::frame::XModel> TextModelOf(const WordDocument& document);

inline constexpr const char* TextService = "com.sun.star.text.TextDocument";

} // namespace qv::office::lo
