#pragma once
// The document a new user finds at the first start: an A4 sheet of business cards (a
// coloured card, the name as artistic text, the title, the address as paragraph text),
// and below them a price table, a picture, a few coloured shapes and a group, so that
// every tool has something to act on.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"

namespace qv::draw {

// Makes it as a new document of the application, unchanged (not dirty) and with nothing
// to undo. REQUIRES: a running application.
Document MakeSampleDocument(const Application& application);

} // namespace qv::draw
