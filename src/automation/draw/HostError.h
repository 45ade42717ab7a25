#pragma once
// The one failure the drawing host raises: a member that refuses its arguments or is
// called on a handle that is null ("Nothing") or whose object is gone.
#include "platform/core/AutomationError.h"

#include <QString>

namespace qv::draw {

class HostError : public AutomationError {
public:
    // Code: an HRESULT-like number where callers test one (0 when none).
    // Position: 0-based character position in a query text, -1 elsewhere.
    explicit HostError(const QString& message, qint32 code = 0, int position = -1)
        : AutomationError(message), m_code(code), m_position(position) {}

    qint32 code() const noexcept { return m_code; }
    int position() const noexcept { return m_position; }

    // The refusal code of a palette that can no longer be used.
    static constexpr qint32 ClosedPalette = qint32(0x80040100u);
    // The clipboard holds nothing in the format a paste asked for.
    static constexpr qint32 ClipboardFormatMissing = qint32(0x80040064u);

private:
    qint32 m_code;
    int m_position;
};

} // namespace qv::draw
