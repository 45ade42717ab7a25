#pragma once
// A member that the office suite refuses (a closed document, a missing sheet, a file it
// cannot read) throws OfficeError; the command that called it decides whether to go on.
#include "platform/core/AutomationError.h"

namespace qv::office {

class OfficeError : public AutomationError {
public:
    using AutomationError::AutomationError;
};

} // namespace qv::office
